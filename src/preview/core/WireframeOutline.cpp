/*
 * Projects a wireframe surface to client pixels and draws it. BuildOutline walks the corners in
 * order and turns each into view space. It keeps the corners at or beyond the near plane and
 * inserts near-plane crossings on edges that pass behind the eye, so the result is the visible
 * part of the polygon. TOutlineBuilder projects each kept point and caps the count at 24.
 * DrawOutline then joins consecutive points, closing back to the first, after clipping each edge
 * to a wide square band.
 */
#include "preview/core/WireframeOutline.h"

#include "editor/render/SFTCanvas.h"
#include "preview/core/WireframeMeshes.h"

#include <cmath>

namespace mox {

namespace {

struct TViewPoint {
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  bool InFront() const { return Z >= kNearPlane; }
};

class TOutlineBuilder {
public:
  TOutlineBuilder(const TProjection& p, TOutline& out) : p_(p), out_(out) {}

  void Add(const TViewPoint& v) {
    if (out_.Count >= kMaxPreviewCorners) return;
    TOutline::TPoint& pt = out_.Points[static_cast<size_t>(out_.Count++)];
    // Perspective divide by depth: a point at X = 1, Z = 2 lands 80 pixels right of CenterX. Z is
    // at least kNearPlane for every point added, so the division is finite; screen y is flipped so
    // that positive view Y goes up.
    pt.x = v.X / v.Z * kPixelsPerUnit + static_cast<float>(p_.CenterX);
    pt.y = static_cast<float>(p_.CenterY) - v.Y / v.Z * kPixelsPerUnit;
  }
  // The point where the edge from a to b meets the near plane, when they lie on its two sides.
  void AddCrossing(const TViewPoint& a, const TViewPoint& b) {
    if (a.InFront() == b.InFront()) return;
    // a and b lie on opposite sides, so b.Z - a.Z is never zero here; for example, a.Z = -1 and
    // b.Z = 1 give t = 1.05 / 2 = 0.525.
    const float t = (kNearPlane - a.Z) / (b.Z - a.Z);
    Add({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, kNearPlane});
  }

private:
  const TProjection& p_;
  TOutline& out_;
};

// Edges are cut at this distance from the origin of the client area.
constexpr float kBand = 32768.0f;

// Cuts the segment to the square band (Liang-Barsky); false when nothing of it is inside, or a
// coordinate is not a number.
bool ClipToBand(float& x1, float& y1, float& x2, float& y2) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dx = x2 - x1, dy = y2 - y1;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x1 + kBand, kBand - x1, y1 + kBand, kBand - y1};
  for (int i = 0; i < 4; ++i) {
    if (!(std::isfinite(p[i]) && std::isfinite(q[i]))) return false;
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float r = q[i] / p[i];
    if (p[i] < 0.0f) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
  }
  const float ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

} // namespace

TOutline BuildOutline(const TSurf& surf, const TProjection& projection) {
  TOutline out;
  TOutlineBuilder b(projection, out);
  const int n = surf.Count();
  if (n == 0) return out;
  auto view = [&](int i) {
    const TVXdets& c = surf.GetVXD(i);
    TViewPoint v;
    projection.View.ToView(c.x, c.y, c.z, v.X, v.Y, v.Z);
    return v;
  };
  const TViewPoint first = view(0);
  if (first.InFront()) b.Add(first);
  TViewPoint prev = first;
  for (int i = 1; i < n; ++i) {
    const TViewPoint cur = view(i);
    b.AddCrossing(prev, cur);
    if (cur.InFront()) b.Add(cur);
    prev = cur;
  }
  // A single point or none draws nothing. The closing crossing is added only after this check, so
  // it cannot turn a one-point outline into a line.
  if (out.Count < 2) {
    out.Count = 0;
    return out;
  }
  b.AddCrossing(prev, first);
  return out;
}

void DrawOutline(TSFTCanvas& canvas, const TOutline& outline) {
  for (int i = 0; i < outline.Count; ++i) {
    const TOutline::TPoint& a = outline.Points[static_cast<size_t>(i)];
    const TOutline::TPoint& b = outline.Points[static_cast<size_t>((i + 1) % outline.Count)];
    float x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    if (!ClipToBand(x1, y1, x2, y2)) continue;
    canvas.MoveTo(PreviewRound(x1), PreviewRound(y1));
    canvas.LineTo(PreviewRound(x2), PreviewRound(y2));
  }
}

} // namespace mox
