#include "editor/ops/Cleave.h"

#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/GeometryTrial.h"
#include "editor/ops/ThingSectors.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace mox {

namespace {

TVector Minus(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

bool AtPosition(const TVertex* v, const TVector& p) {
  return IsCloseVector(v->AsVector(), p);
}

// The corner of the surface at i, read cyclically.
TJKVertex* Corner(const TJKSurface* s, int i) {
  const int n = s->VertexCount();
  return s->GetVertex(((i % n) + n) % n);
}

// Whether corners j and j + 1 (cyclic) of u are the vertices a and b, either way round.
bool HasEdge(const TJKSurface* u, int j, const TVertex* a, const TVertex* b) {
  const TVertex* p = u->GetVertex(j);
  const TVertex* q = u->GetVertex(u->NextVx(j));
  return (p == a && q == b) || (p == b && q == a);
}

// The point where the segment from a to b (on opposite sides) crosses the plane, as a vertex of
// the sector (one already there within 1e-4, or a new one with mark 0).
TJKVertex* CutPoint(TJKSector* S, const TVertex* a, const TVertex* b, const TVector& N, double D) {
  TVector X;
  if (!LinePlaneIntersect(N, D, a->AsVector(), b->AsVector(), X)) return nullptr;
  return S->AddVertex(X.x, X.y, X.z);
}

// One corner of a rebuilt surface and the texture vertex it keeps (none for a new corner).
struct TCorner {
  TJKVertex* v;
  const TTXVertex* tx;
};

void SetCorners(TJKSurface* s, const std::vector<TCorner>& corners) {
  std::vector<std::unique_ptr<TTXVertex>> keep;
  for (const TCorner& c : corners)
    keep.push_back(c.tx ? std::make_unique<TTXVertex>(*c.tx) : nullptr);
  while (s->VertexCount() > 0)
    s->DeleteVertex(s->VertexCount() - 1);
  for (size_t i = 0; i < corners.size(); ++i) {
    s->AddVertex(corners[i].v);
    if (keep[i]) s->TXVertices->GetItem(static_cast<int>(i))->Assign(*keep[i]);
  }
}

// Removes corners whose neighbours and themselves lie on the plane where the outline doubles
// back along the cut line (sign −1: the part behind the plane, 1: the part in front).
void RemoveDoubledBack(TJKSurface* s, const TVector& E, int sign) {
  for (int i = s->VertexCount() - 1; i >= 0 && s->VertexCount() > 3; --i) {
    if (i >= s->VertexCount()) continue;
    const TJKVertex* prev = Corner(s, i - 1);
    const TJKVertex* own = Corner(s, i);
    const TJKVertex* next = Corner(s, i + 1);
    if (prev->mark != 0 || own->mark != 0 || next->mark != 0) continue;
    const double ahead = DotProduct(Minus(next->AsVector(), own->AsVector()), E);
    const double behind = DotProduct(Minus(own->AsVector(), prev->AsVector()), E);
    if (ahead * sign > 0 || behind * sign > 0) s->DeleteVertex(i);
  }
}

int FirstMark(const TJKSurface* s) {
  for (int i = 0; i < s->VertexCount(); ++i)
    if (s->GetVertex(i)->mark != 0) return s->GetVertex(i)->mark;
  return 0;
}

void RenumberAndNotify(TJKSector* S) {
  S->Renumber();
  hooks::SectorChanged(S);
}

// ---- the corner limit ----
// A cut adds corners: each part of a cut surface has its corners on its side and on the plane
// plus one cut point per crossing edge, every other surface with a cut edge takes the cut point
// into that edge, and a sector's cap has a corner for each point of the sector on the plane.
// These counts are worked out before anything changes, so a cut that would make a surface the
// game cannot load is refused with the level untouched.

constexpr const char* kTooManyCorners = "Can't cleave - resulting surface is >24 vertices";

// The side of a position as ClassifyVertices marks it: 0 on the plane, −1 behind, 1 in front.
int SideOf(const TVector& v, const TVector& N, const TVector& P) {
  const double d = DotProduct(N, Minus(v, P));
  return std::fabs(d) < 1e-4 ? 0 : d < 0 ? -1 : 1;
}

bool Crosses(int sideA, int sideB) {
  return sideA != 0 && sideA == -sideB;
}

// An edge by the positions of its ends.
struct TEdgeAt {
  TVector a, b;
};

bool IsEdgeAt(const TEdgeAt& e, const TVector& p, const TVector& q) {
  return (IsCloseVector(p, e.a) && IsCloseVector(q, e.b)) ||
         (IsCloseVector(p, e.b) && IsCloseVector(q, e.a));
}

// How many edges of u lie at one of the edges.
int EdgesAt(const TJKSurface* u, const std::vector<TEdgeAt>& edges) {
  int found = 0;
  for (int j = 0; j < u->VertexCount(); ++j) {
    const TVector p = u->GetVertex(j)->AsVector();
    const TVector q = u->GetVertex(u->NextVx(j))->AsVector();
    for (const TEdgeAt& e : edges)
      if (IsEdgeAt(e, p, q)) {
        ++found;
        break;
      }
  }
  return found;
}

// Whether a surface of `corners` corners plus `added` more stays within the limit.
bool Fits(int corners, int added = 0) {
  return corners + added <= kMaxSurfaceVertices;
}

// Whether the surfaces other than `skip` of the sectors, and of the sectors joined to them, keep
// within the limit when a point goes into each of their edges at `edges`.
bool InsertionsFit(const std::vector<const TJKSector*>& sectors, const std::vector<TEdgeAt>& edges,
                   const std::vector<const TJKSurface*>& skip) {
  if (edges.empty()) return true;
  std::vector<const TJKSector*> reached = sectors;
  for (const TJKSector* S : sectors)
    for (const TJKSurface* f : S->surfaces)
      if (f->Adjoin &&
          std::find(reached.begin(), reached.end(), f->Adjoin->sector) == reached.end())
        reached.push_back(f->Adjoin->sector);
  for (const TJKSector* S : reached)
    for (const TJKSurface* u : S->surfaces)
      if (std::find(skip.begin(), skip.end(), u) == skip.end() &&
          !Fits(u->VertexCount(), EdgesAt(u, edges)))
        return false;
  return true;
}

// Whether cutting every surface of `cut` with the plane keeps within the limit: both parts of
// each, and the surfaces that take the cut points.
bool CutFits(const std::vector<const TJKSurface*>& cut, const TVector& N, const TVector& P) {
  std::vector<TEdgeAt> edges;
  std::vector<const TJKSector*> sectors;
  for (const TJKSurface* s : cut) {
    const int n = s->VertexCount();
    int front = 0, back = 0, crossings = 0;
    for (int i = 0; i < n; ++i) {
      const TVector a = s->GetVertex(i)->AsVector();
      const TVector b = s->GetVertex(NextIdx(i, n))->AsVector();
      const int side = SideOf(a, N, P);
      front += side >= 0;
      back += side <= 0;
      if (Crosses(side, SideOf(b, N, P))) {
        ++crossings;
        edges.push_back({a, b});
      }
    }
    if (!Fits(front, crossings) || !Fits(back, crossings)) return false;
    if (std::find(sectors.begin(), sectors.end(), s->sector) == sectors.end())
      sectors.push_back(s->sector);
  }
  return InsertionsFit(sectors, edges, cut);
}

// Whether the surface has corners on both sides of the plane.
bool IsCut(const TJKSurface* s, const TVector& N, const TVector& P) {
  bool behind = false, front = false;
  for (int i = 0; i < s->VertexCount(); ++i) {
    const int side = SideOf(s->GetVertex(i)->AsVector(), N, P);
    behind |= side < 0;
    front |= side > 0;
  }
  return behind && front;
}

// The surfaces a cut of s splits: s and its partner when both cross the plane.
std::vector<const TJKSurface*> SurfaceCut(const TJKSurface* s, const TVector& N, const TVector& P) {
  std::vector<const TJKSurface*> cut;
  if (!IsCut(s, N, P)) return cut;
  cut.push_back(s);
  if (s->Adjoin && IsCut(s->Adjoin, N, P)) cut.push_back(s->Adjoin);
  return cut;
}

// Reports the refusal when the cut does not fit.
bool ReportIfTooMany(bool fits) {
  if (!fits) PanMessage(mkError, kTooManyCorners);
  return fits;
}

// The corners the cap of a sector cut by the plane has: its vertices on the plane and the cut
// points of its crossing edges, each place once.
int CapCorners(const TJKSector* S, const TVector& N, const TVector& P) {
  std::vector<TVector> points;
  const auto add = [&points](const TVector& p) {
    for (const TVector& q : points)
      if (IsCloseVector(p, q)) return;
    points.push_back(p);
  };
  for (const TJKVertex* v : S->vertices)
    if (SideOf(v->AsVector(), N, P) == 0) add(v->AsVector());
  for (const TJKSurface* s : S->surfaces)
    for (int i = 0; i < s->VertexCount(); ++i) {
      const TVector a = s->GetVertex(i)->AsVector();
      const TVector b = s->GetVertex(s->NextVx(i))->AsVector();
      TVector X;
      if (Crosses(SideOf(a, N, P), SideOf(b, N, P)) &&
          LinePlaneIntersect(N, DotProduct(N, P), a, b, X))
        add(X);
    }
  return static_cast<int>(points.size());
}

// Whether cleaving the sector keeps within the limit: its surfaces and their partners that the
// plane crosses, the surfaces that take their cut points, and the cap.
bool SectorCutFits(const TJKSector* S, const TVector& N, const TVector& P) {
  std::vector<const TJKSurface*> cut;
  for (const TJKSurface* s : S->surfaces)
    for (const TJKSurface* c : SurfaceCut(s, N, P))
      cut.push_back(c);
  return CutFits(cut, N, P) && Fits(CapCorners(S, N, P));
}

// ---- the result ----
// A cut reaches the sectors adjoined to the cut one (its partners are split, its cut edges'
// partners take the cut points) and those adjoined to them (the partners' cut edges).
constexpr int kCutReach = 2;

// Whether the files can hold what the cut leaves: tried on a copy of the sectors within `reach`
// adjoins of S (cut(trial) runs it there), refused with an Error otherwise.
bool CutKeepsWritable(TJKSector* S, int reach, const std::function<void(TGeometryTrial&)>& cut) {
  if (TGeometryTrial::Running()) return true;
  TGeometryTrial trial(*S->level, {S}, reach);
  return TrialKeepsWritable(
      trial, [&] { cut(trial); }, "cleave");
}

void InsertEdgePointImpl(TJKSurface* s, const TVector& a, const TVector& b, const TVector& X);
TJKSurface* SplitSurfaceImpl(TJKSurface* s, const TVector& N, const TVector& P);
void SplitAdjoinedPartnerImpl(TJKSurface* s, const TVector& N, TJKSurface* t, const TVector& P);

} // namespace

void ClassifyVertices(const TVertices& list, const TVector& N, const TVector& P) {
  for (int i = 0; i < list.Count(); ++i) {
    TVertex* v = list.GetItem(i);
    const double d = DotProduct(N, Minus(v->AsVector(), P));
    v->mark = std::fabs(d) < 1e-4 ? 0 : d < 0 ? -1 : 1;
  }
}

void InsertEdgePoint(TJKSurface* s, const TVector& a, const TVector& b, const TVector& X) {
  if (!s) return;
  const std::vector<TEdgeAt> edge = {{a, b}};
  for (const TJKSurface* u : s->sector->surfaces)
    if (!ReportIfTooMany(Fits(u->VertexCount(), EdgesAt(u, edge)))) return;
  InsertEdgePointImpl(s, a, b, X);
}

namespace {

void InsertEdgePointImpl(TJKSurface* s, const TVector& a, const TVector& b, const TVector& X) {
  if (!s) return;
  TJKSector* S = s->sector;
  hooks::SaveUndoForSector(S, ucChanged, uwAll);
  for (TJKSurface* u : S->surfaces) {
    const TTexFrame frame = SaveTexFrame(u, 0);
    bool changed = false;
    for (int i = u->VertexCount() - 1; i >= 0; --i) {
      const TVertex* p = u->GetVertex(i);
      const TVertex* q = u->GetVertex(u->NextVx(i));
      if ((AtPosition(p, a) && AtPosition(q, b)) || (AtPosition(p, b) && AtPosition(q, a))) {
        u->InsertVertex(u->NextVx(i), S->AddVertex(X.x, X.y, X.z));
        changed = true;
      }
    }
    if (changed) RestoreTexFrame(u, frame);
  }
  RenumberAndNotify(S);
}

TJKSurface* SplitSurfaceImpl(TJKSurface* s, const TVector& N, const TVector& P) {
  TJKSector* S = s->sector;
  const TTexFrame frame = SaveTexFrame(s, 0);
  const double D = DotProduct(N, P);
  const int n = s->VertexCount();
  bool behind = false, front = false;
  for (int i = 0; i < n; ++i) {
    behind |= s->GetVertex(i)->mark == -1;
    front |= s->GetVertex(i)->mark == 1;
  }
  if (!behind || !front) return nullptr;

  std::vector<TCorner> old;
  for (int i = 0; i < n; ++i)
    old.push_back({s->GetVertex(i), s->TXVertices->GetItem(i)});
  std::vector<TJKVertex*> cut(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    const TJKVertex* a = old[static_cast<size_t>(i)].v;
    const TJKVertex* b = old[static_cast<size_t>(NextIdx(i, n))].v;
    if (a->mark != 0 && a->mark == -b->mark) cut[static_cast<size_t>(i)] = CutPoint(S, a, b, N, D);
  }
  // The part in front (corners 1 and 0 with the cut points) and the part behind (−1 and 0).
  std::vector<TCorner> frontPart, backPart;
  for (int i = 0; i < n; ++i) {
    const TCorner& c = old[static_cast<size_t>(i)];
    TJKVertex* x = cut[static_cast<size_t>(i)];
    if (c.v->mark >= 0) frontPart.push_back(c);
    if (c.v->mark <= 0) backPart.push_back(c);
    if (x) {
      frontPart.push_back({x, nullptr});
      backPart.push_back({x, nullptr});
    }
  }
  auto made = S->NewSurface();
  made->Assign(*s);
  TJKSurface* t = S->surfaces.Add(std::move(made));
  SetCorners(t, frontPart);
  t->NewRecalcAll();
  SetCorners(s, backPart);
  s->RecalcAll();

  const TVector E = CrossProduct(s->normal, N);
  RemoveDoubledBack(s, E, -1);
  RemoveDoubledBack(t, E, 1);

  // The other surfaces with a cut edge, and their partners in the neighbouring sectors, take the
  // cut point too, so no corner of one surface lies on an edge of another.
  for (int i = 0; i < n; ++i) {
    TJKVertex* x = cut[static_cast<size_t>(i)];
    if (!x) continue;
    const TJKVertex* a = old[static_cast<size_t>(i)].v;
    const TJKVertex* b = old[static_cast<size_t>(NextIdx(i, n))].v;
    for (TJKSurface* u : S->surfaces) {
      if (u == s) continue;
      const TTexFrame uframe = SaveTexFrame(u, 0);
      bool changed = false;
      for (int j = u->VertexCount() - 1; j >= 0; --j) {
        if (!HasEdge(u, j, a, b)) continue;
        u->InsertVertex(j + 1, x);
        InsertEdgePointImpl(u->Adjoin, a->AsVector(), b->AsVector(), x->AsVector());
        changed = true;
      }
      if (changed) RestoreTexFrame(u, uframe);
    }
  }
  S->Renumber();
  // The frame holds s's texture under s's mirror flag; t's own flag came from its straightening,
  // and with it the frame would mirror t's half of the texture.
  t->SurfFlags = (t->SurfFlags & ~kSurfTexMirrored) | (s->SurfFlags & kSurfTexMirrored);
  RestoreTexFrame(s, frame);
  RestoreTexFrame(t, frame);
  return t;
}

void SplitAdjoinedPartnerImpl(TJKSurface* s, const TVector& N, TJKSurface* t, const TVector& P) {
  if (!t || !s->Adjoin) return;
  TJKSurface* a = s->Adjoin;
  TJKSector* A = a->sector;
  hooks::SaveUndoForSector(A, ucChanged, uwAll);
  a->Adjoin = nullptr;
  s->Adjoin = nullptr;
  ClassifyVertices(A->vertices, N, P);
  TJKSurface* a2 = SplitSurfaceImpl(a, N, P);
  for (TJKSurface* x : {s, t})
    for (TJKSurface* y : {a, a2})
      if (y && !x->Adjoin && !y->Adjoin && SurfacesMatch(x, y)) LinkAdjoin(x, y);
  // A half that found no partner is a wall again.
  for (TJKSurface* x : {s, t, a, a2})
    if (x && !x->Adjoin) SetUnadjoinedDefaults(x);
  hooks::SectorChanged(A);
}

} // namespace

TJKSurface* SplitSurface(TJKSurface* s, const TVector& N, const TVector& P) {
  if (IsCut(s, N, P) && !ReportIfTooMany(CutFits({s}, N, P))) return nullptr;
  return SplitSurfaceImpl(s, N, P);
}

void SplitAdjoinedPartner(TJKSurface* s, const TVector& N, TJKSurface* t, const TVector& P) {
  if (!t || !s->Adjoin) return;
  if (IsCut(s->Adjoin, N, P) && !ReportIfTooMany(CutFits({s->Adjoin}, N, P))) return;
  SplitAdjoinedPartnerImpl(s, N, t, P);
}

bool CleaveSurface(TJKSurface* s, const TVector& N, const TVector& P) {
  if (!ReportIfTooMany(CutFits(SurfaceCut(s, N, P), N, P))) return false;
  TJKSector* S = s->sector;
  if (!CutKeepsWritable(S, kCutReach, [&](TGeometryTrial& t) { CleaveSurface(t.Copy(s), N, P); }))
    return false;
  ClassifyVertices(S->vertices, N, P);
  hooks::SaveUndoForSector(S, ucChanged, uwAll);
  TJKSurface* t = SplitSurfaceImpl(s, N, P);
  SplitAdjoinedPartnerImpl(s, N, t, P);
  hooks::SectorChanged(S);
  return t != nullptr;
}

void CleaveEdge(TJKSurface* s, int e, const TVector& N, const TVector& P) {
  TJKSector* S = s->sector;
  ClassifyVertices(S->vertices, N, P);
  TJKVertex* a = s->GetVertex(e);
  TJKVertex* b = s->GetVertex(s->NextVx(e));
  if (a->mark == 0 || a->mark != -b->mark) return;
  TVector X;
  if (!LinePlaneIntersect(N, DotProduct(N, P), a->AsVector(), b->AsVector(), X)) return;
  // The point goes into every surface of the sector with the edge, s included.
  int most = 0;
  for (const TJKSurface* u : S->surfaces) {
    int uses = 0;
    for (int j = 0; j < u->VertexCount(); ++j)
      uses += HasEdge(u, j, a, b);
    most = std::max(most, u->VertexCount() + uses);
  }
  if (!ReportIfTooMany(Fits(most)) ||
      !CutKeepsWritable(S, 0, [&](TGeometryTrial& t) { CleaveEdge(t.Copy(s), e, N, P); }))
    return;
  hooks::SaveUndoForSector(S, ucChanged, uwAll);
  // The textures stay where they are: the new corner takes each surface's coordinates there.
  TTexKeeper keeper;
  keeper.Keep(S);
  TJKVertex* v = S->AddVertex(X.x, X.y, X.z);
  s->InsertVertex(e + 1, v);
  for (TJKSurface* u : S->surfaces)
    for (int j = u->VertexCount() - 1; j >= 0; --j)
      if (HasEdge(u, j, a, b)) u->InsertVertex(j + 1, v);
  for (TJKSurface* u : S->surfaces)
    keeper.Recalc(u, false);
  hooks::SectorChanged(S);
}

void AddEdgeUnique(std::vector<TVertex*>& edges, TVertex* a, TVertex* b) {
  for (size_t i = 0; i + 1 < edges.size(); i += 2)
    if ((edges[i] == a && edges[i + 1] == b) || (edges[i] == b && edges[i + 1] == a)) return;
  edges.push_back(a);
  edges.push_back(b);
}

void CleaveSector(TJKSector* S, const TVector& N, const TVector& P) {
  ClassifyVertices(S->vertices, N, P);
  const auto has = [S](int mark) {
    return std::any_of(S->vertices.begin(), S->vertices.end(),
                       [mark](const TJKVertex* v) { return v->mark == mark; });
  };
  if (!has(-1) || !has(1) || !ReportIfTooMany(SectorCutFits(S, N, P)) ||
      !CutKeepsWritable(S, kCutReach, [&](TGeometryTrial& t) { CleaveSector(t.Copy(S), N, P); }))
    return;
  TJKLevel& level = *S->level;
  hooks::SaveUndoForSector(S, ucChanged, uwAll);
  // The neighbours get their flags back when undo deletes the new sector.
  for (TJKSurface* f : S->surfaces)
    if (f->Adjoin && f->Adjoin->sector != S)
      hooks::SaveUndoForSector(f->Adjoin->sector, ucChanged, uwValues);

  const int count = S->surfaces.Count();
  for (int k = 0; k < count; ++k) {
    TJKSurface* s = S->surfaces.GetItem(k);
    SplitAdjoinedPartnerImpl(s, N, SplitSurfaceImpl(s, N, P), P);
  }

  // The cap's outline: the edges in the plane of the surfaces that leave it, chained.
  std::vector<TVertex*> edges;
  for (const TJKSurface* f : S->surfaces) {
    if (FirstMark(f) == 0) continue;
    for (int i = 0; i < f->VertexCount(); ++i) {
      TJKVertex* a = f->GetVertex(i);
      TJKVertex* b = f->GetVertex(f->NextVx(i));
      if (a->mark == 0 && b->mark == 0) AddEdgeUnique(edges, a, b);
    }
  }
  std::vector<TVertex*> outline;
  if (!edges.empty()) {
    outline = {edges[0], edges[1]};
    edges.erase(edges.begin(), edges.begin() + 2);
    for (bool found = true; found;) {
      found = false;
      for (int i = static_cast<int>(edges.size()) / 2 - 1; i >= 0; --i) {
        const auto at = edges.begin() + 2 * i;
        TVertex* other = at[0] == outline.back()   ? at[1]
                         : at[1] == outline.back() ? at[0]
                                                   : nullptr;
        if (!other) continue;
        outline.push_back(other);
        edges.erase(at, at + 2);
        found = true;
        break;
      }
    }
    if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
  }
  // Without a closed outline in the plane (open or degenerate geometry) no sector is made.
  if (outline.size() < 3) {
    RenumberAndNotify(S);
    ReassignThingsOfSector(S);
    return;
  }

  std::unique_ptr<TJKSector> owned = level.NewSector();
  TJKSector* X = owned.get();
  X->num = level.sectors.Count();
  X->Assign(*S);
  level.sectors.Add(std::move(owned));
  hooks::SaveUndoForSector(X, ucCreated, uwAll);
  for (const TVertex* v : outline)
    NewVertexAt(X, v->x, v->y, v->z);
  for (int i = S->surfaces.Count() - 1; i >= 0; --i) {
    TJKSurface* f = S->surfaces.GetItem(i);
    const int m = FirstMark(f);
    if (m == -1 || (m == 0 && DotProduct(N, f->normal) < 0)) {
      f->sector = X;
      X->surfaces.Add(S->surfaces.Extract(i));
    }
  }
  for (int i = S->vertices.Count() - 1; i >= 0; --i)
    if (S->vertices.GetItem(i)->mark == -1) {
      TJKVertex* v = S->vertices.Extract(i);
      v->Sector = X;
      X->vertices.Add(v);
    }

  auto c1 = S->NewSurface();
  auto c2 = S->NewSurface();
  for (size_t i = 0; i < outline.size(); ++i) {
    c1->AddVertex(outline[i]);
    c2->AddVertex(outline[outline.size() - 1 - i]);
  }
  if (S->surfaces.Count() > 0) {
    c1->Assign(*S->surfaces.First());
    c2->Assign(*S->surfaces.First());
  }
  LinkAdjoin(c1.get(), c2.get());
  c1->NewRecalcAll();
  c2->NewRecalcAll();
  if (!(DotProduct(N, c1->normal) > 0)) std::swap(c1, c2);
  // c1 now faces into S (along N), c2 into X.
  S->surfaces.Add(std::move(c1));
  c2->sector = X;
  X->surfaces.Add(std::move(c2));

  // X's corners on the plane are still S's vertices: X takes its own copies of them.
  for (TJKSurface* f : X->surfaces)
    for (int i = 0; i < f->VertexCount(); ++i) {
      const TJKVertex* v = f->GetVertex(i);
      if (v->Sector != X) f->Vertices->SetItem(i, X->AddVertex(v->x, v->y, v->z));
    }

  RenumberAndNotify(S);
  X->Renumber();
  hooks::SectorAdded(X);
  ReassignThingsOfSector(S);
}

} // namespace mox
