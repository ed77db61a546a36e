#include "CubeSector.h"

namespace mox::test {

TJKSector* AddBoxSector(TJKLevel& lev, double x, double y, double z, double sx, double sy,
                        double sz) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const double xs[2] = {x, x + sx}, ys[2] = {y, y + sy}, zs[2] = {z, z + sz};
  // 0..3 the bottom corners counter-clockwise seen from above, 4..7 the top ones.
  const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& c : corner) {
    TJKVertex* v = s->NewVertex();
    v->x = xs[c[0]];
    v->y = ys[c[1]];
    v->z = zs[c[2]];
  }
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                           {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
  for (const auto& f : faces) {
    TJKSurface* sf = s->surfaces.Add(s->NewSurface());
    for (int i : f)
      sf->AddVertex(s->vertices.GetItem(i));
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
