/*
 * Tests level items against the find conditions and applies a search's result mode to the matches.
 * Each Matches function joins one Holds per condition with &&, and a condition without operator
 * holds for every item, so an empty dialog matches everything. The FindNext functions scan forward
 * from a position in level order. FindSectors and FindThings loop over them through
 * FindByPosition, FindSurfaces walks sector and surface pairs itself, and TakeMatch decides per
 * match whether the search goes on.
 */
#include "windows/find/FindSearch.h"

#include "editor/selection/Multisel.h"
#include "level/model/Level.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"
#include "level/model/Thing.h"

namespace mox {

namespace {

// The layer condition, looking the name up only when there is a condition.
bool LayerHolds(const TJKLevel& level, int layer, const TTextCondition& c) {
  // With no operator the layer name is never looked up.
  return c.Op == foNone || Holds(c, level.GetLayerName(layer));
}

uint32_t Bits(int flags) {
  // The flags arrive as int; the cast keeps their bits for the unsigned flag comparison.
  return static_cast<uint32_t>(flags);
}

} // namespace

bool SectorMatches(const TJKLevel& level, const TJKSector& s, const TSectorFindInfo& info) {
  return Holds(info.Num, s.num) && Holds(info.Surfaces, s.surfaces.Count()) &&
         Holds(info.Flags, Bits(s.Flags)) && Holds(info.ExtraLight, s.ExtraLight) &&
         Holds(info.ColorMap, s.ColorMap) && Holds(info.TintR, s.Tint.R) &&
         Holds(info.TintG, s.Tint.G) && Holds(info.TintB, s.Tint.B) &&
         Holds(info.Sound, s.Sound) && Holds(info.Volume, s.Volume) &&
         LayerHolds(level, s.Layer, info.Layer);
}

bool SurfaceMatches(const TJKSurface& f, const TSurfFindInfo& info) {
  const TJKSurface* adjoin = f.Adjoin;
  // -1 stands for both a missing adjoin and an adjoin without sector; AdjSurface is -1 only when
  // the adjoin is missing.
  const int adjSector = adjoin && adjoin->sector ? adjoin->sector->num : -1;
  const int adjSurface = adjoin ? adjoin->num : -1;
  return Holds(info.Num, f.num) && Holds(info.Material, f.Material) &&
         Holds(info.AdjSector, adjSector) && Holds(info.AdjSurface, adjSurface) &&
         Holds(info.AdjoinFlags, Bits(f.AdjoinFlags)) && Holds(info.SurfFlags, Bits(f.SurfFlags)) &&
         Holds(info.FaceFlags, Bits(f.FaceFlags)) && Holds(info.Geo, f.Geo) &&
         Holds(info.Light, f.Light) && Holds(info.Tex, f.Tex) &&
         Holds(info.ExtraLight, f.ExtraLight);
}

bool ThingMatches(const TJKLevel& level, const TThing& t, const TThingFindInfo& info) {
  return Holds(info.Num, t.num) && Holds(info.Name, t.Template) &&
         Holds(info.Sector, t.Sec ? t.Sec->num : -1) && Holds(info.X, t.X) && Holds(info.Y, t.Y) &&
         Holds(info.Z, t.Z) && Holds(info.PCH, t.PCH) && Holds(info.YAW, t.YAW) &&
         Holds(info.ROL, t.ROL) && LayerHolds(level, t.layer, info.Layer);
}

int FindNextSector(const TJKLevel& level, int after, const TSectorFindInfo& info) {
  // Any after below -1 starts at 0 as -1 does; e.g. after 3 resumes at position 4. The result is a
  // position in the list, not the sector's num.
  for (int i = after < -1 ? 0 : after + 1; i < level.sectors.Count(); ++i)
    if (SectorMatches(level, *level.sectors[i], info)) return i;
  return -1;
}

int FindNextSurface(const TJKLevel& level, int sc, int after, const TSurfFindInfo& info,
                    int& hitSector) {
  // A negative sc starts at sector 0's first surface, whatever after says.
  if (sc < 0) {
    sc = 0;
    after = -1;
  }
  for (int s = sc; s < level.sectors.Count(); ++s) {
    const TSurfaces& surfaces = level.sectors[s]->surfaces;
    // Only the starting sector honours after; e.g. sc 2, after 4 checks sector 2 from surface 5,
    // then sector 3 from surface 0. hitSector is written only on a hit.
    for (int i = s == sc && after >= 0 ? after + 1 : 0; i < surfaces.Count(); ++i)
      if (SurfaceMatches(*surfaces.GetItem(i), info)) {
        hitSector = s;
        return i;
      }
  }
  return -1;
}

int FindNextThing(const TJKLevel& level, int after, const TThingFindInfo& info) {
  for (int i = after < -1 ? 0 : after + 1; i < level.Things.Count(); ++i)
    if (ThingMatches(level, *level.Things[i], info)) return i;
  return -1;
}

namespace {

// Applies the result mode to one match of a list with a key per item; false ends the search.
template <class Add, class Find>
bool TakeMatch(TFindResult mode, TMultisel& sel, const Add& add, const Find& find) {
  // Add and Subtract keep the search going; Focus ends it at the first match.
  switch (mode) {
  case TFindResult::Add:
    add();
    return true;
  case TFindResult::Subtract:
    sel.DeleteN(find());
    return true;
  case TFindResult::Focus:
    break;
  }
  return false;
}

} // namespace

namespace {

// A search over the items of a list whose key is the item's position (sectors, things).
template <class Next>
bool FindByPosition(TFindResult mode, TMultisel& sel, int& first, const Next& next) {
  // Reset so it stays -1 when nothing matches.
  first = -1;
  for (int i = next(-1); i >= 0; i = next(i)) {
    // Only the first match is recorded, in every mode.
    if (first < 0) first = i;
    if (!TakeMatch(
            mode, sel, [&] { sel.AddItem(i); }, [&] { return sel.FindKey(i); }))
      break;
  }
  return first >= 0;
}

} // namespace

bool FindSectors(const TJKLevel& level, const TSectorFindInfo& info, TFindResult mode,
                 TSCMultiSel& sel, int& first) {
  return FindByPosition(mode, sel, first,
                        [&](int after) { return FindNextSector(level, after, info); });
}

bool FindSurfaces(const TJKLevel& level, const TSurfFindInfo& info, TFindResult mode,
                  TSFMultiSel& sel, int& firstSC, int& firstSF) {
  firstSC = firstSF = -1;
  // sc serves as the hit's sector from each call and as the start of the next, which resumes after
  // (sc, sf).
  int sc = 0;
  for (int sf = FindNextSurface(level, 0, -1, info, sc); sf >= 0;
       sf = FindNextSurface(level, sc, sf, info, sc)) {
    if (firstSC < 0) {
      firstSC = sc;
      firstSF = sf;
    }
    if (!TakeMatch(
            mode, sel, [&] { sel.AddSF(sc, sf); }, [&] { return sel.FindSF(sc, sf); }))
      break;
  }
  return firstSC >= 0;
}

bool FindThings(const TJKLevel& level, const TThingFindInfo& info, TFindResult mode,
                TTHMultiSel& sel, int& first) {
  return FindByPosition(mode, sel, first,
                        [&](int after) { return FindNextThing(level, after, info); });
}

} // namespace mox
