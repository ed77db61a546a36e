#include "editor/render/Renderer.h"

#include "level/base/Exceptions.h"
#include "level/base/MathUtils.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cmath>

namespace mox {

namespace {

[[noreturn]] void Abstract() {
  throw EAbstractError("Abstract Error");
}

TVector Add(const TVector& a, const TVector& b) {
  return TVector{a.x + b.x, a.y + b.y, a.z + b.z};
}
TVector Sub(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}
TVector Mul(const TVector& a, double k) {
  return TVector{a.x * k, a.y * k, a.z * k};
}

TVertex AsVertex(const TVector& v) {
  TVertex r;
  r.x = v.x;
  r.y = v.y;
  r.z = v.z;
  return r;
}

// The normalised vector, or false when its length is close to 0.
bool NormalizedNonZero(double x, double y, double z, TVector& out) {
  TVector v{x, y, z};
  const double len = VectorLength(v);
  if (IsClose(len, 0.0)) return false;
  out = Mul(v, 1.0 / len);
  return true;
}

// Sets the drawing colour from a colour setting (red in the low byte).
void SetColorRef(TRenderer& r, int32_t c) {
  const auto u = static_cast<uint32_t>(c);
  r.SetColor(0, static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>((u >> 8) & 0xFF),
             static_cast<uint8_t>((u >> 16) & 0xFF));
}

// Grid lines or dots closer than this on the screen are not drawn one by one.
constexpr double kMinGridPixels = 3.0;

// A vector on the screen, in pixels from the viewport's centre.
struct TScreenVec {
  double x = 0.0;
  double y = 0.0;
};

enum class TGridRows { None, One, Range };

// Which of a family of parallel grid rows to draw: row k (lo <= k <= hi) is anchored on the
// screen at o + k·a and runs along u. Rows at least kMinGridPixels apart are drawn where they
// can reach the viewport (half extents hw, hh): lo and hi are narrowed to those (Range, or None
// when no row reaches it). Closer rows are drawn as the one row nearest 0 when all of them fall
// within that distance, as a grid seen edge-on does (One), and not at all otherwise (None).
TGridRows ClipGridRows(TScreenVec o, TScreenVec a, TScreenVec u, double hw, double hh, int& lo,
                       int& hi) {
  if (lo > hi) return TGridRows::None;
  // The unit direction across the rows; rows that appear as points lie along their step.
  TScreenVec n{-u.y, u.x};
  double len = std::hypot(n.x, n.y);
  if (!(len > 1e-9)) {
    n = a;
    len = std::hypot(n.x, n.y);
  }
  const int nearest = std::clamp(0, lo, hi);
  if (!(len > 1e-9) || !std::isfinite(len)) {
    lo = hi = nearest;
    return TGridRows::One;
  }
  n = TScreenVec{n.x / len, n.y / len};
  const double step = a.x * n.x + a.y * n.y;
  const double sep = std::abs(step);
  if (!(sep >= kMinGridPixels)) {
    if (sep * (static_cast<double>(hi) - lo) >= kMinGridPixels) return TGridRows::None;
    lo = hi = nearest;
    return TGridRows::One;
  }
  const double centre = o.x * n.x + o.y * n.y;
  const double reach = std::abs(n.x) * hw + std::abs(n.y) * hh + 1.0;
  double k1 = (-reach - centre) / step, k2 = (reach - centre) / step;
  if (k1 > k2) std::swap(k1, k2);
  // Compared as doubles first: the bounds may lie far outside the integers.
  if (!(k2 >= lo) || !(k1 <= hi)) return TGridRows::None;
  lo = std::max(lo, static_cast<int>(std::ceil(std::max(k1, static_cast<double>(lo)))));
  hi = std::min(hi, static_cast<int>(std::floor(std::min(k2, static_cast<double>(hi)))));
  return lo <= hi ? TGridRows::Range : TGridRows::None;
}

} // namespace

TRenderer::TRenderer(TRenderViewer* viewer) : Viewer(viewer) {
  TRenderer::SetViewPort(0, 0, viewer ? viewer->ClientWidth() : 0,
                         viewer ? viewer->ClientHeight() : 0);
  Scale = 1.0;
  GridStep = 0.2;
  GridDot = 0.2;
  GridLine = 1.0;
}

void TRenderer::Create() {
  Initialize();
  SetColor(0, 255, 255, 255);
  SetColor(1, 127, 127, 127);
}

void TRenderer::Initialize() {
  Abstract();
}

void TRenderer::SetViewPort(int X, int Y, int Width, int Height) {
  VPX = X;
  VPY = Y;
  VPWidth = Width;
  VPHeight = Height;
}

void TRenderer::SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B) {
  if (What == 2) BackgroundColor = TRendererRGB{R, G, B};
}

