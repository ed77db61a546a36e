#pragma once
// A generated level of the shapes the game's own levels have, for the editing operations' tests:
// a long hall of 34 vertices whose 256-unit walls carry corners in line (one of them a millionth
// of a unit off the line, as rounding leaves them), joined through wall segments to three side
// rooms and through its end wall to a round room of 50 vertices whose floor and ceiling are two
// surfaces each; things, lights and a placed COG that names a sector, a portal and a thing.
//
// Sectors: 0 the hall, 1 to 3 the side rooms, 4 the round room; things: one in each side room
// and the round room, then the crate in the hall, with two frames. Every sector is a prism between
// z = 0 and z = 8 built from its floor outline (counter-clockwise seen from above); its
// surfaces are the floor (two for the round room, split at a chord), the ceiling (likewise),
// then one wall per outline edge in outline order. Texture coordinates follow the corners'
// positions, with the mirror flag as they imply.

#include "level/geometry/SectorBuild.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace mox::testing {

// Positions of the hall's surfaces: its portals to the side rooms and the round room, a plain
// segment of the south wall between two corners in line, and the wall segments beside that
// corner which lies off the north wall's line.
inline constexpr int kHallPortalRoom1 = 3;
inline constexpr int kHallPlainSegment = 5;
inline constexpr int kHallPortalRoom2 = 7;
inline constexpr int kHallPortalRoom3 = 14;
inline constexpr int kHallOffLineWalls[2] = {15, 16};
inline constexpr int kHallPortalRound = 18;
// The portal of the first two side rooms (their wall on the hall), of the third, and of the
// round room.
inline constexpr int kRoomPortal = 4;
inline constexpr int kRoom3Portal = 2;
inline constexpr int kRoundPortal = 4;

namespace detail {

struct TPoint2 {
  double x, y;
};

// A prism sector between z0 and z1 over the outline; the floor and ceiling are split at the
// chord from corner 0 to corner `split` when split > 0.
inline TJKSector* AddPrism(TJKLevel& lev, const std::vector<TPoint2>& outline, double z0, double z1,
                           int split = 0) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const int n = static_cast<int>(outline.size());
  for (double z : {z0, z1})
    for (const TPoint2& p : outline) {
      TJKVertex* v = s->NewVertex();
      v->x = p.x;
      v->y = p.y;
      v->z = z;
    }
  const auto bottom = [&](int i) { return s->vertices.GetItem(i % n); };
  const auto top = [&](int i) { return s->vertices.GetItem(n + i % n); };
  const auto face = [&](const std::vector<TJKVertex*>& corners) {
    TJKSurface* f = s->surfaces.Add(s->NewSurface());
    for (TJKVertex* v : corners)
      f->AddVertex(v);
  };
  const auto range = [&](int from, int to, bool up) {
    std::vector<TJKVertex*> corners;
    for (int i = from; i <= to; ++i)
      corners.push_back(up ? top(i) : bottom(i));
    return corners;
  };
  std::vector<std::vector<TJKVertex*>> floors, ceilings;
  if (split > 0) {
    floors = {range(0, split, false), range(split, n, false)};
    ceilings = {range(0, split, true), range(split, n, true)};
  } else {
    floors = {range(0, n - 1, false)};
    ceilings = {range(0, n - 1, true)};
  }
  for (const auto& f : floors)
    face(f);
  for (auto c : ceilings) {
    std::reverse(c.begin(), c.end());
    face(c);
  }
  for (int i = 0; i < n; ++i)
    face({bottom(i), top(i), top(i + 1), bottom(i + 1)});
  s->ColorMap = "DFLT.CMP";
  s->Ambient = 0.5;
  int k = lev.sectors.Count() * 7;
  for (TJKSurface* f : s->surfaces) {
    f->ReCalc();
    f->Material = "WALL" + std::to_string(k % 5) + ".MAT";
    f->SurfFlags = f->FaceFlags = f->Geo = 4;
    f->Light = 3;
    f->Tex = 1;
    f->ExtraLight = 0.25 * (k % 3);
    f->UScale = f->VScale = k % 2 ? 2.0f : 1.0f;
    for (int j = 0; j < f->VertexCount(); ++j) {
      const TJKVertex* v = f->GetVertex(j);
      TTXVertex* t = f->TXVertices->GetItem(j);
      t->u = static_cast<float>((v->x + v->z) * 32.0);
      t->v = static_cast<float>((v->y - v->z) * 32.0);
      t->Intensity = static_cast<float>(0.125 * (j % 8));
    }
    f->CheckIfFloor();
    UpdateMirrorFlag(f);
    ++k;
  }
  s->Renumber();
  return s;
}

inline TThing* AddThing(TJKLevel& lev, TJKSector* s, double x, double y, const char* tpl) {
  TThing* t = lev.Things.Add(lev.NewThing());
  t->Template = tpl;
  t->X = x;
  t->Y = y;
  t->Z = 1.0;
  t->YAW = 90.0;
  t->Sec = s;
  return t;
}

} // namespace detail

