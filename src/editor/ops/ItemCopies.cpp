/*
 * Appends moved copies of selected lights, things and sectors. The ...Fault functions build the
 * same copies outside the level and check each against the write rules at the position it would
 * take, Count()+i. A caller can therefore refuse before anything changes. CopySectorsBy adds the
 * sectors, renumbers them and only then adjoins the copies among themselves, since adjoining
 * searches the renumbered list.
 */
#include "editor/ops/ItemCopies.h"

#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ThingSectors.h"
#include "editor/selection/Multisel.h"
#include "editor/undo/Undo.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

// The copy takes the source's values and its position moved by offset.
void CopyMoved(TMoxLight& copy, const TMoxLight& src, const TVector& offset) {
  copy.Assign(src);
  // A copy keeps the source's shadow flag too.
  copy.Flags = src.Flags;
  // The position is set after Assign so the offset is applied to the source's position.
  copy.X = src.X + offset.x;
  copy.Y = src.Y + offset.y;
  copy.Z = src.Z + offset.z;
}

// The same for a thing, whose frames move with it.
void CopyMoved(TThing& copy, const TThing& src, const TVector& offset) {
  copy.Assign(src);
  copy.X = src.X + offset.x;
  copy.Y = src.Y + offset.y;
  copy.Z = src.Z + offset.z;
  // Frames move by the same offset as the position.
  copy.OffsetFrames(offset.x, offset.y, offset.z);
}

} // namespace

int CopyLightsBy(TJKLevel& level, const TLTMultiSel& sel, const TVector& offset) {
  // Copies take positions first to first+count-1, since each is appended at the end.
  const int first = level.Lights.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    std::unique_ptr<TMoxLight> light = level.NewLight();
    // Selection indexes still name the sources, because appending leaves earlier items in place.
    CopyMoved(*light, *level.Lights.GetItem(sel.GetLT(i)), offset);
    hooks::SaveUndoForLight(level.Lights.Add(std::move(light)), ucCreated);
  }
  return first;
}

std::string LightCopiesFault(const TJKLevel& level, const TLTMultiSel& sel, const TVector& offset) {
  for (int i = 0; i < sel.Count(); ++i) {
    TMoxLight copy;
    CopyMoved(copy, *level.Lights.GetItem(sel.GetLT(i)), offset);
    // Count()+i is the position CopyLightsBy would give this copy.
    if (std::string fault = LightFault(copy, level.Lights.Count() + i); !fault.empty())
      return fault;
  }
  return {};
}

int CopyThingsBy(TJKLevel& level, const TTHMultiSel& sel, const TVector& offset) {
  const int first = level.Things.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    std::unique_ptr<TThing> thing = level.NewThing();
    CopyMoved(*thing, *level.Things.GetItem(sel.GetTH(i)), offset);
    // num is set to the index Add will give, so AssignThingToSector can find the thing by it.
    thing->num = level.Things.Count();
    TThing* t = level.Things.Add(std::move(thing));
    AssignThingToSector(level, t->num);
    hooks::ThingAdded(t);
    hooks::SaveUndoForThing(t, ucCreated);
  }
  return first;
}

std::string ThingCopiesFault(const TJKLevel& level, const TTHMultiSel& sel, const TVector& offset) {
  for (int i = 0; i < sel.Count(); ++i) {
    TThing copy;
    CopyMoved(copy, *level.Things.GetItem(sel.GetTH(i)), offset);
    // The sector AssignThingToSector gives the copy, whose number the JKL writes on its line.
    const int sector = FindSectorAt(&level, copy.X, copy.Y, copy.Z);
    if (std::string fault = ThingFault(copy, level.Things.Count() + i, sector, level.MotsFormat);
        !fault.empty())
      return fault;
  }
  return {};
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
  // Renumbering comes before adjoining, because adjoining searches by position.
  level.RenumSecs();
  for (int i = first; i < level.sectors.Count(); ++i) {
    TJKSector* copy = level.sectors.GetItem(i);
    for (TJKSurface* s : copy->surfaces) {
      // Only surfaces with nadj 1 are adjoined; nadj is reset to 0 first.
      if (s->nadj != 1) continue;
      s->nadj = 0;
      // The search starts at first, so a copy adjoins only other copies: with ten sectors and two
      // copied, only sectors 10 and 11.
      AdjoinSurfaceFrom(s, first);
    }
    // Announced only after every copy's adjoins are set.
    hooks::SectorAdded(copy);
  }
  return first;
}

std::string SectorCopiesFault(TJKLevel& level, const TSCMultiSel& sel, const TVector& C,
                              const TVector& X, const TVector& Y, const TVector& Z,
                              const TVector& offset) {
  // The copies are built in a level apart, which takes none of the level's IDs.
  TJKLevel scratch;
  scratch.MotsFormat = level.MotsFormat;
  for (int i = 0; i < sel.Count(); ++i) {
    TJKSector* copy = scratch.sectors.Add(scratch.NewSector());
    CopySectorTransformed(level.sectors.GetItem(sel.GetSC(i)), copy, C, X, Y, Z, offset);
    // Checked at the position this copy would take in the level.
    if (std::string fault = SectorFault(*copy, level.sectors.Count() + i); !fault.empty())
      return fault;
  }
  return {};
}

} // namespace mox