void TRenderer::SetPointSize(double) {
  Abstract();
}
void TRenderer::BeginScene() {
  Abstract();
}
void TRenderer::EndScene() {
  Abstract();
}
void TRenderer::SetCulling(int) {
  Abstract();
}
void TRenderer::DrawPolygon(const TPolygon&) {
  Abstract();
}
void TRenderer::DrawPolygonsAt(const TPolygons&, double, double, double, double, double, double) {
  Abstract();
}
void TRenderer::DrawPolygons(const TPolygons&) {
  Abstract();
}
void TRenderer::DrawLine(const TVertex&, const TVertex&) {
  Abstract();
}
void TRenderer::DrawVertex(double, double, double) {
  Abstract();
}
void TRenderer::DrawVertices(const TVertices&) {
  Abstract();
}
void TRenderer::Configure() {
  Abstract();
}
void TRenderer::BeginPick(int, int) {
  Abstract();
}
void TRenderer::EndPick() {
  Abstract();
}
void TRenderer::PickPolygon(const TPolygon&, int) {
  Abstract();
}
void TRenderer::PickPolygons(const TPolygons&, int) {
  Abstract();
}
void TRenderer::PickLine(const TVertex&, const TVertex&, int) {
  Abstract();
}
void TRenderer::PickVertex(double, double, double, int) {
  Abstract();
}
bool TRenderer::GetXYZonPlaneAt(int, int, const TVector&, double, double, double, double&, double&,
                                double&) {
  Abstract();
}
bool TRenderer::GetGridAt(int, int, double&, double&, double&) {
  Abstract();
}
void TRenderer::ProjectPoint(double, double, double, int&, int&) {
  Abstract();
}
void TRenderer::UnProjectPoint(int, int, double, double&, double&, double&) {
  Abstract();
}
int TRenderer::HandleWMQueryPal() {
  Abstract();
}
int TRenderer::HandleWMChangePal() {
  Abstract();
}
bool TRenderer::IsPolygonFacing(const TPolygon&) {
  Abstract();
}

void TRenderer::DrawGrid() {
  const TVector O{GridX, GridY, GridZ};
  const TVector& X = GridXAxis;
  const TVector& Y = GridYAxis;

  // The map view is orthographic: a world vector v shows as (v·CamXAxis, v·CamYAxis) pixels
  // times the pixels per unit. The grid is drawn only where its dots and lines stand apart on
  // the screen, and only what can reach the viewport, so no spacing or zoom makes it endless.
  const double ppu = 16.0 / Scale;
  const auto screen = [&](const TVector& v, double k) {
    return TScreenVec{DotProduct(v, CamXAxis) * k * ppu, DotProduct(v, CamYAxis) * k * ppu};
  };
  const TScreenVec o = screen(Add(O, TVector{CamX, CamY, CamZ}), 1.0);
  const double hw = VPWidth * 0.5, hh = VPHeight * 0.5;

  // Dots strictly inside the grid square (none for a spacing that is not a positive number).
  const int n = GridDot > 0 && std::isfinite(GridDot) ? SafeRound(GridSize / GridDot) : 0;
  const int h = n / 2;
  int ilo = -(h - 1), ihi = h - 1, jlo = ilo, jhi = ihi;
  const TScreenVec dx = screen(X, GridDot), dy = screen(Y, GridDot);
  if (ClipGridRows(o, dx, dy, hw, hh, ilo, ihi) == TGridRows::Range &&
      ClipGridRows(o, dy, dx, hw, hh, jlo, jhi) == TGridRows::Range) {
    for (int i = ilo; i <= ihi; ++i) {
      for (int j = jlo; j <= jhi; ++j) {
        const TVector p = Add(O, Add(Mul(X, i * GridDot), Mul(Y, j * GridDot)));
        DrawVertex(p.x, p.y, p.z);
      }
    }
  }

  // Lines across the whole square, both families.
  const int m = GridLine > 0 && std::isfinite(GridLine) ? SafeRound(GridSize / GridLine) : 0;
  const double half = GridSize * 0.5;
  const TScreenVec lx = screen(X, GridLine), ly = screen(Y, GridLine);
  int lo = (-m) / 2, hi = m / 2;
  if (ClipGridRows(o, lx, ly, hw, hh, lo, hi) != TGridRows::None)
    for (int i = lo; i <= hi; ++i) {
      const TVector a = Add(O, Mul(X, i * GridLine));
      DrawLine(AsVertex(Add(a, Mul(Y, half))), AsVertex(Sub(a, Mul(Y, half))));
    }
  lo = (-m) / 2;
  hi = m / 2;
  if (ClipGridRows(o, ly, lx, hw, hh, lo, hi) != TGridRows::None)
    for (int i = lo; i <= hi; ++i) {
      const TVector a = Add(O, Mul(Y, i * GridLine));
      DrawLine(AsVertex(Add(a, Mul(X, half))), AsVertex(Sub(a, Mul(X, half))));
    }

  // The two axes; the colour stays at the Y axis's.
  SetColorRef(*this, clGridX);
  DrawLine(AsVertex(O), AsVertex(Add(O, Mul(X, half))));
  SetColorRef(*this, clGridY);
  DrawLine(AsVertex(O), AsVertex(Add(O, Mul(Y, half))));
}

