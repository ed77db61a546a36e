/*
 * Keeps each thing's sector pointer equal to the sector that FindSectorForThing finds for its
 * position. A negative result from that search is stored as a null sector.
 */
#include "editor/ops/ThingSectors.h"

#include "editor/undo/Undo.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

TJKSector* HoldingSector(const TThing* thing) {
  const int sc = FindSectorForThing(thing);
  return sc >= 0 ? thing->level->sectors.GetItem(sc) : nullptr;
}

} // namespace

bool AssignThingToSector(TJKLevel& level, int th) {
  TThing* thing = level.Things.GetItem(th);
  thing->Sec = HoldingSector(thing);
  hooks::ThingChanged(thing);
  return thing->Sec != nullptr;
}

void ReassignThingsOfSector(TJKSector* sector) {
  TJKLevel* level = sector->level;
  if (!level) return;
  for (TThing* thing : level->Things) {
    if (thing->Sec != sector) continue;
    TJKSector* holder = HoldingSector(thing);
    // A thing whose sector stays the same is neither recorded nor notified.
    if (holder == sector) continue;
    hooks::SaveUndoForThing(thing, ucChanged);
    thing->Sec = holder;
    hooks::ThingChanged(thing);
  }
}

} // namespace mox
