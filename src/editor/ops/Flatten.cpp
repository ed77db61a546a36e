#include "editor/ops/Flatten.h"

#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <cmath>

namespace mox {

namespace {

// The direction a corner may move along: F's normal when no other surface uses the corner, else
// within the first other surface's plane, or the line where the first two others meet.
TVector MoveDirection(const TJKSurface* F, const TJKVertex* v) {
  const TVector& n = F->normal;
  const TJKSurface* s1 = nullptr;
  const TJKSurface* s2 = nullptr;
  for (const TJKSurface* s : F->sector->surfaces) {
    if (s == F || s->Vertices->IndexOf(v) < 0) continue;
    if (!s1) {
      s1 = s;
    } else {
      s2 = s;
      break;
    }
  }
  if (!s1) return n;
  // F's normal projected into s1's plane.
  const TVector inS1 = CrossProduct(s1->normal, CrossProduct(n, s1->normal));
  if (!s2) return VectorLength(inS1) < 0.01 ? s1->normal : inS1;
  const TVector meet = CrossProduct(s1->normal, s2->normal);
  if (VectorLength(meet) >= 0.01) return meet;
  return VectorLength(inS1) >= 0.01 ? inS1 : s2->normal;
}

} // namespace

bool FlattenSurface(TJKSurface* F) {
  TJKSector* S = F->sector;
  bool result = true;
  hooks::SaveUndoForSector(S, ucChanged, uwGeometry);
  // The texture stays where it is: a corner forced onto the plane takes its coordinates there.
  TTexKeeper keeper;
  keeper.Keep(F);
  const double D = F->CalcD();
  for (int i = 0; i < F->VertexCount(); ++i) {
    TJKVertex* v = F->GetVertex(i);
    const TVector p = v->AsVector();
    if (std::fabs(DotProduct(F->normal, p) - D) <= 0.001) continue;
    const TVector dir = MoveDirection(F, v);
    TVector X;
    if (!LinePlaneIntersect(F->normal, D, p, {p.x + dir.x, p.y + dir.y, p.z + dir.z}, X)) {
      PanMessageFmt(mkInfo, "Couldn't force vertex %d,%d to plane of surface %d,%d", S->num,
                    S->vertices.IndexOf(v), S->num, S->surfaces.IndexOf(F));
      result = false;
      continue;
    }
    const TVector d{X.x - p.x, X.y - p.y, X.z - p.z};
    if (DotProduct(d, d) >= 1.0) {
      result = false;
      continue;
    }
    v->x = X.x;
    v->y = X.y;
    v->z = X.z;
  }
  keeper.Recalc(F, false);
  hooks::SectorChanged(S);
  return result;
}

} // namespace mox
