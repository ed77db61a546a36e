#pragma once
// Thing templates: named parameter sets with single inheritance through a parent name, the
// library that holds them (sorted name index, parent-chain look-up) and the template file
// format (".tpl"), which adds a description and a bounding box per template in comment lines.

#include "level/base/StringList.h"
#include "level/model/Values.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// A template's bounding box, six singles in the stored order: minimum x, maximum x, minimum y,
// maximum y, minimum z, maximum z.
struct TTplBox {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
  bool operator==(const TTplBox&) const = default;
};

class TTemplate {
public:
  std::string Name;
  std::string Parent; // "none" for a root
  TTPLValues vals;    // the parameters, owned, in file order
  std::string Desc;
  TTplBox BBox;
  // Defined by the level being edited (its JKL's TEMPLATES section) rather than by a template
  // file; such templates are never written into a template file.
  bool FromLevel = false;

  // The template line of the file: the name padded to 17, a blank, the parent padded to 17, a
  // blank, then ValsAsString.
  std::string GetAsString() const;
  // Each parameter as a blank, its name, "=" and its value text.
  std::string ValsAsString() const;
};

class TTemplates {
public:
  TTemplates();
  ~TTemplates();
  TTemplates(const TTemplates&) = delete;
  TTemplates& operator=(const TTemplates&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Range-checked access: "Template Index is out of bounds: %d".
  TTemplate* GetItem(int i) const;
  // Replaces template i (the old one is freed) and keeps the name index in step.
  void SetItem(int i, std::unique_ptr<TTemplate> t);

  // Position of the template of that name (any case), or -1.
  int IndexOfName(std::string_view name) const;
  // Parses one template line and appends the template; its position, or -1 when the line has
  // no first word or the name exists already.
  int AddFromString(std::string_view line);
  // Removes and frees template i; the later templates move up by one.
  void DeleteTemplate(int i);
  void Clear();

  // Replaces the library with the templates of a ".tpl" file (disk or container path). A file
  // that cannot be opened shows "Cannot open master template - " and the name, captioned
  // "Error", leaves the library as it was and returns false.
  bool LoadFromFile(const std::string& name);
  // Adds the templates of these template lines (a level's own) that the library does not hold,
  // each marked FromLevel; the library's own definitions stay as they are.
  void AddLevelTemplates(const std::vector<std::string>& lines);

  // Writes every template but those of the level to a disk file (through a temporary file
  // renamed over the target); raises EInOutError when the file cannot be written.
  void SaveToFile(const std::string& path) const;

  std::string GetAsString(int i) const { return GetItem(i)->GetAsString(); }

  // The parameter as defined by the template or inherited through its parents (at most 99
  // templates are visited), or nullptr.
  TTplValue* GetTPLField(std::string_view tplName, std::string_view fieldName) const;
  // An operation without effect, kept for its callers.
  void GetNTPLField() const {}

  // Filled by comment lines while loading and taken by the next template added.
  std::string PendingDesc;
  TTplBox PendingBox;

  // Reads one line of a template file: a comment line fills the pending description or box,
  // any other line with a first word is added as a template.
  void ReadLine(std::string_view line);

private:
  std::vector<std::unique_ptr<TTemplate>> items_;
  TStringList names_; // sorted, case-insensitive; the object is the template's position
};

// The global template library, created by InitTemplateLib at start-up.
extern std::unique_ptr<TTemplates> TemplateLib;
// Creates an empty TemplateLib unless there is one. The value keyword tables it relies on are
// constant, so no other start-up step has to come first.
void InitTemplateLib();
// Clears and frees TemplateLib.
void DoneTemplateLib();
// For tests: a fresh, empty TemplateLib.
void ResetTemplateLib();

} // namespace mox
