#pragma once
// How a surface's texture coordinates follow from its geometry. A new or straightened texture has
// two unit axes U and V in the surface's plane and one anchor corner whose coordinates are kept;
// every other corner's (u, v) follows from its position, the level's texture pixels per unit, the
// surface's scales and its mirror flag (SurfFlags bit 31: v runs along −V). The coordinates a
// surface carries (as the game's levels have them: scaled, skewed, or one coordinate on every
// corner) imply a mapping of their own, which a recalculation after a change of the geometry keeps.

#include "level/base/MathUtils.h"
#include "level/geometry/VectorMath.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mox {

class TJKSurface;

// SurfFlags bit 31, the editor's own flag bit: the texture-mirror flag.
inline constexpr int kSurfTexMirrored = kEditorFlagBit;

class TJKSector;

// An affine texture mapping: at a point P of the surface's plane the coordinates are
// (u0 + Gu · (P − O), v0 + Gv · (P − O)). Gu and Gv lie in the plane, in texture pixels per unit,
// each with a length and a direction of its own, so a scale, a skew and a mirrored texture are
// all kept; both zero give every point (u0, v0).
struct TTexMapping {
  TVector O;
  double u0 = 0.0;
  double v0 = 0.0;
  TVector Gu;
  TVector Gv;
};

// The coordinates of a point under the mapping, as singles rounded to 3 decimals.
void MapTexPoint(const TTexMapping& m, const TVector& p, float& u, float& v);

// Corners agree with a mapping when it gives their coordinates within this many texture pixels
// in u and in v: well above the rounding of coordinates written with 2 decimals, well below what
// any move of a corner changes.
inline constexpr double kTexAgree = 0.1;

// How the present coordinates of a surface's corners fit one mapping.
struct TTexFit {
  // Fitted by least squares over the corners that agree, or over all corners when they settle
  // nothing.
  TTexMapping Map;
  // Per corner: whether Map gives its coordinates within kTexAgree.
  std::vector<bool> Agrees;
  // Whether the agreeing corners settle the mapping: all of them agree, or more than half do
  // (three at least, not on one line) and no other set of as many agrees on another mapping.
  bool Decisive = false;
  // False for a surface without corners or with a position or coordinate that is not finite.
  bool Found = false;
};
TTexFit FitTexMapping(const TJKSurface* s);

// A surface's texture kept across a change of its corners (a cut, a merge, a flattening, a
// vertex edit): the mapping its coordinates implied and each corner's position and coordinates
// then.
struct TTexFrame {
  TTexMapping Map;
  struct TCorner {
    TVector P;
    float u = 0.0f;
    float v = 0.0f;
  };
  std::vector<TCorner> Corners;
  float UScale = 1.0f;
  float VScale = 1.0f;
  // False for an empty frame, which restores nothing.
  bool Mapped = false;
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

// The surface's texture as its coordinates imply it, its mapping taken at corner i; an empty
// frame for a corner the surface does not have or coordinates that are not finite.
TTexFrame SaveTexFrame(const TJKSurface* s, int i);
// Puts the saved texture back where it was: a corner at a position the frame saved takes the
// coordinates it had there, any other corner the saved mapping's coordinates at its position
// (unless its own coordinates agree with them, kTexAgree).
void RestoreTexFrame(TJKSurface* s, const TTexFrame& frame);

// Keeps the textures of surfaces through a transform of the level's geometry (a move, a turn, a
// scaling). Each surface is kept before the first of its corners changes; recalculated
// afterwards, a surface that moved whole with the transform carries its coordinates along, its
// texture density multiplied by the transform's length factor and by the change of its UScale
// and VScale about corner 0 (so that a scaling keeps the texture's density unless it divides the
// scales too), and a surface of which only some corners moved keeps its texture where it was
// (RestoreTexFrame).
class TTexKeeper {
public:
  explicit TTexKeeper(double lengthFactor = 1.0) : lengthFactor_(lengthFactor) {}
  // Keeps the surface's texture as it is now, unless it is kept already.
  void Keep(const TJKSurface* s);
  // Keeps every surface of the sector.
  void Keep(const TJKSector* sector);
  // A new normal and the texture as above; whole: every corner moved with the transform. A
  // surface that was not kept gets RecalcAll.
  void Recalc(TJKSurface* s, bool whole) const;

private:
  double lengthFactor_;
  std::unordered_map<const TJKSurface*, TTexFrame> frames_;
};

// Multiplies the texture's density along u by ru and along v by rv, corner 0 keeping its
// coordinates: the coordinates' differences from corner 0's are multiplied.
void ScaleTextureAt0(TJKSurface* s, double ru, double rv);
// The coordinates follow a change of the surface's UScale, VScale or mirror flag made already:
// the density along u and v changes by the scales' ratios to the old ones, and a mirror flag
// that changed turns v over about corner 0. An old scale of 0 has no ratio: then the texture is
// squared (SquareTexture) with the new values. Nothing when none of the three changed.
void FollowTextureValues(TJKSurface* s, float oldUScale, float oldVScale, bool oldMirrored);
// A new normal and the texture squared at corner 0: the direction of u recovered there kept,
// any skew dropped and the density the level's PPU times UScale and VScale, corner 0 keeping its
// coordinates (CalcTexAxes0, then CalcUVsAt corner 0). Gives a surface whose corners share one
// coordinate a texture along its first edge.
void SquareTexture(TJKSurface* s);

// The index of the surface's first corner equal to p within 1e-4 on each axis, or −1.
int FindVertexAt(const TVector& p, const TJKSurface* s);
// The first corner of a (in a's order) that b also has, with its index in each.
bool FindSharedVertex(const TJKSurface* a, const TJKSurface* b, int& ia, int& ib);
// Continues a's texture onto b: a's axes folded into b's plane about the common hinge, b's
// shared corner taking a's coordinates, b taking a's scales and mirror flag. b's sector is
// recorded for undo (changed, geometry and values) before b changes.
void StitchTexture(const TJKSurface* a, TJKSurface* b);

} // namespace mox
