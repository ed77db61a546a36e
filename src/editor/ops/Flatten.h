#pragma once
// Forcing a surface's corners onto its plane.

namespace mox {

class TJKSurface;

// Moves every corner more than 0.001 off the plane through corner 0 onto it, along the line
// where the other surfaces using the corner keep it in their planes as far as possible. A corner
// with no such line to the plane (reported as Info) or one that would move a unit or more stays.
// True when every corner ended on the plane. Records the sector's geometry for undo.
bool FlattenSurface(TJKSurface* F);

} // namespace mox
