/*
 * Draws the wireframe map in software onto a TSFTCanvas and picks by ray geometry instead of a hit
 * buffer. RebuildMatrices turns the camera axes, Scale and camera position into a single-precision
 * view matrix and its inverse rotation, and every projection and unprojection reads them.
 * BeginScene, BeginPick, GetXYZonPlaneAt, ProjectPoint and UnProjectPoint rebuild the matrices.
 * The draw calls only use them, so they rely on a scene or pick having begun. Projected points are
 * relative to the viewport's centre, clipped to its half extents, then rounded to canvas pixels.
 * Picks add IDs to FSelected as the Pick calls run.
 */
#include "editor/render/SFTRenderer.h"

#include "level/base/Exceptions.h"
#include "level/base/MathUtils.h"
#include "level/resources/Settings.h"

#include <cfenv>
#include <cmath>

namespace mox {

namespace {

TVector Sub(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

TVector Mul(const TVector& a, double k) {
  return TVector{a.x * k, a.y * k, a.z * k};
}

double LengthSq(const TVector& v) {
  return DotProduct(v, v);
}

// The canvas pixel of a centre-relative coordinate, rounded half to even.
int Pix(float q, int center) {
  return SafeRound(std::nearbyint(static_cast<double>(q)) + center);
}

// The largest point size drawn; larger sizes would only cover the view.
constexpr double kMaxPointSize = 10000.0;

} // namespace

// On glibc, invalid operations and division by zero stop trapping, so a degenerate camera or point
// yields NaN or infinity, which the draw paths then skip.
void MaskFPUExceptions() {
#if defined(__GLIBC__)
  fedisableexcept(FE_INVALID | FE_DIVBYZERO);
#endif
}

// Dc is a raw view of the canvas owned by bm. Create() runs last, so Initialize and SetColor find
// both set.
TSFTRenderer::TSFTRenderer(TRenderViewer* viewer, std::unique_ptr<TSFTCanvas> canvas)
    : TRenderer(viewer) {
  if (!canvas) throw EMoxError("The software renderer needs a canvas to draw on");
  bm = std::move(canvas);
  Dc = bm.get();
  Create();
}

TSFTRenderer::~TSFTRenderer() = default;

void TSFTRenderer::Initialize() {
  VPX = 0;
  VPY = 0;
  // Frames are always composed in the off-screen image: a window can only be drawn on while it
  // paints, so WFDBUF changes nothing here and the host shows the image in one copy.
  SetViewPort(0, 0, Viewer ? Viewer->ClientWidth() : 0, Viewer ? Viewer->ClientHeight() : 0);
  // Black until BeginScene sets the brush to the background colour.
  Dc->SetBrushColor(TRendererRGB{0, 0, 0});
}

void TSFTRenderer::SetViewPort(int X, int Y, int Width, int Height) {
  TRenderer::SetViewPort(X, Y, Width, Height);
  // Integer halves for pixel offsets, float halves for clipping. Width 801 gives CenterX 400 and
  // clip edges −400.5 to 400.5.
  CenterX = VPWidth / 2;
  CenterY = VPHeight / 2;
  ClipLeft = -static_cast<float>(VPWidth) / 2;
  ClipTop = -static_cast<float>(VPHeight) / 2;
  ClipRight = static_cast<float>(VPWidth) / 2;
  ClipBottom = static_cast<float>(VPHeight) / 2;
  // The base constructor's SetViewPort runs before bm is set, so Initialize's call is the first
  // one that sizes the canvas.
  if (bm) bm->SetSize(VPWidth, VPHeight);
}

void TSFTRenderer::SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B) {
  TRenderer::SetColor(What, R, G, B);
  const TRendererRGB c{R, G, B};
  // What 0 and 1 both set pen and brush, so a point square is filled in the drawing colour. What 2
  // only sets the brush, which BeginScene fills the frame with.
  if (What == 0 || What == 1) {
    Dc->SetPenColor(c);
    Dc->SetBrushColor(c);
  } else if (What == 2) {
    Dc->SetBrushColor(c);
  }
}

void TSFTRenderer::SetPointSize(double Size) {
  // Not-a-number counts as 0 and the size is kept in a range whose corners cannot overflow.
  const double s = Size > 0 ? MinD(Size, kMaxPointSize) : 0.0;
  // Size 4 gives PointHalf 2 and PointOdd 0, a 4 x 4 square in DrawVertex. PointOdd adds one
  // column and row for odd sizes.
  PointHalf = SafeRound(s * 0.5);
  PointOdd = SafeRound(s) % 2;
}

void TSFTRenderer::BeginScene() {
  // Stores the background again (no change) and makes it the brush, so the Rectangle below clears
  // to it.
  SetColor(2, BackgroundColor.R, BackgroundColor.G, BackgroundColor.B);
  MaskFPUExceptions();
  RebuildMatrices();
  // Filled with the background, outlined with the pen colour left from before.
  Dc->Rectangle(0, 0, VPWidth, VPHeight);
}

void TSFTRenderer::EndScene() {
  if (bm) bm->Present();
  if (Viewer) Viewer->PresentFrame();
}

void TSFTRenderer::SetCulling(int Mode) {
  // Mode 1 keeps facing polygons, −1 keeps non-facing ones, 0 keeps all. DrawPolygon compares
  // IsPolygonFacing with CullFacing.
  CullOn = Mode != 0;
  CullFacing = Mode == 1;
}

void TSFTRenderer::RebuildMatrices() {
  // The screen's y runs down and depth runs against CamZAxis, hence the negated rows.
  const TVector rows[3] = {CamXAxis, Mul(CamYAxis, -1.0), Mul(CamZAxis, -1.0)};
  for (int r = 0; r < 3; ++r) {
    ViewMatrix[r][0] = static_cast<float>(rows[r].x);
    ViewMatrix[r][1] = static_cast<float>(rows[r].y);
    ViewMatrix[r][2] = static_cast<float>(rows[r].z);
  }
  // With orthonormal camera axes, the transpose of the rotation rows is its inverse. It is taken
  // before scaling, and UnProjectPoint applies the 1/16·Scale itself.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      InverseMatrix[r][c] = ViewMatrix[c][r];
  const auto k = static_cast<float>(16.0 / Scale);
  ScaleMatrixS(ViewMatrix, k, k, k);
  CamT[0] = static_cast<float>(CamX);
  CamT[1] = static_cast<float>(CamY);
  CamT[2] = static_cast<float>(CamZ);
}

// Returns only x and y: the view is orthographic, so depth does not change where a point lands.
void TSFTRenderer::Project(float x, float y, float z, float& qx, float& qy) const {
  float vx = x + CamT[0], vy = y + CamT[1], vz = z + CamT[2];
  MatrixMulVectorS(ViewMatrix, vx, vy, vz);
  qx = vx;
  qy = vy;
}

void TSFTRenderer::PenMoveTo(float x, float y) {
  PenX = x;
  PenY = y;
}

void TSFTRenderer::PenLineTo(float x, float y) {
  float x0 = PenX, y0 = PenY, x1 = x, y1 = y;
  // The pen takes the unclipped end, so the next segment of an outline starts from the true point,
  // not from a clipped one.
  PenX = x;
  PenY = y;
  // Left, right, top, bottom: drop a segment wholly outside, move an outside end onto the edge.
  if (x0 < ClipLeft && x1 < ClipLeft) return;
  if (x0 < ClipLeft) {
    y0 = y0 + (y1 - y0) * (ClipLeft - x0) / (x1 - x0);
    x0 = ClipLeft;
  } else if (x1 < ClipLeft) {
    y1 = y1 + (y0 - y1) * (ClipLeft - x1) / (x0 - x1);
    x1 = ClipLeft;
  }
  if (x0 > ClipRight && x1 > ClipRight) return;
  if (x0 > ClipRight) {
    y0 = y0 + (y1 - y0) * (ClipRight - x0) / (x1 - x0);
    x0 = ClipRight;
  } else if (x1 > ClipRight) {
    y1 = y1 + (y0 - y1) * (ClipRight - x1) / (x0 - x1);
    x1 = ClipRight;
  }
  if (y0 < ClipTop && y1 < ClipTop) return;
  if (y0 < ClipTop) {
    x0 = x0 + (x1 - x0) * (ClipTop - y0) / (y1 - y0);
    y0 = ClipTop;
  } else if (y1 < ClipTop) {
    x1 = x1 + (x0 - x1) * (ClipTop - y1) / (y0 - y1);
    y1 = ClipTop;
  }
  if (y0 > ClipBottom && y1 > ClipBottom) return;
  if (y0 > ClipBottom) {
    x0 = x0 + (x1 - x0) * (ClipBottom - y0) / (y1 - y0);
    y0 = ClipBottom;
  } else if (y1 > ClipBottom) {
    x1 = x1 + (x0 - x1) * (ClipBottom - y1) / (y0 - y1);
    y1 = ClipBottom;
  }
  // A non-finite end (a point beyond single range) is not drawn.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  Dc->MoveTo(Pix(x0, CenterX), Pix(y0, CenterY));
  Dc->LineTo(Pix(x1, CenterX), Pix(y1, CenterY));
}

// Closes the outline back to the first corner; a polygon without corners draws nothing.
template <class ProjectFn> void TSFTRenderer::Outline(const TPolygon& Polygon, ProjectFn project) {
  const int n = Polygon.VertexCount();
  float fx = 0, fy = 0;
  for (int i = 0; i < n; ++i) {
    float qx, qy;
    project(*Polygon.Vertices->GetItem(i), qx, qy);
    if (i == 0) {
      fx = qx;
      fy = qy;
      PenMoveTo(qx, qy);
    } else {
      PenLineTo(qx, qy);
    }
  }
  if (n >= 1) PenLineTo(fx, fy);
}

void TSFTRenderer::DrawPolygon(const TPolygon& Polygon) {
  // Only DrawPolygon culls; DrawPolygonsAt draws every polygon.
  if (CullOn && IsPolygonFacing(Polygon) != CullFacing) return;
  Outline(Polygon, [this](const TVertex& v, float& qx, float& qy) {
    Project(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), qx, qy);
  });
}

