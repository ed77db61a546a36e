#pragma once
// Texture adjustments of single surfaces: scaling, shifting, turning, straightening and
// stitching the texture. Each records the surface's sector into the open undo record before it
// changes and sends the sector's change notification; none opens a record.

namespace mox {

class TJKSurface;

// The U and V scales are multiplied by factor and the coordinates recomputed from corner 0 with
// the axes the texture has now: orientation and origin stay, the texture takes the new scale.
// Records the geometry and the values.
void ScaleSurfaceTexture(TJKSurface* s, double factor);
// Every texture vertex moves by (du, dv).
void ShiftSurfaceTexture(TJKSurface* s, double du, double dv);
// The texture axes turn by degrees about the corner's texture point, which keeps its
// coordinates; nothing for a corner outside the surface.
void RotateSurfaceTexture(TJKSurface* s, int corner, double degrees);
// The texture is squared, anchored at the corner: to the axes the texture has now (edgeAxes
// false), or to the edge from that corner to the next (edgeAxes true). rotate90 turns the axes
// (U, V) into (V, −U); zeroOffset gives the corner the coordinates (0, 0) first. Nothing for a
// corner outside the surface. The mirror flag then follows the coordinates; records the geometry
// and the values.
void StraightenSurfaceTexture(TJKSurface* s, int corner, bool edgeAxes, bool zeroOffset,
                              bool rotate90);
// The target takes the start's material (when the start has one) and the start's texture is
// continued across their shared edge onto it. Records the geometry and the values.
void StitchSurfaces(const TJKSurface* start, TJKSurface* target);

} // namespace mox
