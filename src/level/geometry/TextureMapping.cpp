#include "level/geometry/TextureMapping.h"

#include "level/base/MathUtils.h"
#include "level/model/LevelHooks.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cmath>

namespace mox {

namespace {

TVector Corner(const TJKSurface* s, int i) {
  return s->Vertices->GetItem(i)->AsVector();
}

TVector Sub(const TVector& a, const TVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TVector Add(const TVector& a, const TVector& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TVector Scale(const TVector& a, double f) {
  return {a.x * f, a.y * f, a.z * f};
}
double LengthSq(const TVector& a) {
  return DotProduct(a, a);
}

bool Finite(const TVector& a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A corner in the plane's own coordinates with its texture coordinates.
struct TFitPoint {
  double x, y, u, v;
};

// u = u0 + au·(x − cx) + bu·(y − cy), v likewise, in the plane's coordinates.
struct TPlaneMap {
  double cx = 0, cy = 0, u0 = 0, v0 = 0, au = 0, bu = 0, av = 0, bv = 0;
  double U(const TFitPoint& p) const { return u0 + au * (p.x - cx) + bu * (p.y - cy); }
  double V(const TFitPoint& p) const { return v0 + av * (p.x - cx) + bv * (p.y - cy); }
  bool Agrees(const TFitPoint& p, double tolerance) const {
    return std::fabs(U(p) - p.u) <= tolerance && std::fabs(V(p) - p.v) <= tolerance;
  }
};

// The least-squares mapping of the chosen points. Where the points span less than the plane (on
// one line, or at one place) the mapping does not change across the missing direction, so a
// degenerate surface keeps what its corners say along the line and one coordinate everywhere.
// `rank` is set to the dimension the points span.
TPlaneMap LeastSquares(const std::vector<TFitPoint>& pts, const std::vector<int>& chosen,
                       int* rank = nullptr) {
  TPlaneMap m;
  const double n = static_cast<double>(chosen.size());
  if (chosen.empty()) return m;
  for (int i : chosen) {
    const TFitPoint& p = pts[static_cast<size_t>(i)];
    m.cx += p.x;
    m.cy += p.y;
    m.u0 += p.u;
    m.v0 += p.v;
  }
  m.cx /= n;
  m.cy /= n;
  m.u0 /= n;
  m.v0 /= n;
  double sxx = 0, sxy = 0, syy = 0, sxu = 0, syu = 0, sxv = 0, syv = 0;
  for (int i : chosen) {
    const TFitPoint& p = pts[static_cast<size_t>(i)];
    const double x = p.x - m.cx, y = p.y - m.cy, u = p.u - m.u0, v = p.v - m.v0;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
    sxu += x * u;
    syu += y * u;
    sxv += x * v;
    syv += y * v;
  }
  // The scatter's eigenvalues and directions; the gradient is solved along each direction the
  // points spread over (the pseudo-inverse).
  const double mean = (sxx + syy) / 2, half = (sxx - syy) / 2;
  const double root = std::sqrt(half * half + sxy * sxy);
  const double l1 = mean + root, l2 = mean - root;
  double e1x = 1, e1y = 0;
  if (root > 0) {
    // The eigenvector of l1 from whichever row of (S − l1·I) is the better conditioned.
    const double ax = sxy, ay = l1 - sxx, bx = l1 - syy, by = sxy;
    const bool useA = ax * ax + ay * ay >= bx * bx + by * by;
    e1x = useA ? ax : bx;
    e1y = useA ? ay : by;
    const double len = std::hypot(e1x, e1y);
    e1x /= len;
    e1y /= len;
  } else if (sxx < syy) {
    e1x = 0;
    e1y = 1;
  }
  const double e2x = -e1y, e2y = e1x;
  int r = 0;
  const auto along = [&](double ex, double ey, double l) {
    if (!(l > 1e-18) || l < 1e-12 * l1) return;
    ++r;
    const double ku = (ex * sxu + ey * syu) / l, kv = (ex * sxv + ey * syv) / l;
    m.au += ku * ex;
    m.bu += ku * ey;
    m.av += kv * ex;
    m.bv += kv * ey;
  };
  along(e1x, e1y, l1);
  along(e2x, e2y, l2);
  if (rank) *rank = r;
  return m;
}

std::vector<int> AgreeingWith(const TPlaneMap& m, const std::vector<TFitPoint>& pts,
                              double tolerance) {
  std::vector<int> out;
  for (size_t i = 0; i < pts.size(); ++i)
    if (m.Agrees(pts[i], tolerance)) out.push_back(static_cast<int>(i));
  return out;
}

// The corners a consensus is sought among: all of a small surface, evenly spread ones of a large
// one, so that the triples tried stay few.
std::vector<int> TripleCandidates(int n) {
  constexpr int kMost = 12;
  std::vector<int> out;
  if (n <= kMost) {
    for (int i = 0; i < n; ++i)
      out.push_back(i);
  } else {
    for (int k = 0; k < kMost; ++k)
      out.push_back(k * n / kMost);
  }
  return out;
}

// The largest set of corners that agree on one mapping, found from the mappings of corner
// triples (each refitted over the corners it agrees with, as corners written with 2 decimals
// agree only within their rounding); `ambiguous` when another set of as many corners agrees on a
// mapping of its own, as with a quadrilateral of which one unknown corner moved.
std::vector<int> Consensus(const std::vector<TFitPoint>& pts, bool& ambiguous) {
  ambiguous = false;
  std::vector<int> best;
  const std::vector<int> cand = TripleCandidates(static_cast<int>(pts.size()));
  const size_t m = cand.size();
  for (size_t a = 0; a < m; ++a)
    for (size_t b = a + 1; b < m; ++b)
      for (size_t c = b + 1; c < m; ++c) {
        const TFitPoint& pa = pts[static_cast<size_t>(cand[a])];
        const TFitPoint& pb = pts[static_cast<size_t>(cand[b])];
        const TFitPoint& pc = pts[static_cast<size_t>(cand[c])];
        const double cross = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        if (cross * cross <= 1e-8) continue;
        const TPlaneMap exact = LeastSquares(pts, {cand[a], cand[b], cand[c]});
        std::vector<int> set = AgreeingWith(exact, pts, 2.5 * kTexAgree);
        for (int pass = 0; pass < 2 && set.size() >= 3; ++pass)
          set = AgreeingWith(LeastSquares(pts, set), pts, kTexAgree);
        if (set.size() > best.size()) {
          best = std::move(set);
          ambiguous = false;
        } else if (set.size() == best.size() && set != best) {
          ambiguous = true;
        }
      }
  return best;
}

// The mapping in world terms: the plane's coordinates are (P − origin) · e1 and · e2.
TTexMapping WorldMapping(const TPlaneMap& m, const TVector& origin, const TVector& e1,
                         const TVector& e2) {
  TTexMapping out;
  out.O = Add(origin, Add(Scale(e1, m.cx), Scale(e2, m.cy)));
  out.u0 = m.u0;
  out.v0 = m.v0;
  out.Gu = Add(Scale(e1, m.au), Scale(e2, m.bu));
  out.Gv = Add(Scale(e1, m.av), Scale(e2, m.bv));
  return out;
}

// Two unit axes of the surface's plane: from its normal, or, when that is not a usable
// direction, across its first two corners apart (the plane then being unknown, the fit sees the
// corners along that line).
void PlaneAxes(const TJKSurface* s, TVector& e1, TVector& e2) {
  TVector n = s->normal;
  if (Finite(n) && Normalize(n) && LengthSq(n) > 0.5) {
    // The world axis least along the normal, made perpendicular to it.
    const TVector a = std::fabs(n.x) <= std::fabs(n.y) && std::fabs(n.x) <= std::fabs(n.z)
                          ? TVector{1, 0, 0}
                      : std::fabs(n.y) <= std::fabs(n.z) ? TVector{0, 1, 0}
                                                         : TVector{0, 0, 1};
    e1 = CrossProduct(n, a);
    Normalize(e1);
    e2 = CrossProduct(n, e1);
    return;
  }
  e1 = TVector{1, 0, 0};
  e2 = TVector{};
  const int count = s->VertexCount();
  for (int k = 1; k < count; ++k) {
    TVector d = Sub(Corner(s, k), Corner(s, 0));
    if (LengthSq(d) > 1e-8 && Normalize(d)) {
      e1 = d;
      return;
    }
  }
}

} // namespace

void MapTexPoint(const TTexMapping& m, const TVector& p, float& u, float& v) {
  const TVector d = Sub(p, m.O);
  u = Round3(static_cast<float>(m.u0 + DotProduct(m.Gu, d)));
  v = Round3(static_cast<float>(m.v0 + DotProduct(m.Gv, d)));
}

TTexFit FitTexMapping(const TJKSurface* s) {
  TTexFit fit;
  const int n = s->VertexCount();
  if (n == 0) return fit;
  TVector e1, e2;
  PlaneAxes(s, e1, e2);
  const TVector origin = Corner(s, 0);
  std::vector<TFitPoint> pts;
  for (int k = 0; k < n; ++k) {
    const TVector p = Corner(s, k);
    const TTXVertex* t = s->TXVertices->GetItem(k);
    if (!Finite(p) || !std::isfinite(t->u) || !std::isfinite(t->v)) return fit;
    const TVector d = Sub(p, origin);
    pts.push_back({DotProduct(d, e1), DotProduct(d, e2), t->u, t->v});
  }
  fit.Found = true;
  std::vector<int> all(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    all[static_cast<size_t>(k)] = k;
  TPlaneMap m = LeastSquares(pts, all);
  std::vector<int> agreeing = AgreeingWith(m, pts, kTexAgree);
  if (static_cast<int>(agreeing.size()) == n) {
    fit.Decisive = true;
  } else {
    bool ambiguous = false;
    std::vector<int> best = Consensus(pts, ambiguous);
    int rank = 0;
    const TPlaneMap refit = best.size() >= 3 ? LeastSquares(pts, best, &rank) : TPlaneMap{};
    if (!ambiguous && rank == 2 && 2 * best.size() > static_cast<size_t>(n)) {
      fit.Decisive = true;
      m = refit;
      agreeing = std::move(best);
    }
  }
  fit.Map = WorldMapping(m, origin, e1, e2);
  fit.Agrees.assign(static_cast<size_t>(n), false);
  for (int k : agreeing)
    fit.Agrees[static_cast<size_t>(k)] = true;
  return fit;
}

bool GetVertexTriple(const TJKSurface* s, int i, int& j, int& k) {
  const int n = s->VertexCount();
  if (n <= 2 || i < 0 || i >= n) return false;
  const TVector pi = Corner(s, i);
  // Both searches go once round the polygon at most.
  int jj = -1;
  for (int step = 1, c = NextIdx(i, n); step < n; ++step, c = NextIdx(c, n)) {
    if (LengthSq(Sub(Corner(s, c), pi)) > 1e-8) {
      jj = c;
      break;
    }
  }
  if (jj < 0) return false;
  const TVector pj = Corner(s, jj);
  const TVector eij = Sub(pi, pj);
  for (int step = 1, c = NextIdx(jj, n); step < n; ++step, c = NextIdx(c, n)) {
    if (LengthSq(CrossProduct(eij, Sub(Corner(s, c), pj))) > 1e-8) {
      j = jj;
      k = c;
      return true;
    }
  }
  return false;
}

bool IsTextureMirrored(const TJKSurface* s) {
  int j = 0, k = 0;
  if (!GetVertexTriple(s, 0, j, k)) return false;
  const TTXVertex* t0 = s->TXVertices->GetItem(0);
  const TTXVertex* tj = s->TXVertices->GetItem(j);
  const TTXVertex* tk = s->TXVertices->GetItem(k);
  return (double(tk->u) - tj->u) * (double(t0->v) - tj->v) <
         (double(t0->u) - tj->u) * (double(tk->v) - tj->v);
}

void UpdateMirrorFlag(TJKSurface* s) {
  if (IsTextureMirrored(s))
    s->SurfFlags = SetFlags(s->SurfFlags, kSurfTexMirrored);
  else
    s->SurfFlags = ClearFlags(s->SurfFlags, kSurfTexMirrored);
}

void CalcEdgeTexAxes(const TJKSurface* s, int i, TVector& U, TVector& V) {
  U = TVector{};
  V = TVector{};
  const int n = s->VertexCount();
  if (i < 0 || i >= n) return;
  U = Sub(Corner(s, s->NextVx(i)), Corner(s, i));
  Normalize(U);
  V = CrossProduct(U, s->normal);
}

void CalcTexAxesAt(const TJKSurface* s, int i, TVector& U, TVector& V) {
  U = TVector{};
  V = TVector{};
  int j = 0, k = 0;
  if (!GetVertexTriple(s, i, j, k)) return;
  const TVector pj = Corner(s, j);
  const TVector e1 = Sub(Corner(s, i), pj);
  const TVector e2 = Sub(Corner(s, k), pj);
  const TTXVertex* ti = s->TXVertices->GetItem(i);
  const TTXVertex* tj = s->TXVertices->GetItem(j);
  const TTXVertex* tk = s->TXVertices->GetItem(k);
  const double du1 = double(ti->u) - tj->u;
  const double dv1 = double(ti->v) - tj->v;
  const double du2 = double(tk->u) - tj->u;
  const double dv2 = double(tk->v) - tj->v;
  U = Sub(Scale(e1, dv2), Scale(e2, dv1));
  if (du2 * dv1 > du1 * dv2) U = Scale(U, -1.0);
  if (!Normalize(U)) {
    U = e1;
    Normalize(U);
  }
  V = CrossProduct(s->normal, U);
}

void CalcTexAxes(const TJKSurface* s, int i, TVector& U, TVector& V) {
  CalcTexAxesAt(s, i, U, V);
}

void CalcTexAxes0(const TJKSurface* s, TVector& U, TVector& V) {
  CalcTexAxesAt(s, 0, U, V);
}

void CalcUVs(TJKSurface* s, const TVector& U, const TVector& V, const TVector& O, double ua,
             double va) {
  const double ppu = GetLevelPPU();
  const TVector W = (s->SurfFlags & kSurfTexMirrored) ? Scale(V, -1.0) : V;
  const int n = s->VertexCount();
  for (int k = 0; k < n; ++k) {
    const TVector d = Sub(Corner(s, k), O);
    TTXVertex* t = s->TXVertices->GetItem(k);
    t->u = Round3(static_cast<float>(ppu * DotProduct(d, U) * s->UScale + ua));
    t->v = Round3(static_cast<float>(va + ppu * DotProduct(d, W) * s->VScale));
  }
}

void CalcUVsAt(TJKSurface* s, int i, const TVector& U, const TVector& V) {
  if (i < 0 || i >= s->VertexCount()) return;
  const TTXVertex* t = s->TXVertices->GetItem(i);
  CalcUVs(s, U, V, Corner(s, i), t->u, t->v);
}

void StraightenTexture(TJKSurface* s, int i) {
  if (i < 0 || i >= s->VertexCount()) return;
  // The coordinates start from an unmirrored texture, so the result depends on the geometry
  // alone: a mirror flag copied from another surface or left by an earlier straightening
  // changes nothing.
  s->SurfFlags = ClearFlags(s->SurfFlags, kSurfTexMirrored);
  TVector U, V;
  CalcEdgeTexAxes(s, i, U, V);
  CalcUVsAt(s, i, U, V);
  // The edge axes have the opposite orientation of the axes a recalculation recovers; the
  // mirror flag records it, so the next RecalcAll keeps these coordinates.
  UpdateMirrorFlag(s);
}

TTexFrame SaveTexFrame(const TJKSurface* s, int i) {
  TTexFrame f;
  if (i < 0 || i >= s->VertexCount()) return f;
  const TTexFit fit = FitTexMapping(s);
  if (!fit.Found) return f;
  // The same mapping, expressed from corner i.
  f.Map = fit.Map;
  const TVector at = Corner(s, i);
  const TVector d = Sub(at, fit.Map.O);
  f.Map.O = at;
  f.Map.u0 = fit.Map.u0 + DotProduct(fit.Map.Gu, d);
  f.Map.v0 = fit.Map.v0 + DotProduct(fit.Map.Gv, d);
  for (int k = 0; k < s->VertexCount(); ++k) {
    const TTXVertex* t = s->TXVertices->GetItem(k);
    f.Corners.push_back({Corner(s, k), t->u, t->v});
  }
  f.UScale = s->UScale;
  f.VScale = s->VScale;
  f.Mapped = true;
  return f;
}

void RestoreTexFrame(TJKSurface* s, const TTexFrame& frame) {
  if (!frame.Mapped) return;
  for (int k = 0; k < s->VertexCount(); ++k) {
    const TVector p = Corner(s, k);
    TTXVertex* t = s->TXVertices->GetItem(k);
    const auto kept = std::find_if(frame.Corners.begin(), frame.Corners.end(), [&](const auto& c) {
      return c.P.x == p.x && c.P.y == p.y && c.P.z == p.z;
    });
    float u = 0, v = 0;
    MapTexPoint(frame.Map, p, u, v);
    if (kept != frame.Corners.end()) {
      t->u = kept->u;
      t->v = kept->v;
    } else if (!(std::fabs(double(u) - t->u) <= kTexAgree &&
                 std::fabs(double(v) - t->v) <= kTexAgree)) {
      // A corner whose coordinates the mapping gives keeps them as they are.
      t->u = u;
      t->v = v;
    }
  }
}

void TTexKeeper::Keep(const TJKSurface* s) {
  if (frames_.count(s) == 0) frames_.emplace(s, SaveTexFrame(s, 0));
}

void TTexKeeper::Keep(const TJKSector* sector) {
  for (const TJKSurface* s : sector->surfaces)
    Keep(s);
}

namespace {

// now / before, or 1 when there is no such ratio.
double Ratio(float now, float before) {
  const double r = static_cast<double>(now) / before;
  return before != 0 && std::isfinite(r) ? r : 1.0;
}

} // namespace

void TTexKeeper::Recalc(TJKSurface* s, bool whole) const {
  const auto it = frames_.find(s);
  if (it == frames_.end() || !it->second.Mapped) {
    s->RecalcAll();
    return;
  }
  s->ReCalc();
  const TTexFrame& f = it->second;
  if (!whole || f.Corners.size() != static_cast<size_t>(s->VertexCount())) {
    RestoreTexFrame(s, f);
    return;
  }
  for (int k = 0; k < s->VertexCount(); ++k) {
    TTXVertex* t = s->TXVertices->GetItem(k);
    t->u = f.Corners[static_cast<size_t>(k)].u;
    t->v = f.Corners[static_cast<size_t>(k)].v;
  }
  const double ru = lengthFactor_ * Ratio(s->UScale, f.UScale);
  const double rv = lengthFactor_ * Ratio(s->VScale, f.VScale);
  ScaleTextureAt0(s, ru, rv);
}

void ScaleTextureAt0(TJKSurface* s, double ru, double rv) {
  // A factor this near 1 is the rounding of the scales, which are singles: no change.
  const bool keepU = std::fabs(ru - 1) < 1e-6, keepV = std::fabs(rv - 1) < 1e-6;
  if (s->VertexCount() == 0 || (keepU && keepV)) return;
  const TTXVertex* t0 = s->TXVertices->GetItem(0);
  const float u0 = t0->u, v0 = t0->v;
  for (int k = 1; k < s->VertexCount(); ++k) {
    TTXVertex* t = s->TXVertices->GetItem(k);
    if (!keepU && t->u != u0) t->u = Round3(static_cast<float>(u0 + ru * (double(t->u) - u0)));
    if (!keepV && t->v != v0) t->v = Round3(static_cast<float>(v0 + rv * (double(t->v) - v0)));
  }
}

void FollowTextureValues(TJKSurface* s, float oldUScale, float oldVScale, bool oldMirrored) {
  const bool mirrored = (s->SurfFlags & kSurfTexMirrored) != 0;
  if (s->UScale == oldUScale && s->VScale == oldVScale && mirrored == oldMirrored) return;
  const double ru = static_cast<double>(s->UScale) / oldUScale;
  const double rv = static_cast<double>(s->VScale) / oldVScale;
  if (oldUScale == 0 || oldVScale == 0 || !std::isfinite(ru) || !std::isfinite(rv)) {
    SquareTexture(s);
    return;
  }
  ScaleTextureAt0(s, ru, mirrored != oldMirrored ? -rv : rv);
}

void SquareTexture(TJKSurface* s) {
  s->ReCalc();
  TVector U, V;
  CalcTexAxes0(s, U, V);
  CalcUVsAt(s, 0, U, V);
}

int FindVertexAt(const TVector& p, const TJKSurface* s) {
  const int n = s->VertexCount();
  for (int i = 0; i < n; ++i) {
    const TVertex* v = s->Vertices->GetItem(i);
    if (IsClose(v->x, p.x) && IsClose(v->y, p.y) && IsClose(v->z, p.z)) return i;
  }
  return -1;
}

bool FindSharedVertex(const TJKSurface* a, const TJKSurface* b, int& ia, int& ib) {
  const int n = a->VertexCount();
  for (int i = 0; i < n; ++i) {
    const int k = FindVertexAt(Corner(a, i), b);
    if (k >= 0) {
      ia = i;
      ib = k;
      return true;
    }
  }
  return false;
}

void StitchTexture(const TJKSurface* a, TJKSurface* b) {
  if (b->VertexCount() == 0) return;
  TVector U, V;
  int ia = 0, ib = 0;
  const bool shared = FindSharedVertex(a, b, ia, ib);
  if (shared) {
    CalcTexAxes(a, ia, U, V);
  } else {
    CalcTexAxes0(a, U, V);
    ib = 0;
  }

  TVector h = CrossProduct(a->normal, b->normal);
  if (Normalize(h)) {
    const TVector ha = CrossProduct(a->normal, h);
    const TVector hb = CrossProduct(b->normal, h);
    auto fold = [&](const TVector& x) {
      return Add(Scale(hb, DotProduct(x, ha)), Scale(h, DotProduct(x, h)));
    };
    U = fold(U);
    V = fold(V);
  }

  // Recorded before b changes, so that undo brings back b's coordinates at the shared corner too.
  hooks::SaveUndoForSector(b->sector, 2, 12);

  if (shared) {
    const TTXVertex* ta = a->TXVertices->GetItem(ia);
    TTXVertex* tb = b->TXVertices->GetItem(ib);
    tb->u = ta->u;
    tb->v = ta->v;
  }
  b->UScale = a->UScale;
  b->VScale = a->VScale;
  b->SurfFlags = (b->SurfFlags & ~kSurfTexMirrored) | (a->SurfFlags & kSurfTexMirrored);
  CalcUVsAt(b, ib, U, V);
}

// The level model's recalculations, defined here with the mapping they use.

void TJKSurface::NewRecalcAll() {
  ReCalc();
  StraightenTexture(this, 0);
  CheckIfFloor();
}

void TJKSurface::RecalcAll() {
  ReCalc();
  // The corners whose coordinates the others' mapping does not give are the ones that moved; the
  // others keep theirs exactly. When the corners settle nothing (a quadrilateral of which one
  // corner moved could be any of the four) every corner keeps its coordinates.
  const TTexFit fit = FitTexMapping(this);
  if (!fit.Decisive) return;
  for (int k = 0; k < VertexCount(); ++k) {
    if (fit.Agrees[static_cast<size_t>(k)]) continue;
    TTXVertex* t = TXVertices->GetItem(k);
    MapTexPoint(fit.Map, Corner(this, k), t->u, t->v);
  }
}

} // namespace mox
