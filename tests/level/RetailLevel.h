#pragma once
// The generated level of retail size for the benchmarks: GenerateLevel's rooms with detail panels,
// texture coordinates and lights of many decimals, turned out of the axes.

#include "JklGeneratedLevel.h"

#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include <cmath>
#include <numbers>

namespace mox::testing {

// A generated level of about `sectors` sectors shaped as the retail levels are: rows of box
// sectors joined along x, each with four detail panels under its ceiling on vertices of their
// own, so that a sector has ten surfaces and about 24 vertices; texture coordinates mapped from
// the corners' positions with an offset of each surface's own, so that the texture vertex list
// holds about four entries per surface, and corner lights with decimals; and the whole level turned
// out of the axes, so that coordinates and normals are written with all their decimals. At 500
// sectors (5,000 surfaces) the JKL is about 1.7 MB, as a retail level is. A thing per sector, a
// placed COG.
inline void BuildRetailLevel(TJKLevel& lev, int sectors) {
  lev.Clear();
  testing::TGeneratedLevelOptions o;
  o.nx = 100;
  o.ny = (sectors + o.nx - 1) / o.nx;
  o.cogs = true;
  o.thingsPerSector = 1;
  testing::GenerateLevel(lev, o);
  int n = 0;
  for (TJKSector* s : lev.sectors) {
    const TJKSurface* ceiling = s->surfaces.GetItem(1);
    const TJKVertex* low = s->vertices.GetItem(0); // the box's corner of least x, y and z
    for (int k = 0; k < 4; ++k) {
      TJKSurface* d = s->surfaces.Add(s->NewSurface());
      d->Assign(*ceiling);
      // A panel of its own corners, wound as the ceiling is so that it faces down.
      const double x1 = low->x + 0.25 + k * 0.9, x2 = x1 + 0.8;
      const double y1 = low->y + 0.5, y2 = low->y + 3.5, z = low->z + 3.9 - 0.05 * k;
      const double corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
      for (const auto& c : corners) {
        TJKVertex* v = s->NewVertex();
        v->x = c[0];
        v->y = c[1];
        v->z = z;
        d->AddVertex(v);
      }
    }
    for (TJKSurface* sf : s->surfaces) {
      // Mapped from the corners' positions at 32 pixels per unit, shifted by an offset of the
      // surface's own, in hundredths.
      const double du = ((n * 37) % 6400) / 100.0, dv = ((n * 53) % 6400) / 100.0;
      for (int c = 0; c < sf->VertexCount(); ++c, ++n) {
        const TJKVertex* p = sf->GetVertex(c);
        TTXVertex* t = sf->TXVertices->GetItem(c);
        t->u = static_cast<float>(std::round((32 * (p->x + 0.5 * p->z) + du) * 100) / 100);
        t->v = static_cast<float>(std::round((32 * (p->y - 0.5 * p->z) + dv) * 100) / 100);
        t->Intensity = static_cast<float>((n * 37) % 10000) / 10000.0f;
        t->R = t->G = t->B = t->Intensity;
      }
    }
  }
  // Turned by 30 degrees about z and 10 degrees about x.
  const double cz = std::cos(std::numbers::pi / 6), sz = std::sin(std::numbers::pi / 6);
  const double cx = std::cos(std::numbers::pi / 18), sx = std::sin(std::numbers::pi / 18);
  for (TJKSector* s : lev.sectors) {
    for (TJKVertex* v : s->vertices) {
      const double x = cz * v->x - sz * v->y, y = sz * v->x + cz * v->y;
      v->x = x;
      v->y = cx * y - sx * v->z;
      v->z = sx * y + cx * v->z;
    }
    for (TJKSurface* sf : s->surfaces) {
      sf->ReCalc();
      UpdateMirrorFlag(sf);
    }
    s->Renumber();
  }
  for (TThing* t : lev.Things) {
    const double x = cz * t->X - sz * t->Y, y = sz * t->X + cz * t->Y;
    t->X = x;
    t->Y = cx * y - sx * t->Z;
    t->Z = sx * y + cx * t->Z;
  }
}

} // namespace mox::testing
