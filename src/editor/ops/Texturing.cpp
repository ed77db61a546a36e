/*
 * Five texture edits on a single surface. Each one saves the surface's sector into the open undo
 * record, changes the scales, the texture coordinates or the mirror flag, and then sends the
 * sector's change notification. Scaling, turning and straightening build a pair of axes U and V,
 * change them, and let CalcUVsAt recompute every coordinate from one anchor corner. Shifting adds
 * the offset to each coordinate directly, and stitching hands the work to StitchTexture.
 */
#include "editor/ops/Texturing.h"

#include "editor/undo/Undo.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/LevelHooks.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"

#include <cmath>

namespace mox {

namespace {

// The check runs before the undo save, so a bad corner leaves the surface and the undo record
// untouched.
bool HasCorner(const TJKSurface* s, int corner) {
  return corner >= 0 && corner < s->VertexCount();
}

// a·A + b·B.
TVector Combine(double a, const TVector& A, double b, const TVector& B) {
  return {a * A.x + b * B.x, a * A.y + b * B.y, a * A.z + b * B.z};
}

} // namespace

void ScaleSurfaceTexture(TJKSurface* s, double factor) {
  // Scaling changes surface values as well as coordinates, so it records uwAll; shifting touches
  // only coordinates and records uwGeometry.
  hooks::SaveUndoForSector(s->sector, ucChanged, uwAll);
  s->UScale = static_cast<float>(s->UScale * factor);
  s->VScale = static_cast<float>(s->VScale * factor);
  TVector U, V;
  CalcTexAxes0(s, U, V);
  // Corner 0 keeps its coordinates, so the texture origin stays where it was while the other
  // corners follow the new scale.
  CalcUVsAt(s, 0, U, V);
  hooks::SectorChanged(s->sector);
}

void ShiftSurfaceTexture(TJKSurface* s, double du, double dv) {
  hooks::SaveUndoForSector(s->sector, ucChanged, uwGeometry);
  for (int i = 0; i < s->VertexCount(); ++i) {
    TTXVertex* t = s->TXVertices->GetItem(i);
    t->u = static_cast<float>(t->u + du);
    t->v = static_cast<float>(t->v + dv);
  }
  hooks::SectorChanged(s->sector);
}

void RotateSurfaceTexture(TJKSurface* s, int corner, double degrees) {
  if (!HasCorner(s, corner)) return;
  // The new axes are U' = cU + sV and V' = −sU + cV. At 90° (c = 0, s = 1) this gives U' = V and
  // V' = −U, the same turn as rotate90 in straightening.
  const double c = std::cos(DegToRad(degrees)), sn = std::sin(DegToRad(degrees));
  hooks::SaveUndoForSector(s->sector, ucChanged, uwGeometry);
  TVector U, V;
  CalcTexAxes0(s, U, V);
  CalcUVsAt(s, corner, Combine(c, U, sn, V), Combine(-sn, U, c, V));
  hooks::SectorChanged(s->sector);
}

void StraightenSurfaceTexture(TJKSurface* s, int corner, bool edgeAxes, bool zeroOffset,
                              bool rotate90) {
  if (!HasCorner(s, corner)) return;
  // The mirror flag below is a surface value: undo brings it back with the coordinates.
  hooks::SaveUndoForSector(s->sector, ucChanged, uwAll);
  TVector U, V;
  if (edgeAxes)
    CalcEdgeTexAxes(s, corner, U, V);
  else
    CalcTexAxes0(s, U, V);
  // Example: U = (1,0,0) and V = (0,1,0) become U = (0,1,0) and V = (−1,0,0).
  if (rotate90) {
    const TVector u = U;
    U = V;
    V = {-u.x, -u.y, -u.z};
  }
  // This is set before CalcUVsAt, which keeps the anchor corner's coordinates, so the corner ends
  // at (0, 0) and the others are measured from it.
  if (zeroOffset) {
    TTXVertex* t = s->TXVertices->GetItem(corner);
    t->u = 0.0f;
    t->v = 0.0f;
  }
  CalcUVsAt(s, corner, U, V);
  // Edge axes run against the orientation a recalculation recovers; the mirror flag records
  // the orientation the coordinates now have, so the next recalculation keeps them.
  UpdateMirrorFlag(s);
  hooks::SectorChanged(s->sector);
}

void StitchSurfaces(const TJKSurface* start, TJKSurface* target) {
  hooks::SaveUndoForSector(target->sector, ucChanged, uwAll);
  // An empty material counts as none, and the target keeps its own.
  if (!start->Material.empty()) target->Material = start->Material;
  StitchTexture(start, target);
  hooks::SectorChanged(target->sector);
}

} // namespace mox
