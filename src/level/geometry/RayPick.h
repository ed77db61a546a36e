#pragma once
// The ray test the 3D preview's picks share: where a ray from the eye through a pixel meets a
// polygon that faces the eye. A polygon is taken as the fan of triangles from its first corner,
// as it is drawn; it faces the ray when (c1 - c0) x (c2 - c0) points against the ray, which is
// the side it is seen from in the level's right-handed space (corners counter-clockwise) and in
// the preview's left-handed scene alike (corners clockwise).

#include "level/geometry/VectorMath.h"

namespace mox {

// The t >= 0 at which origin + t * dir first meets the polygon, or -1 when it misses it or the
// polygon faces away from the ray. Fewer than 3 corners never hit.
double RayPolygonHit(const TVector& origin, const TVector& dir, const TVector* corners, int count);

} // namespace mox
