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
  // Defined by the level being edited (the TEMPLATES section of its JKL or project file) rather
  // than by a template file. While the level is open its definition stands in the library in
  // place of the library's own of that name.
  bool FromLevel = false;
  // For a template the level defines: the line of the level's file it comes from, which the JKL
  // writer writes back as it is.
  std::string LevelLine;
  // For a template the level defines that the library defines too: the library's definition,
  // which the template file is written with and which comes back when the level's templates go.
  // The description and box are the library's and are kept on the template in the library.
  std::unique_ptr<TTemplate> LibraryDef;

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
  // Lines of the last file read that were left out for being longer than the reader reads.
  int LinesLeftOut = 0;

  // Makes the templates of these lines (a level's own; the first line of each name counts) the
  // level's templates in the library, each marked FromLevel: a name the library holds too gets
  // the level's definition in the library's place (with the library's description and box), any
  // other is added. The level's templates set before go first. Returns the names whose level and
  // library definitions differ, in the level's order.
  std::vector<std::string> SetLevelTemplates(const std::vector<std::string>& lines);
  // Takes the level's templates out again: the library's own definitions come back.
  void ClearLevelTemplates();
  // The names of the level's templates that the library defines otherwise, in library order.
  std::vector<std::string> DifferingLevelTemplates() const;

  // Writes the library to a disk file (through a temporary file renamed over the target): every
  // template of its own, as it defines it, and those the level defines that they need (a
  // parent, a template a parameter names) and the library lacks. Raises EInOutError when the
  // file cannot be written, and EMoxError, naming the template, for a template whose lines the
  // reader would not give back; the target is then left as it was.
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
  // The name index built anew from the list; of two templates of one name the first is found.
  void RebuildIndex();

  std::vector<std::unique_ptr<TTemplate>> items_;
  TStringList names_; // sorted, case-insensitive; the object is the template's position
};

// The template of a template line (its name, parent and parameters; no description or box), or
// nullptr for a line without a first word.
std::unique_ptr<TTemplate> ParseTemplateLine(std::string_view line);
// Whether two templates define the same: parent and parameters (names and values, in order),
// compared without regard to case, as the JKL reader upper-cases what it reads.
bool SameDefinition(const TTemplate& a, const TTemplate& b);

// What a template needs of others: its parent (unless "none" or empty) and the templates its
// template-valued parameters name (unless "none").
std::vector<std::string> NeededTemplates(const TTemplate& t);

// The template of that name as a level sees it: its own definition among `own` (the level's
// templates), else the library's (TemplateLib); nullptr when neither holds the name.
const TTemplate* LevelTemplate(const TTemplates& own, std::string_view name);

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
