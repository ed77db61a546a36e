#pragma once
// Test support: sectors built in code from corner positions and faces given as corner indexes.

#include "level/model/Level.h"
#include "level/geometry/VectorMath.h"

#include <initializer_list>
#include <vector>

namespace moxtest {

// Appends to the level a sector with these vertices and one surface per face, the face's corners
// in the given order. Normals are calculated from the corners; with orientInward each face whose
// normal points away from the vertices' mean is reversed first, so a convex sector comes out
// with its normals pointing in.
inline mox::TJKSector* AddPolySector(mox::TJKLevel& lev, const std::vector<mox::TVector>& pts,
                                     const std::vector<std::vector<int>>& faces,
                                     bool orientInward = true) {
  mox::TJKSector* sec = lev.sectors.Add(lev.NewSector());
  for (const mox::TVector& p : pts) {
    mox::TJKVertex* v = sec->NewVertex();
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
  }
  mox::TVector c;
  for (const mox::TVector& p : pts) {
    c.x += p.x / pts.size();
    c.y += p.y / pts.size();
    c.z += p.z / pts.size();
  }
  for (std::vector<int> f : faces) {
    auto build = [&](const std::vector<int>& order) {
      auto s = sec->NewSurface();
      for (int i : order)
        s->AddVertex(sec->vertices[i]);
      s->ReCalc();
      return s;
    };
    auto s = build(f);
    const mox::TVector p0 = pts[f[0]];
    const mox::TVector toC{c.x - p0.x, c.y - p0.y, c.z - p0.z};
    if (orientInward && mox::DotProduct(s->normal, toC) < 0) {
      std::vector<int> rev(f.rbegin(), f.rend());
      s = build(rev);
    }
    sec->surfaces.Add(std::move(s));
  }
  sec->Renumber();
  lev.RenumSecs();
  return sec;
}

// An axis-aligned box sector from (x1, y1, z1) to (x2, y2, z2). Faces in order: floor, ceiling,
// wall at y1, wall at y2, wall at x1, wall at x2.
inline mox::TJKSector* AddBox(mox::TJKLevel& lev, double x1, double y1, double z1, double x2,
                              double y2, double z2) {
  const std::vector<mox::TVector> pts = {{x1, y1, z1}, {x2, y1, z1}, {x2, y2, z1}, {x1, y2, z1},
                                         {x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}};
  return AddPolySector(
      lev, pts,
      {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}});
}

} // namespace moxtest
