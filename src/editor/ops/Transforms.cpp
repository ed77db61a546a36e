/*
 * Moves, turns, scales and mirrors sectors, surfaces, edges, vertices, things, frame values and
 * lights. The selection-wide functions clear the vertex marks once, then pass each item and one
 * shared texture keeper to the single-item functions. Every sector change follows the same order:
 * the keeper keeps the textures, the undo record is taken, the vertices change only while
 * unmarked, the surfaces are recalculated through the keeper, and the views are notified. The
 * marks must stay set until the recalculation, because the keeper judges from them whether a
 * surface moved whole.
 */
#include "editor/ops/Transforms.h"

#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ThingSectors.h"
#include "editor/ops/TransformTrial.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <cmath>
#include <functional>

namespace mox {

namespace {

// Whether every corner of the surface was changed by the running operation.
bool AllCornersMarked(const TJKSurface* s) {
  // A surface with no corners counts as marked. The marks are read during the recalculation, so
  // they must still hold the values the current operation set.
  for (int i = 0; i < s->VertexCount(); ++i)
    if (s->GetVertex(i)->mark == 0) return false;
  return true;
}

// Without a keeper, the surface is recalculated in full and its texture is not kept.
void RecalcSurface(TJKSurface* s, const TTexKeeper* keeper) {
  if (keeper)
    keeper->Recalc(s, AllCornersMarked(s));
  else
    s->RecalcAll();
}

// Covers only this sector's own surfaces. A neighbour whose vertices moved needs its own call.
void RecalcSurfacesOf(TJKSector* sector, const TTexKeeper* keeper) {
  for (TJKSurface* s : sector->surfaces)
    RecalcSurface(s, keeper);
}

// Keeps the textures of the sector and of every sector adjoined to it, which are the sectors
// whose vertices a change of the sector moves.
void KeepSectorAndNeighbours(TTexKeeper& keeper, const TJKSector* sector) {
  // Keep must run before any vertex changes, or the keeper would store the textures in their new
  // state.
  keeper.Keep(sector);
  for (const TJKSurface* s : sector->surfaces)
    if (s->Adjoin) keeper.Keep(s->Adjoin->sector);
}

// The sector at a position, or none for a negative one.
TJKSector* SectorOrNone(const TJKLevel& level, int sc) {
  // A nonnegative position is passed to GetItem unchecked, so it must name an existing sector.
  return sc < 0 ? nullptr : level.sectors.GetItem(sc);
}

// The current sector when it is not selected, then every selected sector, each once.
void ForCurrentThenSelected(const TJKLevel& level, const TSCMultiSel& sel, int cursc,
                            const std::function<void(TJKSector*)>& apply) {
  // The selection test keeps a selected current sector from being visited twice.
  if (cursc >= 0 && sel.FindSC(cursc) < 0) apply(level.sectors.GetItem(cursc));
  for (int i = 0; i < sel.Count(); ++i)
    apply(level.sectors.GetItem(sel.GetSC(i)));
}

// Changes every unmarked vertex of the sector and of the surfaces adjoined to it by `change`,
// marking them; each sector is recorded before its first change. Then the sector and its
// neighbours are recalculated and notified.
void ChangeSectorAndPortals(TJKSector* sector, TTexKeeper& keeper,
                            const std::function<void(TJKVertex*)>& change,
                            const std::function<void(TJKSurface*)>& perSurface = {}) {
  // The textures are kept first, then the undo record is taken. uwAll covers perSurface, which can
  // change surface values such as texture scales as well as the geometry.
  KeepSectorAndNeighbours(keeper, sector);
  hooks::SaveUndoForSector(sector, ucChanged, uwAll);
  for (TJKVertex* v : sector->vertices)
    if (v->mark == 0) {
      change(v);
      v->mark = 1;
    }
  // For a portal, perSurface sees both the surface and its adjoined surface. Only the adjoined
  // surface's corners move in the neighbour; its other vertices stay.
  for (TJKSurface* s : sector->surfaces) {
    if (perSurface) perSurface(s);
    if (!s->Adjoin) continue;
    // The neighbour is recorded before any of its corners change.
    hooks::SaveUndoForSector(s->Adjoin->sector, ucChanged, uwAll);
    if (perSurface) perSurface(s->Adjoin);
    for (int i = 0; i < s->Adjoin->VertexCount(); ++i) {
      TJKVertex* v = s->Adjoin->GetVertex(i);
      if (v->mark == 0) {
        change(v);
        v->mark = 1;
      }
    }
  }
  // The recalculation runs after every vertex has changed, so normals and texture coordinates come
  // from the final positions.
  RecalcSectorAndNeighbours(sector, &keeper);
  hooks::SectorChanged(sector);
  for (TJKSurface* s : sector->surfaces)
    if (s->Adjoin) hooks::SectorChanged(s->Adjoin->sector);
}

// Moves a thing, and with moveFrames its frame values, records it first and puts it into the
// sector that holds it afterwards.
void MoveThing(TJKLevel& level, int th, const TVector& d, bool moveFrames) {
  // The undo record is taken before the position changes.
  TThing* t = level.Things.GetItem(th);
  hooks::SaveUndoForThing(t, ucChanged);
  t->X += d.x;
  t->Y += d.y;
  t->Z += d.z;
  if (moveFrames) t->OffsetFrames(d.x, d.y, d.z);
  hooks::ThingChanged(t);
  // The thing is reassigned after the move, because its new position may lie in another sector.
  AssignThingToSector(level, th);
}

void MoveTo(TJKVertex* v, const TVector& p) {
  v->x = p.x;
  v->y = p.y;
  v->z = p.z;
}

// Any axis other than 0 or 1 selects z.
double& Coordinate(double& x, double& y, double& z, int axis) {
  return axis == 0 ? x : axis == 1 ? y : z;
}

double CentreOnAxis(const TVector& c, int axis) {
  return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
}

} // namespace

// ---- marks ----

void ClearVertexMarks(TJKLevel& level) {
  // This clears every vertex of every sector, not only those of the selection.
  for (TJKSector* s : level.sectors)
    for (TJKVertex* v : s->vertices)
      v->mark = 0;
}

void ClearSectorMarks(TJKLevel& level) {
  for (TJKSector* s : level.sectors)
    s->mark = 0;
}

// A mark keeps a shared vertex from moving twice. For example, with d = (1,0,0), the first call
// moves x from 3 to 4 and sets the mark; a second call in the same operation returns at once, so x
// stays 4 rather than 5.
void MoveVertexOnce(TJKVertex* v, const TVector& d) {
  if (v->mark != 0) return;
  v->x += d.x;
  v->y += d.y;
  v->z += d.z;
  v->mark = 1;
}

void RecalcSectorAndNeighbours(TJKSector* sector, const TTexKeeper* keeper) {
  // The sector marks are cleared on each call, so a neighbour is recalculated once per call, even
  // when several portals lead to it. Each new call recalculates it again.
  if (sector->level) ClearSectorMarks(*sector->level);
  for (TJKSurface* s : sector->surfaces) {
    RecalcSurface(s, keeper);
    // The sector itself is not marked. Only neighbours reached through adjoins are counted.
    if (s->Adjoin && s->Adjoin->sector->mark == 0) {
      RecalcSurfacesOf(s->Adjoin->sector, keeper);
      s->Adjoin->sector->mark = 1;
    }
  }
}

// ---- single items ----

void TranslateSector(TJKSector* sector, const TVector& d, TTexKeeper* keeper) {
  // The local keeper is used when no keeper is passed, so the textures are kept for this one item.
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  // The textures are kept before any vertex moves.
  KeepSectorAndNeighbours(kept, sector);
  // uwGeometry records only the geometry, because only vertex positions change here.
  hooks::SaveUndoForSector(sector, ucChanged, uwGeometry);
  for (TJKVertex* v : sector->vertices)
    MoveVertexOnce(v, d);
  for (TJKSurface* s : sector->surfaces) {
    if (!s->Adjoin) continue;
    // The adjoined sector is recorded before its portal corners move.
    hooks::SaveUndoForSector(s->Adjoin->sector, ucChanged, uwGeometry);
    for (int i = 0; i < s->Adjoin->VertexCount(); ++i)
      MoveVertexOnce(s->Adjoin->GetVertex(i), d);
  }
  // The recalculation runs after all the moves, so normals use the final positions.
  RecalcSectorAndNeighbours(sector, &kept);
  hooks::SectorChanged(sector);
  for (TJKSurface* s : sector->surfaces)
    if (s->Adjoin) hooks::SectorChanged(s->Adjoin->sector);
}

// The whole adjoined sector is recalculated as well, because its other surfaces share the moved
// corners and change shape too.
void TranslateSurface(TJKSurface* surface, const TVector& d, TTexKeeper* keeper) {
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  kept.Keep(surface->sector);
  if (surface->Adjoin) kept.Keep(surface->Adjoin->sector);
  hooks::SaveUndoForSector(surface->sector, ucChanged, uwGeometry);
  for (int i = 0; i < surface->VertexCount(); ++i)
    MoveVertexOnce(surface->GetVertex(i), d);
  TJKSurface* adjoin = surface->Adjoin;
  if (adjoin) {
    hooks::SaveUndoForSector(adjoin->sector, ucChanged, uwGeometry);
    for (int i = 0; i < adjoin->VertexCount(); ++i)
      MoveVertexOnce(adjoin->GetVertex(i), d);
  }
  // Every surface of the sector is recalculated, because any of them may share a moved vertex.
  RecalcSurfacesOf(surface->sector, &kept);
  if (adjoin) RecalcSurfacesOf(adjoin->sector, &kept);
  hooks::SectorChanged(surface->sector);
  if (adjoin) hooks::SectorChanged(adjoin->sector);
}

// NextVx gives the far end of the edge. Only the surface's own sector is recorded, changed and
// recalculated.
void TranslateEdge(TJKSurface* surface, int edge, const TVector& d, TTexKeeper* keeper) {
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  kept.Keep(surface->sector);
  hooks::SaveUndoForSector(surface->sector, ucChanged, uwGeometry);
  MoveVertexOnce(surface->GetVertex(edge), d);
  MoveVertexOnce(surface->GetVertex(surface->NextVx(edge)), d);
  RecalcSurfacesOf(surface->sector, &kept);
  hooks::SectorChanged(surface->sector);
}

// The vertex's own Sector field supplies the sector to record, recalculate and notify.
void TranslateVertex(TJKVertex* vertex, const TVector& d, TTexKeeper* keeper) {
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  kept.Keep(vertex->Sector);
  hooks::SaveUndoForSector(vertex->Sector, ucChanged, uwGeometry);
  MoveVertexOnce(vertex, d);
  RecalcSurfacesOf(vertex->Sector, &kept);
  hooks::SectorChanged(vertex->Sector);
}

void TranslateThing(TJKLevel& level, int th, const TVector& d) {
  MoveThing(level, th, d, false);
}

// ---- selections ----

void TranslateSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, const TVector& d,
                      TTexKeeper* keeper) {
  // The marks are cleared once for the whole selection. A vertex shared by the current item and a
  // selected item therefore still moves only once.
  ClearVertexMarks(level);
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  if (TJKSector* cur = SectorOrNone(level, cursc)) TranslateSector(cur, d, &kept);
  for (int i = 0; i < sel.Count(); ++i)
    TranslateSector(level.sectors.GetItem(sel.GetSC(i)), d, &kept);
}

