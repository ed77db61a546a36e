/*
 * Builds new geometry from existing geometry: ExtrudeSurface grows a sector behind a surface,
 * SurfacesToSector moves selected surfaces into a sector of their own, and VerticesToSurface adds
 * a surface through selected vertices. Extrusion and surface building first replay themselves on a
 * TGeometryTrial copy and stop when TrialKeepsWritable refuses. The copy's own run skips that step
 * because TGeometryTrial::Running() is then true. Each operation records undo into the open record
 * before changing anything and ends with the sector notifications.
 */
#include "editor/ops/BuildExtrude.h"

#include "editor/ops/Delete.h"
#include "editor/ops/GeometryTrial.h"
#include "editor/ops/ThingSectors.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <cmath>
#include <vector>

namespace mox {

namespace {

// The sector every entry of the selection names, or none when they name several.
template <class Sel, class Get> TJKSector* CommonSector(TJKLevel& level, const Sel& sel, Get get) {
  // Stays −1 for an empty selection, which then gives none; with sectors 3, 3, 5 the third entry
  // differs and the result is none.
  int common = -1;
  for (int i = 0; i < sel.Count(); ++i) {
    const int sc = get(i);
    if (i > 0 && sc != common) return nullptr;
    common = sc;
  }
  return common >= 0 ? level.sectors.GetItem(common) : nullptr;
}

} // namespace

bool CanExtrude(const TJKSurface* s) {
  if (!s->Adjoin) return true;
  PanMessage(mkError, "Can't extrude an adjoined surface");
  return false;
}

bool ExtrudeSurface(TJKSurface* s, double d) {
  // !(d > 0) also refuses NaN, and isfinite refuses an infinite depth.
  if (!CanExtrude(s) || !(d > 0) || !std::isfinite(d)) return false;
  TJKSector* S = s->sector;
  TJKLevel& level = *S->level;
  // The same extrusion runs first on a copy of S; inside that trial Running() is true, so the
  // nested call builds directly.
  if (!TGeometryTrial::Running()) {
    TGeometryTrial trial(level, {S}, 0);
    if (!TrialKeepsWritable(
            trial, [&] { ExtrudeSurface(trial.Copy(s), d); }, "extrude"))
      return false;
  }
  const int n = s->VertexCount();
  const TVector N = s->normal;

  std::unique_ptr<TJKSector> owned = level.NewSector();
  TJKSector* X = owned.get();
  X->Assign(*S);
  // The position X will hold once it is added at the end of the sector list.
  X->num = level.sectors.Count();
  hooks::SaveUndoForSector(X, ucCreated, uwAll);
  // Only S's values are saved, because s keeps its corners and only gains the adjoin.
  hooks::SaveUndoForSector(S, ucChanged, uwValues);

  std::vector<TJKVertex*> B, T;
  auto base = X->NewSurface();
  base->Assign(*s);
  // Corners in reverse order make the base s's mirror, which LinkAdjoin needs to join them.
  for (int k = n - 1; k >= 0; --k) {
    const TJKVertex* v = s->GetVertex(k);
    B.push_back(NewVertexAt(X, v->x, v->y, v->z));
    base->AddVertex(B.back());
  }
  LinkAdjoin(s, X->surfaces.Add(std::move(base)));

  auto cap = X->NewSurface();
  cap->Assign(*s);
  for (int k = 0; k < n; ++k) {
    const TJKVertex* v = s->GetVertex(k);
    // Each cap corner is its base corner moved d against the normal; the cap keeps s's corner
    // order.
    T.push_back(NewVertexAt(X, v->x - N.x * d, v->y - N.y * d, v->z - N.z * d));
    cap->AddVertex(T.back());
  }
  TJKSurface* top = X->surfaces.Add(std::move(cap));
  top->NewRecalcAll();
  top->Planarize();

  // One side per edge of s, from its last edge to its first: B[i] and B[i − 1] are the ends of
  // the edge as the base has them, T[n − i] and T[n − i − 1] the cap's copies of them.
  const auto at = [n](const std::vector<TJKVertex*>& list, int i) {
    // Wraps any index into 0..n−1: with n = 4, i − 1 = −1 reads B[3] and n − i = 4 reads T[0].
    return list[static_cast<size_t>(((i % n) + n) % n)];
  };
  for (int i = 0; i < n; ++i) {
    auto side = X->NewSurface();
    side->Assign(*s);
    // For n = 4 and i = 0 the side is B[0], B[3], T[0], T[3]: s's corners 3 and 0 at the base,
    // then 0 and 3 at the cap.
    side->AddVertex(at(B, i));
    side->AddVertex(at(B, i - 1));
    side->AddVertex(at(T, n - i));
    side->AddVertex(at(T, n - i - 1));
    X->surfaces.Add(std::move(side));
  }

  level.sectors.Add(std::move(owned));
  level.RenumSecs();
  // The base and sides have not been recalculated since their corners were set.
  for (TJKSurface* f : X->surfaces)
    f->NewRecalcAll();
  X->Renumber();
  hooks::SectorAdded(X);
  hooks::SectorChanged(S);
  return true;
}

TJKSector* SurfacesToSector(TJKLevel& level, const TSFMultiSel& sel) {
  if (sel.Count() < 4) return nullptr;
  TJKSector* S = CommonSector(level, sel, [&](int i) {
    int sc, sf;
    sel.GetSCSF(i, sc, sf);
    return sc;
  });
  if (!S) return nullptr;
  // Selecting as many surfaces as S has empties it, so S is recorded as deleted for undo.
  const bool all = sel.Count() >= S->surfaces.Count();
  hooks::SaveUndoForSector(S, all ? ucDeleted : ucChanged, uwAll);
  // The neighbours get their flags back when undo deletes the new sector.
  for (TJKSurface* f : S->surfaces)
    if (f->Adjoin && f->Adjoin->sector != S)
      hooks::SaveUndoForSector(f->Adjoin->sector, ucChanged, uwValues);

  std::unique_ptr<TJKSector> owned = level.NewSector();
  TJKSector* X = owned.get();
  hooks::SaveUndoForSector(X, ucCreated, uwAll);
  std::vector<TJKSurface*> moved;
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf;
    sel.GetSCSF(i, sc, sf);
    moved.push_back(S->surfaces.GetItem(sf));
  }
  for (TJKSurface* f : S->surfaces)
    f->mark = 0;
  for (TJKVertex* v : S->vertices)
    v->mark = 0;
  for (TJKSurface* t : moved) {
    t->mark = 1;
    t->sector = X;
    for (int k = 0; k < t->VertexCount(); ++k) {
      const TJKVertex* v = t->GetVertex(k);
      // X->AddVertex gives one vertex per position, so corners shared by moved surfaces stay
      // shared in X.
      t->Vertices->SetItem(k, X->AddVertex(v->x, v->y, v->z));
    }
  }
  // Every vertex still used in S counts its surfaces; the moved surfaces leave S's list and join
  // X's in selection order (they keep their adjoins).
  for (int i = S->surfaces.Count() - 1; i >= 0; --i) {
    TJKSurface* f = S->surfaces.GetItem(i);
    for (int k = 0; k < f->VertexCount(); ++k)
      ++f->Vertices->GetItem(k)->mark;
    if (f->mark == 1) S->surfaces.Extract(i);
  }
  for (TJKSurface* t : moved)
    X->surfaces.Add(t);
  level.sectors.Add(std::move(owned));
  X->Renumber();
  // A vertex whose count stayed 0 is used by no surface left in S.
  for (int i = S->vertices.Count() - 1; i >= 0; --i)
    if (S->vertices.GetItem(i)->mark == 0) S->vertices.Delete(i);