void TSFTRenderer::DrawPolygonsAt(const TPolygons& Polygons, double X, double Y, double Z,
                                  double PCH, double YAW, double ROL) {
  TMatrixS r{};
  PYRMatrixS(r, PCH, YAW, ROL);
  const float tx = static_cast<float>(X), ty = static_cast<float>(Y), tz = static_cast<float>(Z);
  // Rotation first, then camera and model offsets together, then the view; the same steps as
  // Project with the model transform in front.
  auto project = [&](const TVertex& v, float& qx, float& qy) {
    float vx = static_cast<float>(v.x), vy = static_cast<float>(v.y), vz = static_cast<float>(v.z);
    MatrixMulVectorS(r, vx, vy, vz);
    vx = vx + CamT[0] + tx;
    vy = vy + CamT[1] + ty;
    vz = vz + CamT[2] + tz;
    MatrixMulVectorS(ViewMatrix, vx, vy, vz);
    qx = vx;
    qy = vy;
  };
  for (int i = 0; i < Polygons.Count(); ++i)
    Outline(*Polygons.GetItem(i), project);
}

void TSFTRenderer::DrawPolygons(const TPolygons& Polygons) {
  for (int i = 0; i < Polygons.Count(); ++i)
    DrawPolygon(*Polygons.GetItem(i));
}