void TranslateSurfaces(TJKLevel& level, const TSFMultiSel& sel, int cursc, int cursf,
                       const TVector& d, TTexKeeper* keeper) {
  ClearVertexMarks(level);
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  // cursf is read only when cursc names a sector.
  if (TJKSector* cur = SectorOrNone(level, cursc))
    TranslateSurface(cur->surfaces.GetItem(cursf), d, &kept);
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf;
    // GetSCSF fills in the sector and surface positions of entry i.
    sel.GetSCSF(i, sc, sf);
    TranslateSurface(level.sectors.GetItem(sc)->surfaces.GetItem(sf), d, &kept);
  }
}

void TranslateEdges(TJKLevel& level, const TEDMultiSel& sel, int cursc, int cursf, int cured,
                    const TVector& d, TTexKeeper* keeper) {
  ClearVertexMarks(level);
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  if (TJKSector* cur = SectorOrNone(level, cursc))
    TranslateEdge(cur->surfaces.GetItem(cursf), cured, d, &kept);
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf, ed;
    sel.GetSCSFED(i, sc, sf, ed);
    TranslateEdge(level.sectors.GetItem(sc)->surfaces.GetItem(sf), ed, d, &kept);
  }
}

void TranslateVertices(TJKLevel& level, const TVXMultiSel& sel, int cursc, int curvx,
                       const TVector& d, TTexKeeper* keeper) {
  ClearVertexMarks(level);
  TTexKeeper own;
  TTexKeeper& kept = keeper ? *keeper : own;
  if (TJKSector* cur = SectorOrNone(level, cursc))
    TranslateVertex(cur->vertices.GetItem(curvx), d, &kept);
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, vx;
    sel.GetSCVX(i, sc, vx);
    TranslateVertex(level.sectors.GetItem(sc)->vertices.GetItem(vx), d, &kept);
  }
}

