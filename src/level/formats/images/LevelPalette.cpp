/*
 * Picks the palette the 3D preview starts from, keeping the default one whenever no colormap
 * applies.
 */
#include "level/formats/images/LevelPalette.h"

#include "level/formats/images/Colormap.h"
#include "level/formats/images/DefaultPalette.h"
#include "level/model/Level.h"

namespace mox {

void GetLevelPalette(TPalette& palette) {
  // Set first, so the default stands when no level is open.
  palette = DefaultPalette();
  if (!Level) return;
  if (!Level->MasterCMP.empty())
    LoadCMPPalette(Level->MasterCMP, palette);
  else if (Level->sectors.Count() > 0)
    LoadCMPPalette(Level->sectors[0]->ColorMap, palette);
}

} // namespace mox