void TSFTRenderer::DrawLine(const TVertex& V1, const TVertex& V2) {
  float x1, y1, x2, y2;
  Project(static_cast<float>(V1.x), static_cast<float>(V1.y), static_cast<float>(V1.z), x1, y1);
  Project(static_cast<float>(V2.x), static_cast<float>(V2.y), static_cast<float>(V2.z), x2, y2);
  PenMoveTo(x1, y1);
  PenLineTo(x2, y2);
}

void TSFTRenderer::DrawVertex(double X, double Y, double Z) {
  float qx, qy;
  Project(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z), qx, qy);
  // A square wholly outside the view (or at a non-finite place) leaves no pixel.
  const float m = static_cast<float>(PointHalf + 2);
  // The margin lets a square whose centre lies just outside still show its part inside. NaN fails
  // every comparison and returns here.
  if (!(qx >= ClipLeft - m && qx <= ClipRight + m && qy >= ClipTop - m && qy <= ClipBottom + m))
    return;
  const int sx = Pix(qx, CenterX), sy = Pix(qy, CenterY);
  if (PointHalf == 0) {
    Dc->SetPixel(sx, sy);
  } else {
    // Right and bottom are exclusive on the canvas, so the square spans 2·PointHalf + PointOdd
    // pixels.
    Dc->Rectangle(sx - PointHalf, sy - PointHalf, sx + PointHalf + PointOdd,
                  sy + PointHalf + PointOdd);
  }
}