void TranslateThings(TJKLevel& level, const TTHMultiSel& sel, int curth, const TVector& d,
                     bool moveFrames) {
  // The current thing is moved only when it is not selected, so it never moves twice.
  if (curth >= 0 && sel.FindTH(curth) < 0) MoveThing(level, curth, d, moveFrames);
  for (int i = 0; i < sel.Count(); ++i)
    MoveThing(level, sel.GetTH(i), d, moveFrames);
}

void TranslateFrames(TJKLevel& level, TFRMultiSel& sel, int curth, int curfr, const TVector& d) {
  // The current frame joins the selection for this loop. The value AddFR returns is passed to
  // DeleteN afterwards to take it out again.
  const int added = sel.AddFR(curth, curfr);
  for (int i = 0; i < sel.Count(); ++i) {
    int th, fr;
    sel.GetTHFR(i, th, fr);
    TThing* t = level.Things.GetItem(th);
    TTplValue* v = t->vals.GetItem(fr);
    hooks::SaveUndoForThing(t, ucChanged);
    double x, y, z, pch, yaw, rol;
    // Only the position is offset. Pitch, yaw and roll are written back unchanged.
    v->GetFrame(x, y, z, pch, yaw, rol);
    v->SetFrame(x + d.x, y + d.y, z + d.z, pch, yaw, rol);
    hooks::ThingChanged(t);
  }
  // A frame that was already selected (or frame −1) added no entry; DeleteN ignores those.
  sel.DeleteN(added);
}

