/*
 * Removes sectors, surfaces, things, lights and vertices from the level, and first clears whatever
 * still points at them: adjoins of surfaces, COG values and things' sectors. Each public function
 * records the items it changes for undo before changing them, then sends the matching hook
 * notification. DeleteSector takes the sector out of the list but keeps it alive while references
 * are compared against it and it is announced. DeleteVertex makes all its checks before recording
 * anything, so a refusal leaves the undo record untouched.
 */
#include "editor/ops/Delete.h"

#include "editor/undo/CogUndo.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <functional>

namespace mox {

namespace {

// Every surface of the level whose adjoin satisfies `into` loses it and gets the unadjoined
// defaults; its sector is recorded first and notified.
void ClearAdjoinsInto(TJKLevel& level, const std::function<bool(const TJKSurface*)>& into) {
  for (TJKSector* other : level.sectors)
    for (TJKSurface* s : other->surfaces) {
      // The predicate is only called with a non-null adjoin.
      if (!s->Adjoin || !into(s->Adjoin)) continue;
      // Recorded before the adjoin is cleared, so undo restores the portal.
      hooks::SaveUndoForSector(other, ucChanged, uwValues);
      s->Adjoin = nullptr;
      SetUnadjoinedDefaults(s);
      hooks::SectorChanged(other);
    }
}

void ClearCogValues(TJKLevel& level, const std::function<bool(const TCOGValue*)>& refers) {
  for (TCOG* cog : level.Cogs)
    for (TCOGValue* v : cog->vals)
      if (refers(v)) {
        // Recorded per matching value, before the reference is cleared, so undo still sees the old
        // object.
        SaveUndoForCogRefs(level, cog);
        v->obj = nullptr;
      }
}

// The surfaces of the sector that use v, with the corner index of v in each.
struct TVertexUse {
  TJKSurface* s;
  int i;
};

std::vector<TVertexUse> UsesOf(TJKSector* sector, const TJKVertex* v) {
  std::vector<TVertexUse> uses;
  for (TJKSurface* s : sector->surfaces) {
    // IndexOf gives -1 when the surface does not use v, so each surface adds at most one use.
    const int i = s->Vertices->IndexOf(v);
    if (i >= 0) uses.push_back({s, i});
  }
  return uses;
}

} // namespace

void ClearSectorRefs(TJKLevel& level, TJKSector* sector, int what) {
  // With bit 0 clear, only COG sector values and things' sectors are cleared; adjoins and COG
  // surface values stay.
  const bool all = (what & 1) != 0;
  if (all) ClearAdjoinsInto(level, [sector](const TJKSurface* t) { return t->sector == sector; });
  ClearCogValues(level, [&](const TCOGValue* v) {
    if (v->cogtype == ctSector) return v->obj == sector;
    // ObjSurface is checked for null before its sector is read.
    if (all && v->cogtype == ctSurface) return v->ObjSurface() && v->ObjSurface()->sector == sector;
    return false;
  });
  for (TThing* t : level.Things)
    if (t->Sec == sector) {
      hooks::SaveUndoForThing(t, ucChanged);
      t->Sec = nullptr;
    }
}

void ClearSurfaceRefs(TJKLevel& level, TJKSurface* surface) {
  ClearAdjoinsInto(level, [surface](const TJKSurface* t) { return t == surface; });
  ClearCogValues(level, [surface](const TCOGValue* v) {
    return v->cogtype == ctSurface && v->obj == surface;
  });
}

void DeleteSector(TJKLevel& level, int n) {
  TJKSector* sector = level.sectors.GetItem(n);
  hooks::SaveUndoForSector(sector, ucDeleted, uwAll);
  // The sector is out of the list, so ClearAdjoinsInto skips its own surfaces, but it still exists
  // while pointers are compared and SectorDeleted sees it; it is destroyed only after that.
  std::unique_ptr<TJKSector> owned = level.sectors.Take(n);
  ClearSectorRefs(level, sector, 1);
  hooks::SectorDeleted(sector);
  owned.reset();
  // Closes the gap the removed sector left in the sector numbers.
  level.RenumSecs();
}

void DeleteSurface(TJKLevel& level, int sc, int sf) {
  TJKSector* sector = level.sectors.GetItem(sc);
  TJKSurface* surface = sector->surfaces.GetItem(sf);
  hooks::SaveUndoForSector(sector, ucChanged, uwAll);
  // Also visits this sector's own surfaces, so one adjoined to the doomed surface loses its
  // adjoin.
  ClearSurfaceRefs(level, surface);
  sector->surfaces.Delete(sf);
  sector->Renumber();
  hooks::SectorChanged(sector);
}

void DeleteThing(TJKLevel& level, int n) {
  TThing* thing = level.Things.GetItem(n);
  hooks::SaveUndoForThing(thing, ucDeleted);
  ClearCogValues(level,
                 [thing](const TCOGValue* v) { return v->cogtype == ctThing && v->obj == thing; });
  hooks::ThingDeleted(thing);
  level.Things.Delete(n);
  level.RenumThings();
}

void DeleteLight(TJKLevel& level, int n) {
  hooks::SaveUndoForLight(level.Lights.GetItem(n), ucDeleted);
  level.Lights.Delete(n);
  hooks::LevelChanged();
}

bool DeleteVertex(TJKSector* sector, int n) {
  TJKVertex* v = sector->vertices.GetItem(n);
  const std::vector<TVertexUse> uses = UsesOf(sector, v);
  // A box corner, which three walls meet at, is refused here.
  if (uses.size() > 2) {
    PanMessage(mkError, "More than two surfaces use this vertex");
    return false;
  }
  // A surface that loses a corner keeps at least three, and no portal loses one.
  for (const TVertexUse& u : uses)
    if (u.s->VertexCount() < 4) {
      PanMessage(mkError, "One of the surfaces has less than 4 vertices!");
      return false;
    }
  for (const TVertexUse& u : uses)
    if (u.s->Adjoin) {
      PanMessage(mkError, "Can't delete vertices of adjoined surfaces");
      return false;
    }
  if (uses.size() == 2) {
    const TVertexUse& a = uses[0];
    const TVertexUse& b = uses[1];
    // The two surfaces must share both edges at v in opposite winding: for a as P,v,N, b must run
    // N,v,P. Otherwise it is refused with no message.
    if (a.s->GetVertex(a.s->PrevVx(a.i)) != b.s->GetVertex(b.s->NextVx(b.i)) ||
        a.s->GetVertex(a.s->NextVx(a.i)) != b.s->GetVertex(b.s->PrevVx(b.i)))
      return false;
  }
  // Recorded only once every check has passed.
  hooks::SaveUndoForSector(sector, ucChanged, uwGeometry);
  // Corners go first, so no surface is left naming a vertex that is gone.
  for (const TVertexUse& u : uses)
    u.s->DeleteVertex(u.i);
  sector->vertices.Delete(n);
  sector->Renumber();
  hooks::SectorChanged(sector);
  return true;
}

} // namespace mox