void TSFTRenderer::DrawVertices(const TVertices& Vertices) {
  for (int i = 0; i < Vertices.Count(); ++i) {
    const TVertex* v = Vertices.GetItem(i);
    DrawVertex(v->x, v->y, v->z);
  }
}

// The pick ray runs from depth 0 to depth 1 through the click, so a Pick call needs this call
// first.
void TSFTRenderer::BeginPick(int X, int Y) {
  MaskFPUExceptions();
  RebuildMatrices();
  FSelected.Clear();
  UnProjectPoint(X, Y, 0, PickOrigin.x, PickOrigin.y, PickOrigin.z);
  UnProjectPoint(X, Y, 1, PickFar.x, PickFar.y, PickFar.z);
  PickDir = Sub(PickFar, PickOrigin);
  Normalize(PickDir);
  TVector q;
  // The tolerance is the world length of a (2, 2) pixel step, 2√2 pixels. At Scale 1 that is
  // 2√2/16 ≈ 0.18 units.
  UnProjectPoint(X + 2, Y + 2, 0, q.x, q.y, q.z);
  PickTolSq = LengthSq(Sub(q, PickOrigin));
  PickTol = std::sqrt(PickTolSq);
}

// FSelected already holds the hits in the order the Pick calls ran, with no sorting by depth.
void TSFTRenderer::EndPick() {}

bool TSFTRenderer::IsPolygonHit(const TPolygon& Polygon) const {
  const int n = Polygon.VertexCount();
  if (n < 2) return false;
  const TVertex* v0 = Polygon.Vertices->GetItem(0);
  TVector I;
  // No hit when the segment from the near to the far point misses the polygon's plane.
  if (!SegmentPlaneIntersect(Polygon.normal, v0->AsVector(), PickOrigin, PickFar, I)) return false;
  for (int i = 0; i < n; ++i) {
    const TVector a = Polygon.Vertices->GetItem(i)->AsVector();
    const TVector b = Polygon.Vertices->GetItem(Polygon.NextVx(i))->AsVector();
    // Points inward from edge a→b when the corners wind counter-clockwise about the normal.
    // Zero-length edges cannot be normalised and are skipped.
    TVector e = CrossProduct(Polygon.normal, Sub(b, a));
    if (!Normalize(e)) continue;
    // A point up to PickTol outside an edge still hits, so clicks on the border count.
    if (DotProduct(e, Sub(I, a)) < -PickTol) return false;
  }
  return true;
}

void TSFTRenderer::PickPolygon(const TPolygon& Polygon, int ID) {
  if (IsPolygonHit(Polygon)) FSelected.Add(ID);
}

void TSFTRenderer::PickPolygons(const TPolygons& Polygons, int ID) {
  for (int i = 0; i < Polygons.Count(); ++i) {
    if (IsPolygonHit(*Polygons.GetItem(i))) {
      FSelected.Add(ID);
      // The group's ID is added once, at its first polygon hit.
      return;
    }
  }
}

