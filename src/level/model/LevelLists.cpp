/*
 * Tells whether any list entry or count line was read, and maps each list kind to its project-file
 * keyword.
 */
#include "level/model/LevelLists.h"

namespace mox {

bool TLevelLists::Empty() const {
  for (const TLevelList& l : lists)
    if (!l.names.empty() || l.count != 0) return false;
  // The three item counts count too, so a level whose lists are all empty but which has a COG
  // count is not Empty.
  return cogs == 0 && templates == 0 && things == 0;
}

std::string_view LevelListKeyword(TLevelListKind kind) {
  static constexpr std::string_view kWords[kLevelListCount] = {
      "SOUNDS",  "MATERIALS", "COLORMAPS", "AICLASSES",    "MODELS",
      "SPRITES", "KEYFRAMES", "PUPPETS",   "SOUNDCLASSES", "COGSCRIPTS"};
  return kWords[static_cast<size_t>(kind)];
}

} // namespace mox
