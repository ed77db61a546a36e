#pragma once
// The resource lists of a JKL file: before a level is written, every resource it needs,
// directly or through templates, COG scripts, "items.dat", puppets, sound classes, sprites,
// particles and models, is collected into twelve lists, because the game loads only what the
// level file lists.

#include "level/base/StringList.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/LevelLists.h"
#include "level/model/Templates.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mox {

class TJKLevel;

// The twelve lists of one JKL save. All but `colormaps` are sorted, case-insensitive and ignore
// duplicates; `colormaps` keeps the order of addition.
struct TJKLResourceLists {
  TJKLResourceLists();
  // Empties every list and restores its kind.
  void Clear();

  TStringList sounds;
  TStringList materials;
  TStringList colormaps;
  TStringList cogs;
  TStringList sndclasses;
  TStringList pups;
  TStringList keyframes;
  TStringList sprites;
  TStringList particles; // compiled but never written
  TStringList models;
  TStringList aiclasses;
  TStringList templates;
};

// Distinct names numbered in the order of their first use (exact names: the lists of the
// compilation fold case themselves).
class TNameOrder {
public:
  // The number of name, which is added when it is new.
  int Id(const std::string& name) {
    // Neighbouring objects mostly share their names.
    if (last_ && *last_ == name) return lastId_;
    auto [it, added] = ids_.try_emplace(name, static_cast<int>(names_.size()));
    if (added) names_.push_back(name);
    last_ = &it->first;
    lastId_ = it->second;
    return lastId_;
  }
  const std::vector<std::string>& Names() const { return names_; }

private:
  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> names_;
  const std::string* last_ = nullptr;
  int lastId_ = -1;
};

// The names the level's surfaces and sectors use: their materials, and the sectors' colormaps
// and sounds.
struct TLevelNames {
  TNameOrder materials;
  TNameOrder colormaps;
  TNameOrder sounds;
};

// The names of the level's surfaces and sectors, each once, in the order of their first use.
TLevelNames LevelNames(const TJKLevel& level);

// Fills the lists from one compilation: seeds from the level, the closure over COG scripts and
// templates (the level's own, else the global TemplateLib's), then the files the lists name. Game
// files are read through the game-resource readers; a resource that cannot be found adds nothing.
class TJKLResourceCompiler {
public:
  // names, when given, are the level's LevelNames, which the caller has gathered already.
  TJKLResourceCompiler(const TJKLevel& level, TJKLResourceLists& lists,
                       const TLevelNames* names = nullptr);

  // Runs the whole compilation; steps the progress bar seven times. A 3DO model whose material
  // count is not a number raises to the caller.
  void Compile();
  // Lists what the COG script names, unless it is listed already; the script itself is not
  // listed. A script that cannot be read ends its scan quietly.
  void ScanCOG(const std::string& name);
  // Lists what the template names (its parent and its own parameters as the level defines them,
  // else as the library does), unless it is listed already or unknown to both.
  void ScanTemplate(const std::string& name);

private:
  // Adds a name to a sorted list, skipping an empty name and "none".
  static void AddName(TStringList& list, const std::string& name);
  void Seed();
  void Closure();
  void AfterClosure();

  const TJKLevel& level_;
  TJKLResourceLists& l_;
  const TLevelNames* names_;
  TStringList tplsToScan_{true};
  TStringList cogsToScan_{true};
  TStringList tplsFound_{true};
  TStringList cogsFound_{true};
  TCOGScripts scripts_; // every script scanned, read once
  TTemplates own_;      // the level's own templates
};

// Compiles the resource lists of `level` into `lists` (emptied first), looking each resource up
// once.
void CompileResourceLists(const TJKLevel& level, TJKLResourceLists& lists,
                          const TLevelNames* names = nullptr);

// The compiled list of that kind.
const TStringList& CompiledList(const TJKLResourceLists& lists, TLevelListKind kind);

// One resource list as the JKL writer writes it: its names in order and its count line.
class TJKLWrittenList {
public:
  // Appends the name unless the list holds it already (without regard to case); `always`
  // appends it whatever the list holds.
  void Add(const std::string& name, bool always = false);
  // The position of the first entry of that name without regard to case, or -1.
  int IndexOf(std::string_view name) const;
  const std::vector<std::string>& Names() const { return names_; }
  int Size() const { return static_cast<int>(names_.size()); }

  int count = 0; // the number of the count line, never below Size()

private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> index_; // upper-cased name -> first position
};

struct TJKLWrittenLists {
  std::array<TJKLWrittenList, kLevelListCount> lists;
  TJKLWrittenList& operator[](TLevelListKind k) { return lists[static_cast<size_t>(k)]; }
  const TJKLWrittenList& operator[](TLevelListKind k) const {
    return lists[static_cast<size_t>(k)];
  }
};

// The lists the JKL writer writes: first every entry the level's lists were read with, in their
// order (LevelLists), then the compiled names they lack, in the compiled order; each count line
// is the list's size, or the count the list was read with when that is larger. The colormaps
// begin with the master colormap, the level's palette in the game, and their count line is
// their size (the game reads that many entries).
TJKLWrittenLists WrittenLists(const TJKLevel& level, const TJKLResourceLists& compiled);

} // namespace mox
