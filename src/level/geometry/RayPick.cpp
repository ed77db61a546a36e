#include "level/geometry/RayPick.h"

#include <cmath>

namespace mox {

namespace {

TVector Sub(const TVector& a, const TVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

double RayPolygonHit(const TVector& origin, const TVector& dir, const TVector* corners, int count) {
  // Each triangle of the fan by the Moller-Trumbore test, kept only where it faces the ray; the
  // edges count as inside, so a ray along a diagonal of the fan meets one of its triangles.
  constexpr double kEdge = 1e-9;
  double best = -1.0;
  const TVector& c0 = corners[0];
  const TVector s = Sub(origin, c0);
  for (int i = 1; i + 1 < count; ++i) {
    const TVector e1 = Sub(corners[i], c0), e2 = Sub(corners[i + 1], c0);
    const TVector p = CrossProduct(dir, e2);
    const double det = DotProduct(e1, p);
    // Zero for a triangle seen edge-on or of no area; negative for one facing away.
    if (!(det > 1e-300)) continue;
    const double u = DotProduct(s, p) / det;
    if (u < -kEdge || u > 1.0 + kEdge) continue;
    const TVector q = CrossProduct(s, e1);
    const double v = DotProduct(dir, q) / det;
    if (v < -kEdge || u + v > 1.0 + kEdge) continue;
    const double t = DotProduct(e2, q) / det;
    if (t >= 0.0 && std::isfinite(t) && (best < 0.0 || t < best)) best = t;
  }
  return best;
}

} // namespace mox
