#include "editor/ops/ItemCopies.h"

#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ThingSectors.h"
#include "editor/selection/Multisel.h"
#include "editor/undo/Undo.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

int CopyLightsBy(TJKLevel& level, const TLTMultiSel& sel, const TVector& offset) {
  const int first = level.Lights.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    const TMoxLight* src = level.Lights.GetItem(sel.GetLT(i));
    std::unique_ptr<TMoxLight> light = level.NewLight();
    light->Assign(*src);
    // A copy keeps the source's shadow flag too.
    light->Flags = src->Flags;
    light->X = src->X + offset.x;
    light->Y = src->Y + offset.y;
    light->Z = src->Z + offset.z;
    hooks::SaveUndoForLight(level.Lights.Add(std::move(light)), ucCreated);
  }
  return first;
}

int CopyThingsBy(TJKLevel& level, const TTHMultiSel& sel, const TVector& offset) {
  const int first = level.Things.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    const TThing* src = level.Things.GetItem(sel.GetTH(i));
    std::unique_ptr<TThing> thing = level.NewThing();
    thing->Assign(*src);
    thing->X = src->X + offset.x;
    thing->Y = src->Y + offset.y;
    thing->Z = src->Z + offset.z;
    thing->OffsetFrames(offset.x, offset.y, offset.z);
    thing->num = level.Things.Count();
    TThing* t = level.Things.Add(std::move(thing));
    AssignThingToSector(level, t->num);
    hooks::ThingAdded(t);
    hooks::SaveUndoForThing(t, ucCreated);
  }
  return first;
}

int CopySectorsBy(TJKLevel& level, const TSCMultiSel& sel, const TVector& C, const TVector& X,
                  const TVector& Y, const TVector& Z, const TVector& offset) {
  const int first = level.sectors.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    TJKSector* src = level.sectors.GetItem(sel.GetSC(i));
    TJKSector* copy = level.sectors.Add(level.NewSector());
    CopySectorTransformed(src, copy, C, X, Y, Z, offset);
    hooks::SaveUndoForSector(copy, ucCreated, uwAll);
  }
  level.RenumSecs();
  for (int i = first; i < level.sectors.Count(); ++i) {
    TJKSector* copy = level.sectors.GetItem(i);
    for (TJKSurface* s : copy->surfaces) {
      if (s->nadj != 1) continue;
      s->nadj = 0;
      AdjoinSurfaceFrom(s, first);
    }
    hooks::SectorAdded(copy);
  }
  return first;
}

} // namespace mox