void TranslateLights(TJKLevel& level, const TLTMultiSel& sel, int curlt, const TVector& d) {
  // Each light is recorded before it moves, and a level-wide change is signalled for every light
  // moved.
  auto move = [&](int lt) {
    TMoxLight* l = level.Lights.GetItem(lt);
    hooks::SaveUndoForLight(l, ucChanged);
    l->X += d.x;
    l->Y += d.y;
    l->Z += d.z;
    hooks::LevelChanged();
  };
  if (curlt >= 0 && sel.FindLT(curlt) < 0) move(curlt);
  for (int i = 0; i < sel.Count(); ++i)
    move(sel.GetLT(i));
}

// ---- rotation, scaling, mirroring ----

void RotateSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, int axis, double degrees) {
  // Without a current sector there is no centre, so nothing turns.
  TJKSector* cur = SectorOrNone(level, cursc);
  if (!cur) return;
  TVector c;
  CalcSectorCenter(cur, c.x, c.y, c.z);
  // The centre is computed once, before any vertex moves, so every sector turns about the same
  // point.
  const TPointMap turn = RotationAbout(c, axis, degrees);
  ClearVertexMarks(level);
  TTexKeeper keeper;
  ForCurrentThenSelected(level, sel, cursc, [&](TJKSector* sector) {
    // The map sends an absolute position to its image. Applying it twice would turn a vertex
    // twice, so the marks keep each vertex to one application.
    ChangeSectorAndPortals(sector, keeper, [&](TJKVertex* v) { MoveTo(v, turn(v->AsVector())); });
  });
}

bool CheckScaleFactor(double factor) {
  // NaN, infinities, 0 and negatives are refused. For example, factor 0 or -2 produces the error,
  // while 0.5 passes.
  if (std::isfinite(factor) && factor > 0) return true;
  PanMessage(mkError, "Can't scale - the factor must be a number greater than 0");
  return false;
}

