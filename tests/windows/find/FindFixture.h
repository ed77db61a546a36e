#pragma once
// Test support of the find tests: a synthetic level in which every property the find dialogs ask
// for differs somewhere, and the matches of a set of conditions as lists of positions.

#include "../../level/CubeSector.h"
#include "level/model/Level.h"
#include "windows/find/FindSearch.h"

#include <utility>
#include <vector>

namespace mox::test {

// Sectors: 0 and 1 are adjoined unit cubes (sector 0's surface 5 with sector 1's surface 4),
// 2 holds five empty surfaces. Layers "Default" (0) and "Cave" (1); sector 2 and thing 2 lie on
// layers outside the list (9 and 4). Every surface starts from the same values; a few differ.
inline void BuildFindLevel(TJKLevel& lev) {
  lev.AddLayer("Default");
  lev.AddLayer("Cave");
  TJKSector* s0 = AddCubeSector(lev, 0, 0, 0);
  TJKSector* s1 = AddCubeSector(lev, 1, 0, 0);
  TJKSector* s2 = AddSectorWithSurfaces(lev, 5);
  s0->Flags = 0x9;
  s0->ExtraLight = 0.5;
  s0->ColorMap = "Mine.cmp";
  s0->Tint = TTint{0.5, 0.25, 0.125};
  s0->Sound = "Drip.wav";
  s0->Volume = 0.75;
  s0->Layer = 1;
  s1->Flags = 0;
  s2->Flags = static_cast<int>(0x80000000u);
  s2->Layer = 9;
  for (TJKSector* s : lev.sectors)
    for (TJKSurface* f : s->surfaces) {
      f->Material = "dflt.mat";
      f->AdjoinFlags = f->SurfFlags = f->FaceFlags = 0;
      f->Geo = 4;
      f->Light = 3;
      f->Tex = 1;
      f->ExtraLight = 0;
    }
  s0->surfaces[0]->SurfFlags = 0x1;
  TJKSurface* wall = s0->surfaces[2];
  wall->Material = "00T_Wall.MAT";
  wall->FaceFlags = 0x2;
  wall->Geo = 0;
  wall->ExtraLight = 0.5;
  TJKSurface* a = s0->surfaces[5];
  TJKSurface* b = s1->surfaces[4];
  a->Adjoin = b;
  b->Adjoin = a;
  a->AdjoinFlags = 3;
  b->AdjoinFlags = 7;
  b->SurfFlags = static_cast<int>(0x80000000u);
  s1->surfaces[0]->Material = "wallpaper.mat";
  s1->surfaces[0]->Light = 0;
  s1->surfaces[0]->Tex = 0;
  s2->surfaces[3]->Geo = 5;

  const auto thing = [&](const char* tpl, double x, double y, double z, TJKSector* sec,
                         int layer) {
    TThing* t = lev.Things.Add(lev.NewThing());
    t->Template = tpl;
    t->X = x;
    t->Y = y;
    t->Z = z;
    t->Sec = sec;
    t->layer = layer;
    return t;
  };
  thing("walkplayer", 0.5, 0.5, 0.1, s0, 1);
  TThing* crate = thing("crate", 1.5, 0.5, 0.5, s1, 0);
  crate->PCH = 10;
  crate->YAW = 90;
  crate->ROL = -5;
  thing("ghost", 5, 5, 5, nullptr, 4);
  lev.RenumThings();
}

inline std::vector<int> SectorHits(const TJKLevel& lev, const TSectorFindInfo& info) {
  std::vector<int> hits;
  for (int i = FindNextSector(lev, -1, info); i >= 0; i = FindNextSector(lev, i, info))
    hits.push_back(i);
  return hits;
}

inline std::vector<std::pair<int, int>> SurfaceHits(const TJKLevel& lev,
                                                    const TSurfFindInfo& info) {
  std::vector<std::pair<int, int>> hits;
  int sc = 0;
  for (int sf = FindNextSurface(lev, 0, -1, info, sc); sf >= 0;
       sf = FindNextSurface(lev, sc, sf, info, sc))
    hits.emplace_back(sc, sf);
  return hits;
}

inline std::vector<int> ThingHits(const TJKLevel& lev, const TThingFindInfo& info) {
  std::vector<int> hits;
  for (int i = FindNextThing(lev, -1, info); i >= 0; i = FindNextThing(lev, i, info))
    hits.push_back(i);
  return hits;
}

} // namespace mox::test
