#pragma once
// Small levels for the JKL writer tests and benchmarks: box sectors with inward surfaces.

#include "level/model/Level.h"

namespace mox::testing {

// Appends a sector with the eight corners of the box from (x1, y1, z1) to (x2, y2, z2) and its
// six surfaces (floor, ceiling, the y1, y2, x1 and x2 walls), each with its four corners in the
// order that turns its normal inwards. The surfaces are not yet calculated and nothing is
// renumbered: the caller finishes them.
inline TJKSector* AddBoxShape(TJKLevel& lev, double x1, double y1, double z1, double x2, double y2,
                              double z2) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const double xs[2] = {x1, x2}, ys[2] = {y1, y2}, zs[2] = {z1, z2};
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
    TJKSurface* surf = s->surfaces.Add(s->NewSurface());
    for (int i : f)
      surf->AddVertex(s->vertices.GetItem(i));
  }
  return s;
}

// Gives each corner of the surface texture coordinates that follow the corner's position.
inline void MapTextureFromCorners(TJKSurface* surf) {
  for (int k = 0; k < surf->VertexCount(); ++k) {
    const TJKVertex* v = surf->GetVertex(k);
    TTXVertex* tv = surf->TXVertices->GetItem(k);
    tv->u = static_cast<float>((v->x + v->z) * 32.0);
    tv->v = static_cast<float>((v->y - v->z) * 32.0);
  }
}

// Appends a box sector from (x1, y1, z1) to (x2, y2, z2) with its six surfaces (floor, ceiling,
// the y1, y2, x1 and x2 walls), normals pointing inwards and texture coordinates from the
// corners' positions.
inline TJKSector* AddBoxSector(TJKLevel& lev, double x1, double y1, double z1, double x2, double y2,
                               double z2) {
  TJKSector* s = AddBoxShape(lev, x1, y1, z1, x2, y2, z2);
  for (TJKSurface* surf : s->surfaces) {
    MapTextureFromCorners(surf);
    surf->ReCalc();
  }
  s->Renumber();
  lev.RenumSecs();
  return s;
}

// Links two surfaces as each other's adjoin.
inline void LinkSurfaces(TJKSurface* a, TJKSurface* b) {
  a->Adjoin = b;
  b->Adjoin = a;
}

} // namespace mox::testing
