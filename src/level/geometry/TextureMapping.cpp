#include "level/geometry/TextureMapping.h"

#include "level/model/LevelHooks.h"
#include "level/base/MathUtils.h"
#include "level/model/Sector.h"
#include "level/resources/Settings.h"
#include "level/model/Surface.h"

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

} // namespace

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
  int j = 0, k = 0;
  if (i < 0 || i >= s->VertexCount() || !GetVertexTriple(s, 0, j, k)) return f;
  CalcTexAxes0(s, f.U, f.V);
  f.O = Corner(s, i);
  const TTXVertex* t = s->TXVertices->GetItem(i);
  f.u = t->u;
  f.v = t->v;
  return f;
}

void RestoreTexFrame(TJKSurface* s, const TTexFrame& frame) {
  CalcUVs(s, frame.U, frame.V, frame.O, frame.u, frame.v);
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
  TVector U, V;
  CalcTexAxes0(this, U, V);
  CalcUVsAt(this, 0, U, V);
}

} // namespace mox