void TSFTRenderer::PickLine(const TVertex& V1, const TVertex& V2, int ID) {
  // The ends moved onto the plane through the pick origin across the pick line.
  const TVector A = V1.AsVector(), B = V2.AsVector();
  const TVector Ap = Sub(A, Mul(PickDir, DotProduct(PickDir, Sub(A, PickOrigin))));
  const TVector Bp = Sub(B, Mul(PickDir, DotProduct(PickDir, Sub(B, PickOrigin))));
  const TVector AB = Sub(Bp, Ap);
  if (LengthSq(AB) < 1e-8) return; // seen end-on
  // Both tests require the pick line's foot to lie between the projected ends.
  if (DotProduct(AB, Sub(PickOrigin, Ap)) < 0) return;
  if (DotProduct(Sub(Ap, Bp), Sub(PickOrigin, Bp)) < 0) return;
  TVector n = CrossProduct(PickDir, AB);
  Normalize(n);
  // n lies in the projection plane, perpendicular to the segment, so this is the origin's distance
  // from the segment's line.
  if (std::fabs(DotProduct(Sub(PickOrigin, Ap), n)) < PickTol) FSelected.Add(ID);
}

void TSFTRenderer::PickVertex(double X, double Y, double Z, int ID) {
  const TVector v = Sub(TVector{X, Y, Z}, PickOrigin);
  const double d = DotProduct(PickDir, v);
  // |v|² − d² is the squared distance from the whole line through the click, in both directions,
  // by Pythagoras.
  if (PickTolSq >= LengthSq(v) - d * d) FSelected.Add(ID);
}

bool TSFTRenderer::GetXYZonPlaneAt(int X, int Y, const TVector& Normal, double PX, double PY,
                                   double PZ, double& WX, double& WY, double& WZ) {
  RebuildMatrices();
  TVector a, b;
  UnProjectPoint(X, Y, 0, a.x, a.y, a.z);
  UnProjectPoint(X, Y, 1, b.x, b.y, b.z);
  return RayPlanePoint(a, b, Normal, TVector{PX, PY, PZ}, WX, WY, WZ);
}

bool TSFTRenderer::GetGridAt(int X, int Y, double& WX, double& WY, double& WZ) {
  return GridPointAt(X, Y, WX, WY, WZ);
}

void TSFTRenderer::ProjectPoint(double X, double Y, double Z, int& SX, int& SY) {
  RebuildMatrices();
  float qx, qy;
  Project(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z), qx, qy);
  SX = Pix(qx, CenterX);
  SY = Pix(qy, CenterY);
}

void TSFTRenderer::UnProjectPoint(int X, int Y, double Z, double& WX, double& WY, double& WZ) {
  RebuildMatrices();
  // Depth Z is scaled by 1000 pixel units along the view axis; Z 0 and 1 give two points on the
  // same pixel's ray.
  const double s[3] = {static_cast<double>(X) - CenterX, static_cast<double>(Y) - CenterY,
                       1000.0 * Z};
  double w[3];
  for (int r = 0; r < 3; ++r)
    w[r] = InverseMatrix[r][0] * s[0] + InverseMatrix[r][1] * s[1] + InverseMatrix[r][2] * s[2];
  // 0.0625 is 1/16: pixels back to world units at Scale, then the camera translation that Project
  // added is removed.
  WX = w[0] * Scale * 0.0625 - CamX;
  WY = w[1] * Scale * 0.0625 - CamY;
  WZ = w[2] * Scale * 0.0625 - CamZ;
}

bool TSFTRenderer::IsPolygonFacing(const TPolygon& Polygon) {
  float x = static_cast<float>(Polygon.normal.x), y = static_cast<float>(Polygon.normal.y),
        z = static_cast<float>(Polygon.normal.z);
  // Uses the matrices of the last rebuild. View depth above 0 means normal · CamZAxis < 0, since
  // the scale is positive.
  MatrixMulVectorS(ViewMatrix, x, y, z);
  return z > 0;
}

} // namespace mox