bool ScaleSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, bool scaleTextures,
                  double factor) {
  if (!CheckScaleFactor(factor)) return false;
  TJKSector* cur = SectorOrNone(level, cursc);
  // With no current sector, nothing changes, yet the result is true because the factor itself was
  // valid.
  if (!cur) return true;
  TVector c;
  CalcSectorCenter(cur, c.x, c.y, c.z);
  // Vertex marks and surface marks are cleared before any sector changes.
  ClearVertexMarks(level);
  // A surface mark: the texture scale of a portal shared by two scaled sectors is divided once.
  for (TJKSector* s : level.sectors)
    for (TJKSurface* f : s->surfaces)
      f->mark = 0;
  // For example, UScale 2 with factor 4 becomes 0.5. The result is narrowed to float for storage.
  const auto scaleTexture = [&](TJKSurface* f) {
    if (!scaleTextures || f->mark != 0) return;
    f->UScale = static_cast<float>(f->UScale / factor);
    f->VScale = static_cast<float>(f->VScale / factor);
    f->mark = 1;
  };
  const TPointMap scale = ScalingAbout(c, factor);
  // A scaled surface keeps its texture's density, unless its scales are divided with it.
  TTexKeeper keeper(factor);
  ForCurrentThenSelected(level, sel, cursc, [&](TJKSector* sector) {
    ChangeSectorAndPortals(
        sector, keeper, [&](TJKVertex* v) { MoveTo(v, scale(v->AsVector())); }, scaleTexture);
  });
  return true;
}

void FlipSectors(TJKLevel& level, const TSCMultiSel& sel, int axis, const TVector& c) {
  ClearVertexMarks(level);
  // Every selected sector is recorded, and its outside adjoins are removed, before any vertex
  // moves. Adjoins between two selected sectors stay, because both sides mirror together.
  for (int i = 0; i < sel.Count(); ++i) {
    TJKSector* sector = level.sectors.GetItem(sel.GetSC(i));
    // Reversing surfaces changes their values (the mirror flag) as well as the geometry.
    hooks::SaveUndoForSector(sector, ucChanged, uwAll);
    for (TJKSurface* s : sector->surfaces)
      if (s->Adjoin && sel.FindSC(level.sectors.IndexOf(s->Adjoin->sector)) < 0) UnadjoinSurface(s);
  }
  const double centre = CentreOnAxis(c, axis);
  for (int i = 0; i < sel.Count(); ++i) {
    TJKSector* sector = level.sectors.GetItem(sel.GetSC(i));
    for (TJKVertex* v : sector->vertices) {
      if (v->mark != 0) continue;
      double& coord = Coordinate(v->x, v->y, v->z, axis);
      // This reflects the coordinate about the centre: with centre 5, a coordinate of 8 becomes 2.
      // A second reflection would restore it, which is why the mark is needed.
      coord = 2 * centre - coord;
      v->mark = 1;
    }
    // The surfaces are reversed after the sector's vertices are mirrored, so each new normal is
    // computed from the mirrored positions.
    for (TJKSurface* s : sector->surfaces)
      ReverseSurface(s);
    hooks::SectorChanged(sector);
  }
}

void FlipThings(TJKLevel& level, const TTHMultiSel& sel, int axis, const TVector& c) {
  const double centre = CentreOnAxis(c, axis);
  for (int i = 0; i < sel.Count(); ++i) {
    TThing* t = level.Things.GetItem(sel.GetTH(i));
    hooks::SaveUndoForThing(t, ucChanged);
    // The reference writes straight into the thing's coordinate.
    double& coord = Coordinate(t->X, t->Y, t->Z, axis);
    coord = 2 * centre - coord;
    hooks::ThingChanged(t);
  }
}

void FlipSurfaces(TJKLevel& level, const TSFMultiSel& sel) {
  for (int i = 0; i < sel.Count(); ++i) {
    int sc, sf;
    sel.GetSCSF(i, sc, sf);
    TJKSector* sector = level.sectors.GetItem(sc);
    // The whole sector is recorded with uwAll, because reversal also changes the mirror flag.
    hooks::SaveUndoForSector(sector, ucChanged, uwAll);
    ReverseSurface(sector->surfaces.GetItem(sf));
    hooks::SectorChanged(sector);
  }
}

void ReverseSurface(TJKSurface* surface) {
  const int n = surface->VertexCount();
  // The loop swaps corner i with corner n-1-i for i < n/2. For n = 5, it swaps 0↔4 and 1↔3, and
  // corner 2 stays.
  for (int i = 0; i < n / 2; ++i) {
    surface->Vertices->Exchange(i, n - 1 - i);
    // The texture vertices are swapped in the same pairs, so each keeps its corner.
    surface->TXVertices->Exchange(i, n - 1 - i);
  }
  // The surface is recalculated only after the order is final, and the mirror flag is updated
  // after the recalculation.
  surface->ReCalc();
  UpdateMirrorFlag(surface);
}

} // namespace mox
