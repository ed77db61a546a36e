#pragma once
// The lighting calculation: from the level's editor lights, the light intensity and colour of
// every corner of every surface (kept in the surfaces' texture vertices) and the ambient light of
// every sector, with shadows cast by the solid surfaces; and the box and polygon tests it uses.

#include "level/geometry/SectorQueries.h"
#include "level/geometry/VectorMath.h"

namespace mox {

class TJKLevel;
class TJKSurface;

// Whether P lies in the box spanned by the corners A and B: min(A, B) <= P <= max(A, B) on
// every axis.
bool PointInBox(const TVector& p, const TVector& a, const TVector& b);
// Whether two boxes share a point: on every axis a.max >= b.min and a.min <= b.max.
bool BoxesOverlap(const TSectorBox& a, const TSectorBox& b);
// The box that two points span.
TSectorBox BoxFromSegment(const TVector& a, const TVector& b);
// The box of the surface's corners, started at +999999999.0 for the minima and -999999999.0 for
// the maxima (so a surface without corners gives an empty box that overlaps nothing).
TSectorBox SurfaceBox(const TJKSurface& surface);
// Whether P lies inside the surface's polygon, seen along its normal: for every edge from corner
// i to corner i + 1, (normal × (corner i + 1 − corner i)) · (P − corner i) >= −0.0001.
bool IsPointInsidePolygon(const TJKSurface& surface, const TVector& p);

// Lights the level: every corner of the sectors that take part (all of them, or with visibleOnly
// those on visible layers) gets the light of every light that faces its surface, reaches it
// within its range and is not shadowed, and each of those sectors its ambient light. Every
// sector's surfaces cast shadows, whatever their layer. Uses the surfaces' and the lights' scratch
// marks and shows the progress window while it runs; records no undo and sends no notification.
void CalculateLights(TJKLevel& level, bool visibleOnly);

} // namespace mox
