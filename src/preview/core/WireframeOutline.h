#pragma once
// The wireframe back-end's outlines: a polygon's corners turned into view coordinates, cut at the
// near plane Z = 0.05 and projected with 160 pixels per unit of X/Z, at most 24 points, and the
// outline drawn as a closed line on a canvas.

#include "preview/core/PreviewCamera.h"
#include "preview/core/SceneRules.h"

#include <array>

namespace mox {

class TSFTCanvas;
class TSurf;

inline constexpr float kNearPlane = 0.05f;
inline constexpr float kPixelsPerUnit = 160.0f;

// A projected outline in client pixels, kept as singles until drawn.
struct TOutline {
  struct TPoint {
    float x = 0.0f, y = 0.0f;
  };
  std::array<TPoint, kMaxPreviewCorners> Points;
  int Count = 0;
};

// The screen centre and the view the outlines are projected with.
struct TProjection {
  TPreviewView View;
  int CenterX = 0;
  int CenterY = 0;
};

// The outline of a surface's corners: the first corner projected when it is in front (Z at least
// the near plane); each later corner adds the crossing point with the near plane when it and the
// corner before lie on different sides, then itself when in front; the closing edge adds its
// crossing last. Fewer than 2 points give an empty outline. Points beyond 24 are dropped.
TOutline BuildOutline(const TSurf& surf, const TProjection& projection);

// Draws the closed outline with the canvas's pen, every coordinate rounded half to even; edges
// reaching far outside the client area are cut at a wide band around it first, so a point just in
// front of the eye never makes a line of millions of pixels.
void DrawOutline(TSFTCanvas& canvas, const TOutline& outline);

} // namespace mox
