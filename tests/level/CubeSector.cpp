/*
 * Builds box-shaped or bare sectors for tests, then renumbers the new sector and the whole level
 * so the sector's number and ID match its position.
 */
#include "CubeSector.h"

#include "JklLevelFixture.h"

namespace mox::test {

TJKSector* AddBoxSector(TJKLevel& lev, double x, double y, double z, double sx, double sy,
                        double sz) {
  TJKSector* s = testing::AddBoxShape(lev, x, y, z, x + sx, y + sy, z + sz);
  // Each surface is recalculated and checked for being a floor only once the whole box shape
  // exists.
  for (TJKSurface* sf : s->surfaces) {
    sf->ReCalc();
    sf->CheckIfFloor();
  }
  s->Renumber();
  lev.RenumSecs();
  return s;
}

TJKSector* AddSectorWithSurfaces(TJKLevel& lev, int n) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  for (int i = 0; i < n; ++i)
    s->surfaces.Add(s->NewSurface());
  s->Renumber();
  lev.RenumSecs();
  return s;
}

} // namespace mox::test
