#pragma once
// Joining sectors through adjoins (portals): the test of whether two surfaces are each other's
// mirror.

namespace mox {

class TJKSurface;

// Whether b is a's mirror, corners on straight edges left out of both (within 1e-4 on each axis).
bool SurfacesMatch(const TJKSurface* a, const TJKSurface* b);

} // namespace mox