// Appends to the COG a value of that name and COG type naming the object.
inline void AddReferenceValue(TCOG& cog, const char* name, uint8_t cogtype, void* obj) {
  auto v = std::make_unique<TCOGValue>();
  v->Name = name;
  v->cogtype = cogtype;
  v->obj = obj;
  cog.vals.Add(std::move(v));
}

// A room whose floor and ceiling are regular polygons of `corners` corners about (0, 0), radius
// 16, between z = 0 and z = 8, as one prism sector with a thing inside.
inline TJKSector* AddRoundRoom(TJKLevel& lev, int corners) {
  std::vector<detail::TPoint2> outline;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * std::numbers::pi * k / corners;
    outline.push_back({16 * std::cos(a), 16 * std::sin(a)});
  }
  TJKSector* s = detail::AddPrism(lev, outline, 0, 8);
  lev.RenumSecs();
  detail::AddThing(lev, s, 1, 2, "ghost");
  lev.RenumThings();
  return s;
}

// Fills `lev` (which should be empty) with the level.
inline void GenerateGameShapedLevel(TJKLevel& lev) {
  using detail::TPoint2;
  lev.SetDefaultHeader();
  // The hall: 17 corners, six of them in line along the south wall and four along the north
  // wall, the one at x = 128 a millionth of a unit inside; a five-sided apse at the east end.
  TJKSector* hall = detail::AddPrism(lev,
                                     {{0, 0},
                                      {32, 0},
                                      {48, 0},
                                      {96, 0},
                                      {112, 0},
                                      {160, 0},
                                      {176, 0},
                                      {256, 0},
                                      {270, 12},
                                      {278, 32},
                                      {270, 52},
                                      {256, 64},
                                      {208, 64},
                                      {192, 64},
                                      {128, 64 - 1e-6},
                                      {64, 64},
                                      {0, 64}},
                                     0, 8);
  TJKSector* room1 = detail::AddPrism(lev, {{32, -16}, {48, -16}, {48, 0}, {32, 0}}, 0, 8);
  TJKSector* room2 = detail::AddPrism(lev, {{160, -24}, {176, -24}, {176, 0}, {160, 0}}, 0, 8);
  TJKSector* room3 = detail::AddPrism(lev, {{192, 64}, {208, 64}, {208, 80}, {192, 80}}, 0, 8);
  // The round room: the hall's end wall, then a half circle of 23 corners about (0, 32).
  std::vector<TPoint2> round = {{0, 0}, {0, 64}};
  for (int k = 1; k <= 23; ++k) {
    const double a = std::numbers::pi / 2 + std::numbers::pi * k / 24;
    round.push_back({32 * std::cos(a), 32 + 32 * std::sin(a)});
  }
  TJKSector* roundRoom = detail::AddPrism(lev, round, 0, 8, 12);
  lev.RenumSecs();

  LinkAdjoin(hall->surfaces.GetItem(kHallPortalRoom1), room1->surfaces.GetItem(kRoomPortal));
  LinkAdjoin(hall->surfaces.GetItem(kHallPortalRoom2), room2->surfaces.GetItem(kRoomPortal));
  LinkAdjoin(hall->surfaces.GetItem(kHallPortalRoom3), room3->surfaces.GetItem(kRoom3Portal));
  LinkAdjoin(hall->surfaces.GetItem(kHallPortalRound), roundRoom->surfaces.GetItem(kRoundPortal));

  detail::AddThing(lev, room1, 40, -8, "ghost");
  detail::AddThing(lev, room2, 168, -12, "ghost");
  detail::AddThing(lev, room3, 200, 72, "ghost");
  detail::AddThing(lev, roundRoom, -16, 32, "walkplayer");
  TThing* crate = detail::AddThing(lev, hall, 128, 32, "crate");
  crate->AddValue("thingflags", "0x400");
  crate->AddValue("frame", "(128/32/1:0/90/0)");
  crate->AddValue("frame", "(128/32/5:0/90/0)");
  lev.RenumThings();

  for (int k = 0; k < 3; ++k) {
    TMoxLight* l = lev.Lights.Add(lev.NewLight());
    l->X = 64.0 + 64 * k;
    l->Y = 32.0;
    l->Z = 6.0;
    l->Intensity = 4.0 + k;
    l->Range = 32.0;
  }

  TCOG* cog = lev.Cogs.Add(std::make_unique<TCOG>());
  cog->FileName = "switch.cog";
  AddReferenceValue(*cog, "room", ctSector, roundRoom);
  AddReferenceValue(*cog, "portal", ctSurface, hall->surfaces.GetItem(kHallPortalRoom1));
  AddReferenceValue(*cog, "wall", ctSurface, roundRoom->surfaces.GetItem(kRoundPortal + 12));
  AddReferenceValue(*cog, "crate", ctThing, crate);
}

} // namespace mox::testing
