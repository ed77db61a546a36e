#pragma once
// How a surface's texture coordinates follow from its geometry: two world-space axes U and V in
// the surface's plane and one anchor corner whose coordinates are kept; every other corner's
// (u, v) follows from its position, the level's texture pixels per unit, the surface's scales
// and its mirror flag (SurfFlags bit 31: v runs along −V).

#include "level/base/MathUtils.h"
#include "level/geometry/VectorMath.h"

#include <cstdint>

namespace mox {

class TJKSurface;

// SurfFlags bit 31, the editor's own flag bit: the texture-mirror flag.
inline constexpr int kSurfTexMirrored = kEditorFlagBit;

// A texture frame kept across a cut of a surface: the axes, the anchor position and the anchor's
// texture coordinates.
struct TTexFrame {
  TVector U;
  TVector V;
  TVector O;
  double u = 0.0;
  double v = 0.0;
};

// For corner i of a surface of more than 2 corners: j, the first corner after i (cyclically)
// farther than 1e-4 from it, and k, the first corner after j that makes a non-degenerate
// triangle with i and j. False when either is missing.
bool GetVertexTriple(const TJKSurface* s, int i, int& j, int& k);
// Whether the texture coordinates run mirrored against the corner order (false without a
// triple).
bool IsTextureMirrored(const TJKSurface* s);
// Sets SurfFlags bit 31 to IsTextureMirrored.
void UpdateMirrorFlag(TJKSurface* s);

// U := the normalized edge from corner i to the next; V := U × normal.
void CalcEdgeTexAxes(const TJKSurface* s, int i, TVector& U, TVector& V);
// The axes implied by the present texture coordinates, anchored at corner i; V = normal × U.
// Both zero without a triple.
void CalcTexAxesAt(const TJKSurface* s, int i, TVector& U, TVector& V);
void CalcTexAxes(const TJKSurface* s, int i, TVector& U, TVector& V);
void CalcTexAxes0(const TJKSurface* s, TVector& U, TVector& V);

// Every corner k: u := Round3(PPU · ((Pk − O) · U) · UScale + ua),
// v := Round3(va + PPU · ((Pk − O) · W) · VScale), W being V, or −V with the mirror flag.
void CalcUVs(TJKSurface* s, const TVector& U, const TVector& V, const TVector& O, double ua,
             double va);
// CalcUVs anchored at corner i with its own present coordinates (nothing for a missing corner).
void CalcUVsAt(TJKSurface* s, int i, const TVector& U, const TVector& V);

// Squares the texture to edge i, corner i keeping its coordinates, and sets the mirror flag to
// agree with the result, so a later recalculation keeps the coordinates.
void StraightenTexture(TJKSurface* s, int i);

// The axes at corner 0 with corner i as anchor; an all-zero frame without a triple.
TTexFrame SaveTexFrame(const TJKSurface* s, int i);
// Re-applies a frame (CalcUVs with its axes and anchor).
void RestoreTexFrame(TJKSurface* s, const TTexFrame& frame);

// The index of the surface's first corner equal to p within 1e-4 on each axis, or −1.
int FindVertexAt(const TVector& p, const TJKSurface* s);
// The first corner of a (in a's order) that b also has, with its index in each.
bool FindSharedVertex(const TJKSurface* a, const TJKSurface* b, int& ia, int& ib);
// Continues a's texture onto b: a's axes folded into b's plane about the common hinge, b's
// shared corner taking a's coordinates, b taking a's scales and mirror flag. b's sector is
// recorded for undo (changed, geometry and values) before b changes.
void StitchTexture(const TJKSurface* a, TJKSurface* b);

} // namespace mox
