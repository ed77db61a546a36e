/*
 * Builds and links the surfaces of sectors with no undo. The adjoin helpers reset the game's flag
 * words and keep only the texture-mirror bit. The mirror test checks whether two surfaces coincide
 * with their corners in reverse order, as the two sides of an adjoin do. The cube builder makes
 * its base, its recalculated normal and a reversed top, then four sides. The transformed copy
 * depends on the source's renumbering to map each surface's corners onto the new vertices by
 * index.
 */
#include "level/geometry/SectorBuild.h"

#include "level/base/MathUtils.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"

#include <cmath>
#include <vector>

namespace mox {

// The game's surface flags get their defaults; the editor's own texture-mirror bit describes the
// texture coordinates, which stay, so it stays with them.
void SetAdjoinedDefaults(TJKSurface* s) {
  // The AND clears every bit except the texture-mirror bit.
  s->SurfFlags &= kSurfTexMirrored;
  s->FaceFlags = 0;
  s->Geo = 0;
  s->AdjoinFlags = 7;
}

void SetUnadjoinedDefaults(TJKSurface* s) {
  s->SurfFlags = (s->SurfFlags & kSurfTexMirrored) | 4;
  s->FaceFlags = 4;
  s->Geo = 4;
  if (s->Material.empty()) s->Material = "dflt.mat";
}

void LinkAdjoin(TJKSurface* a, TJKSurface* b) {
  a->Adjoin = b;
  b->Adjoin = a;
  SetAdjoinedDefaults(a);
  SetAdjoinedDefaults(b);
}

bool SamePosition(const TVertex* a, const TVertex* b) {
  return IsCloseVector(a->AsVector(), b->AsVector());
}

TJKVertex* NewVertexAt(TJKSector* sector, double x, double y, double z) {
  TJKVertex* v = sector->NewVertex();
  v->x = x;
  v->y = y;
  v->z = z;
  return v;
}

bool SurfacesMatchExact(const TJKSurface* a, const TJKSurface* b) {
  if (!a || !b) return false;
  const int n = a->VertexCount();
  if (n == 0 || b->VertexCount() != n) return false;
  const TVertices& va = *a->Vertices;
  const TVertices& vb = *b->Vertices;
  int start = -1;
  for (int j = 0; j < n; ++j)
    if (SamePosition(va.GetItem(0), vb.GetItem(j))) {
      start = j;
      break;
    }
  if (start < 0) return false;
  int j = start;
  for (int i = 1; i < n; ++i) {
    // b is walked backwards. With a = P, Q, R and b = Q, P, R, the walk starts at 1, then visits 0
    // (Q) and 2 (R): a match.
    j = PrevIdx(j, n);
    if (!SamePosition(va.GetItem(i), vb.GetItem(j))) return false;
  }
  return true;
}

void CreateCubeSector(TJKSector* sector, const TVector& N, const TVector& E, double ox, double oy,
                      double oz) {
  TVector C = CrossProduct(N, E);
  Normalize(C);
  // C is a unit vector across N and E, so the base is a square of side L = |E|.
  const double L = VectorLength(E);

  TJKSurface* F = sector->surfaces.Add(sector->NewSurface());
  std::vector<TJKVertex*> fv = {
      NewVertexAt(sector, ox, oy, oz),
      NewVertexAt(sector, ox + E.x, oy + E.y, oz + E.z),
      NewVertexAt(sector, ox + E.x + L * C.x, oy + E.y + L * C.y, oz + E.z + L * C.z),
      NewVertexAt(sector, ox + L * C.x, oy + L * C.y, oz + L * C.z),
  };
  for (TJKVertex* v : fv)
    F->AddVertex(v);
  // The base's normal must exist before the top is placed along it.
  F->NewRecalcAll();

  auto T = sector->NewSurface();
  T->Assign(*F);
  std::vector<TJKVertex*> tv;
  // The top's corners are taken from the base in reverse order, so the top faces the other way.
  for (int i = 3; i >= 0; --i) {
    const TJKVertex* v = fv[static_cast<size_t>(i)];
    tv.push_back(NewVertexAt(sector, v->x + F->normal.x * L, v->y + F->normal.y * L,
                             v->z + F->normal.z * L));
  }
  for (TJKVertex* v : tv)
    T->AddVertex(v);
  sector->surfaces.Add(std::move(T));

  // The sides, built from the base and the top the way the extrusion builds its sides.
  for (int i = 0; i < 4; ++i) {
    auto side = sector->NewSurface();
    side->Assign(*F);
    side->AddVertex(fv[static_cast<size_t>(i)]);
    side->AddVertex(fv[static_cast<size_t>(i == 0 ? 3 : i - 1)]);
    // tv[k] lies above fv[3 − k]. Side i therefore runs base i, base i − 1, above i − 1, above i.
    // For i = 0 that is fv0, fv3, above fv3, above fv0.
    side->AddVertex(tv[static_cast<size_t>(i == 0 ? 0 : 4 - i)]);
    side->AddVertex(tv[static_cast<size_t>(3 - i)]);
    sector->surfaces.Add(std::move(side));
  }

  for (int i = 1; i < sector->surfaces.Count(); ++i)
    sector->surfaces.GetItem(i)->NewRecalcAll();
  sector->Renumber();
}

void CopySectorTransformed(TJKSector* source, TJKSector* target, const TVector& C, const TVector& X,
                           const TVector& Y, const TVector& Z, const TVector& offset) {
  target->Assign(*source);
  // Vertices are appended in source order, so copy k belongs to source vertex k.
  for (const TJKVertex* v : source->vertices) {
    const double dx = v->x - C.x, dy = v->y - C.y, dz = v->z - C.z;
    NewVertexAt(target, dx * X.x + dy * Y.x + dz * Z.x + offset.x + C.x,
                dx * X.y + dy * Y.y + dz * Z.y + offset.y + C.y,
                dx * X.z + dy * Y.z + dz * Z.z + offset.z + C.z);
  }
  source->Renumber();
  for (const TJKSurface* s : source->surfaces) {
    auto copy = target->NewSurface();
    copy->Assign(*s);
    if (s->Adjoin) copy->nadj = 1;
    TJKSurface* t = target->surfaces.Add(std::move(copy));
    for (int i = 0; i < s->VertexCount(); ++i) {
      t->AddVertex(target->vertices.GetItem(s->GetVertex(i)->num));
      // AddVertex made this texture vertex with defaults; the source's values then overwrite them.
      t->TXVertices->GetItem(i)->Assign(*s->TXVertices->GetItem(i));
    }
  }
  // The copies carry their coordinates along, their textures keeping their density through the
  // transform's change of lengths (the cube root of its volume factor: its scale, for the
  // similarities the editor copies through).
  const double det =
      X.x * (Y.y * Z.z - Y.z * Z.y) - Y.x * (X.y * Z.z - X.z * Z.y) + Z.x * (X.y * Y.z - X.z * Y.y);
  // det is the volume factor of the matrix with columns X, Y and Z. A uniform scale by 2 gives det
  // 8 and lengths 2. A singular map gives 0, and the texture scaling is then skipped.
  const double lengths = std::cbrt(std::fabs(det));
  for (TJKSurface* t : target->surfaces) {
    t->ReCalc();
    if (std::isfinite(lengths) && lengths > 0) ScaleTextureAt0(t, lengths, lengths);
  }
  target->Renumber();
}

} // namespace mox
