// The main window's current item as a placed COG's value may refer to it.

#include "editor/main/MoxMain.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "level/base/Messages.h"
#include "level/model/Values.h"

namespace mox {

void* TMoxMain::GetItemForCog(int cogType) {
  if (MapMode == mmSector && cogType == ctSector) return SectorAt(CurSC);
  if (MapMode == mmSurface && cogType == ctSector) return SectorAt(CurSC);
  if (MapMode == mmSurface && cogType == ctSurface) return SurfaceAt(CurSC, CurSF);
  if (MapMode == mmThing && cogType == ctThing) return ThingAt(CurTH);
  MsgBox("Mox map is not in the appropriate mode", "MOX", MB_OK);
  return nullptr;
}

} // namespace mox
