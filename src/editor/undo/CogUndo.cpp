/*
 * Lets undo take back a COG that a command placed, or point a changed COG's values back at the
 * sectors, surfaces and things they named. A TCogUndo holds the COG's serial and, for a changed
 * COG, one TCogRef per reference value, naming the value's object by ID (a surface by its sector's
 * ID and its position there). SaveCog adds it to the current record's COG list keyed by the COG's
 * list position, so only the first save of that position in a record is kept. On undo the COG is
 * found again by serial and each value's object is looked up anew.
 */
#include "editor/undo/CogUndo.h"

#include "editor/undo/Undo.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <algorithm>
#include <vector>

namespace mox {

namespace {

// One value of a COG that names a level object, with the object by ID.
struct TCogRef {
  // Position of the value in the COG's vals list; undo rewrites it only while that position still
  // exists and holds the same cogtype.
  int value = 0;
  uint8_t cogtype = ctUnknown;
  int sectorID = -1; // a sector, or the sector of a surface
  int surface = -1;  // the surface's position in that sector
  int thingID = -1;
};

// Kind 0: the COG was placed and goes again. Kind 2: its values name their recorded objects
// again.
class TCogUndo : public TUndoChange {
public:
  TCogUndo(const TCOG* acog, int akind) : serial_(acog->Serial) { kind = akind; }

  // Only reference values are kept. A surface with a sector sets both sectorID and surface; one
  // without a sector leaves surface at -1, so undo gives that value no object.
  void Record(const TCOG& cog) {
    for (int i = 0; i < cog.vals.Count(); ++i) {
      const TCOGValue* v = cog.vals.GetItem(i);
      if (!v->IsReference()) continue;
      TCogRef r;
      r.value = i;
      r.cogtype = v->cogtype;
      if (const TJKSector* s = v->ObjSector()) r.sectorID = s->ID;
      if (const TJKSurface* f = v->ObjSurface(); f && f->sector) {
        r.sectorID = f->sector->ID;
        r.surface = f->sector->surfaces.IndexOf(f);
      }
      if (const TThing* t = v->ObjThing()) r.thingID = t->ID;
      refs_.push_back(r);
    }
  }

  // The id argument is the COG's list position when recorded; the COG is looked up by serial
  // instead. With no level or no such COG, nothing happens, not even the change notice.
  void Undo(int) override {
    TJKLevel* level = Level.get();
    if (!level) return;
    const auto& cogs = level->Cogs.Items();
    const auto it = std::find_if(cogs.begin(), cogs.end(),
                                 [this](const TCOG* c) { return c->Serial == serial_; });
    if (it == cogs.end()) return;
    TCOG* cog = *it;
    if (kind == ucCreated) {
      level->Cogs.Delete(static_cast<int>(it - cogs.begin()));
    } else {
      // A value whose position is gone or whose type has changed is left alone; one whose object
      // cannot be found again is set to null.
      for (const TCogRef& r : refs_)
        if (r.value < cog->vals.Count() && cog->vals.GetItem(r.value)->cogtype == r.cogtype)
          cog->vals.GetItem(r.value)->obj = ObjectOf(*level, r);
    }
    hooks::LevelChanged();
  }

private:
  // Example: a ctSurface ref with sectorID 7 and surface 3 gives surface 3 of the sector with ID
  // 7, or null when that sector is gone or has 3 surfaces or fewer.
  static void* ObjectOf(const TJKLevel& level, const TCogRef& r) {
    const int sc = r.sectorID >= 0 ? level.GetSectorByID(r.sectorID) : -1;
    switch (r.cogtype) {
    case ctSector:
      return sc >= 0 ? level.sectors.GetItem(sc) : nullptr;
    case ctSurface: {
      if (sc < 0) return nullptr;
      TJKSector* s = level.sectors.GetItem(sc);
      return r.surface >= 0 && r.surface < s->surfaces.Count() ? s->surfaces.GetItem(r.surface)
                                                               : nullptr;
    }
    case ctThing: {
      const int th = r.thingID >= 0 ? level.GetThingByID(r.thingID) : -1;
      return th >= 0 ? level.Things.GetItem(th) : nullptr;
    }
    default:
      return nullptr;
    }
  }

  TItemSerial serial_;
  std::vector<TCogRef> refs_;
};

// Records the COG, keyed by its position in the level's list, unless the record holds it.
void SaveCog(const TJKLevel& level, TCOG* cog, int kind) {
  // A negative position means the COG is not in the level's list; then, as with no open record,
  // nothing is recorded. A created COG keeps no refs, since its undo removes it.
  const int at = level.Cogs.IndexOf(cog);
  if (!CurUndoRec || at < 0) return;
  SaveUndoChange(&TUndoRec::cgchanges, at, [&] {
    auto c = std::make_unique<TCogUndo>(cog, kind);
    if (kind != ucCreated) c->Record(*cog);
    return c;
  });
}

} // namespace

void SaveUndoForCogCreated(const TJKLevel& level, TCOG* cog) {
  SaveCog(level, cog, ucCreated);
}

void SaveUndoForCogRefs(const TJKLevel& level, TCOG* cog) {
  SaveCog(level, cog, ucChanged);
}

void SaveUndoForCogsOfSector(const TJKSector& sector) {
  if (!CurUndoRec || !sector.level) return;
  const TJKLevel& level = *sector.level;
  // Each COG is saved at most once here, at its first value naming a surface of the sector.
  for (TCOG* cog : level.Cogs)
    for (const TCOGValue* v : cog->vals)
      if (const TJKSurface* f = v->ObjSurface(); f && f->sector == &sector) {
        SaveUndoForCogRefs(level, cog);
        break;
      }
}

} // namespace mox