  if (S->vertices.Count() == 0 || S->surfaces.Count() == 0) {
    // Things are listed by number before the deletion and placed again afterwards, because their
    // sector is removed.
    std::vector<int> standing;
    for (const TThing* t : level.Things)
      if (t->Sec == S) standing.push_back(t->num);
    DeleteSector(level, level.sectors.IndexOf(S));
    for (int th : standing)
      AssignThingToSector(level, th);
  } else {
    hooks::SectorChanged(S);
  }
  // Deleting S shifts sector positions, so the renumbering follows either branch.
  level.RenumSecs();
  hooks::SectorAdded(X);
  return X;
}

TJKSurface* VerticesToSurface(TJKLevel& level, const TVXMultiSel& sel) {
  if (sel.Count() < 3) return nullptr;
  TJKSector* S = CommonSector(level, sel, [&](int i) {
    int sc, vx;
    sel.GetSCVX(i, sc, vx);
    return sc;
  });
  if (!S) return nullptr;
  if (sel.Count() > kMaxSurfaceVertices) {
    PanMessage(mkError, "Can't build a surface - it would have >24 vertices");
    return nullptr;
  }
  if (!TGeometryTrial::Running()) {
    // The copy of the sector is the trial's first: its vertices keep their positions.
    TGeometryTrial trial(level, {S}, 0);
    TVXMultiSel copied;
    for (int i = 0; i < sel.Count(); ++i) {
      int sc, vx;
      sel.GetSCVX(i, sc, vx);
      copied.AddVX(0, vx);
    }
    if (!TrialKeepsWritable(
            trial, [&] { VerticesToSurface(trial.Scratch(), copied); }, "build a surface"))
      return nullptr;
  }
  hooks::SaveUndoForSector(S, ucChanged, uwAll);
  // The corners follow selection order, so that order decides the outline and which way the
  // surface faces.
  TJKSurface* F = S->surfaces.Add(S->NewSurface());
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, vx;
    sel.GetSCVX(i, sc, vx);
    F->AddVertex(S->vertices.GetItem(vx));
  }
  F->NewRecalcAll();
  S->Renumber();
  hooks::SectorChanged(S);
  return F;
}

} // namespace mox
