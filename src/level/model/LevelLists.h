#pragma once
// The resource lists of the JKL a level was read from, as the file held them: each list's
// entries in their order and the count its count line gave. The game makes each table the size
// of its count line and loads into the room beyond the entries what models and COG values name
// later, so a list keeps what it was read with and a count line never shrinks. A level made in
// the editor or imported has none.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// The lists of a JKL that name resources, in the order the project file keeps them.
enum TLevelListKind : int {
  llSounds,
  llMaterials,
  llColormaps,
  llAIClasses,
  llModels,
  llSprites,
  llKeyframes,
  llPuppets,
  llSoundClasses,
  llCogScripts,
  kLevelListCount
};

// One list as the JKL held it.
struct TLevelList {
  std::vector<std::string> names; // the entries' names, in order, in the case the file held
  int count = 0;                  // the number its count line gave
  bool operator==(const TLevelList&) const = default;
};

struct TLevelLists {
  std::array<TLevelList, kLevelListCount> lists;
  // The count lines of the lists whose entries the level's own items are: the COGs (placed
  // scripts and the room for the scripts' instances), the templates and the things.
  int cogs = 0;
  int templates = 0;
  int things = 0;

  TLevelList& operator[](TLevelListKind k) { return lists[static_cast<size_t>(k)]; }
  const TLevelList& operator[](TLevelListKind k) const { return lists[static_cast<size_t>(k)]; }
  // No entry and no count: the level was not read with lists.
  bool Empty() const;
  bool operator==(const TLevelLists&) const = default;
};

// The word that names the list in the project file ("SOUNDS", "MATERIALS", ...).
std::string_view LevelListKeyword(TLevelListKind kind);

} // namespace mox