void TRenderer::SetGridNormal(double X, double Y, double Z) {
  NormalizedNonZero(X, Y, Z, GridNormal);
}

void TRenderer::SetGridXAxis(double X, double Y, double Z) {
  if (!NormalizedNonZero(X, Y, Z, GridXAxis)) return;
  GridYAxis = CrossProduct(GridNormal, GridXAxis);
}

void TRenderer::SetCamZAxis(double X, double Y, double Z) {
  NormalizedNonZero(X, Y, Z, CamZAxis);
}

void TRenderer::SetCamXAxis(double X, double Y, double Z) {
  CamXAxis = TVector{X, Y, Z};
  Normalize(CamXAxis);
  CamYAxis = CrossProduct(CamZAxis, CamXAxis);
  CamXAxis = CrossProduct(CamYAxis, CamZAxis);
}

void TRenderer::SnapToGrid(double X, double Y, double Z, double& SX, double& SY, double& SZ) {
  const TVector O{GridX, GridY, GridZ};
  const TVector D = Sub(TVector{X, Y, Z}, O);
  const double u = DotProduct(D, GridXAxis);
  const double v = DotProduct(D, GridYAxis);
  const double r = 1.0 / GridStep;
  // Rounded in floating point so that no non-finite value is converted to an integer.
  const double i = std::nearbyint(u * r);
  const double j = std::nearbyint(v * r);
  const TVector s = Add(O, Add(Mul(GridXAxis, i * GridStep), Mul(GridYAxis, j * GridStep)));
  SX = s.x;
  SY = s.y;
  SZ = s.z;
}

void TRenderer::SetSelectionRect(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  auto un = [this](int x, int y, double z) {
    TVector v;
    UnProjectPoint(x, y, z, v.x, v.y, v.z);
    return v;
  };
  // Corners (A, B = A one depth farther, C) of each edge and whether the normal is (C−A)×(B−A).
  struct Edge {
    int ax, ay, cx, cy;
    bool cFirst;
  };
  const Edge edges[4] = {{X1, Y1, X1, Y2, true},
                         {X2, Y1, X2, Y2, false},
                         {X1, Y1, X2, Y1, false},
                         {X1, Y2, X2, Y2, true}};
  for (int k = 0; k < 4; ++k) {
    const Edge& e = edges[k];
    const TVector A = un(e.ax, e.ay, 0.0);
    const TVector B = un(e.ax, e.ay, 1.0);
    const TVector C = un(e.cx, e.cy, 0.0);
    TVector n = e.cFirst ? CrossProduct(Sub(C, A), Sub(B, A)) : CrossProduct(Sub(B, A), Sub(C, A));
    Normalize(n);
    SelRectPlanes[static_cast<std::size_t>(k)] = TSelRectPlane{A, n};
  }
}

bool TRenderer::IsPointInRect(double X, double Y, double Z) const {
  const TVector p{X, Y, Z};
  for (const TSelRectPlane& pl : SelRectPlanes)
    if (!(DotProduct(pl.Normal, Sub(p, pl.Point)) > 0)) return false;
  return true;
}

bool TRenderer::IsLineInRect(const TVertex& V1, const TVertex& V2) const {
  return IsPointInRect(V1.x, V1.y, V1.z) && IsPointInRect(V2.x, V2.y, V2.z);
}

bool TRenderer::IsPolygonInRect(const TPolygon& Polygon) const {
  for (int i = 0; i < Polygon.VertexCount(); ++i) {
    const TVertex* v = Polygon.Vertices->GetItem(i);
    if (!IsPointInRect(v->x, v->y, v->z)) return false;
  }
  return true;
}

bool TRenderer::GridPointAt(int X, int Y, double& WX, double& WY, double& WZ) {
  if (!GetXYZonPlaneAt(X, Y, GridNormal, GridX, GridY, GridZ, WX, WY, WZ)) return false;
  WX = Round4(WX);
  WY = Round4(WY);
  WZ = Round4(WZ);
  return true;
}

bool TRenderer::RayPlanePoint(const TVector& A, const TVector& B, const TVector& Normal,
                              const TVector& P, double& WX, double& WY, double& WZ) {
  const TVector d = Sub(B, A);
  // A ray parallel to the plane (or lying in it) has no single crossing point. The view rays come
  // from single-precision matrices, so "parallel" allows for their rounding: a ray within about
  // 1e-6 radians of the plane would otherwise meet it at a far-off, arbitrary or NaN point.
  const double den = DotProduct(Normal, d);
  if (!(std::fabs(den) > 1e-6 * VectorLength(Normal) * VectorLength(d))) return false;
  TVector w;
  if (!LinePlaneIntersect(Normal, DotProduct(Normal, P), A, B, w)) return false;
  if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return false;
  if (std::fabs(w.x) >= 20000 || std::fabs(w.y) >= 20000 || std::fabs(w.z) >= 20000) return false;
  WX = Round4(w.x);
  WY = Round4(w.y);
  WZ = Round4(w.z);
  return true;
}

} // namespace mox
