/*
 * Checks a level against the consistency rules and builds the small fixtures the command table
 * runs on. Problems walks sectors, their vertices and surfaces, adjoins, things and COG values,
 * and adds one line per fault; its shape flag adds the geometric rules. The fixtures place sectors
 * with the cube and polygon builders, then Decorate gives every surface distinct texture data.
 * TLevelCommandTest resets the global level, messages, hooks and undo buffer around each test, and
 * RunCommand builds, checks, runs in an undo record, compares dumps and undoes.
 */
#include "LevelCommandTable.h"

#include "../level/CubeSector.h"
#include "../level/GameShapedLevel.h"
#include "../level/SectorBuilder.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/undo/Undo.h"
#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <cctype>

namespace mox::test {

namespace {

// With a sector numbered 2, Where(s, 3) gives "sector 2 surface 3"; the default -1 leaves the
// surface out.
std::string Where(const TJKSector* s, int sf = -1) {
  std::string w = "sector " + std::to_string(s->num);
  if (sf >= 0) w += " surface " + std::to_string(sf);
  return w;
}

bool InLevel(const TJKLevel& lev, const TJKSector* s) {
  return lev.sectors.IndexOf(s) >= 0;
}

TVector Minus(const TVector& a, const TVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Gives every surface its own material, light, scale and texture coordinates that follow the
// corners' positions, so texture mapping changes show.
void Decorate(TJKSector* s, int& k) {
  // k carries on across calls, so surfaces of several sectors never share a material: at k = 5 a
  // surface gets "wall5.mat", ExtraLight 1.25 and Light 1 + 5 % 3 = 3. A corner at (1, 0, 2) gets
  // u = (1 + 2) × 32 = 96 and v = (0 − 2) × 32 = −64, and corner j gets intensity 0.5 × j.
  for (TJKSurface* f : s->surfaces) {
    f->Material = "wall" + std::to_string(k) + ".mat";
    f->ExtraLight = k * 0.25;
    f->UScale = 2.0f;
    f->Light = 1 + k % 3;
    for (int j = 0; j < f->VertexCount(); ++j) {
      const TJKVertex* v = f->GetVertex(j);
      TTXVertex* t = f->TXVertices->GetItem(j);
      t->u = static_cast<float>((v->x + v->z) * 32.0);
      t->v = static_cast<float>((v->y - v->z) * 32.0);
      t->Intensity = 0.5f * static_cast<float>(j);
    }
    ++k;
  }
}

TThing* AddThingAt(TJKLevel& lev, TJKSector* sec, double x, double y, double z) {
  TThing* t = lev.Things.Add(lev.NewThing());
  t->Template = "crate";
  t->X = x;
  t->Y = y;
  t->Z = z;
  t->Sec = sec;
  // Renumbers after each add, so num, which the problem lines quote, matches the thing's place in
  // the list.
  lev.RenumThings();
  return t;
}

} // namespace

namespace {

// The rules of LevelStructureProblems, and with `shape` those of LevelProblems.
std::vector<std::string> Problems(const TJKLevel& lev, bool shape) {
  std::vector<std::string> out;
  for (const TJKSector* s : lev.sectors) {
    if (s->vertices.Count() == 0) out.push_back(Where(s) + " has no vertices");
    if (s->surfaces.Count() == 0) out.push_back(Where(s) + " has no surfaces");
    if (s->level != &lev) out.push_back(Where(s) + " belongs to another level");
    for (int i = 0; i < s->vertices.Count(); ++i) {
      const TJKVertex* v = s->vertices.GetItem(i);
      if (v->Sector != s) out.push_back(Where(s) + " holds a vertex of another sector");
      if (!shape) continue;
      bool used = false;
      for (const TJKSurface* f : s->surfaces)
        used = used || f->Vertices->IndexOf(v) >= 0;
      if (!used) out.push_back(Where(s) + " vertex " + std::to_string(i) + " is unused");
      // Only earlier vertices are compared, so each close pair is reported once, at the higher
      // index: vertices 0 and 3 on one spot give "vertex 3 lies on vertex 0".
      for (int j = 0; j < i; ++j)
        if (IsCloseVector(s->vertices.GetItem(j)->AsVector(), v->AsVector()))
          out.push_back(Where(s) + " vertex " + std::to_string(i) + " lies on vertex " +
                        std::to_string(j));
    }
    for (int i = 0; i < s->surfaces.Count(); ++i) {
      const TJKSurface* f = s->surfaces.GetItem(i);
      const std::string at = Where(s, i);
      if (f->sector != s) out.push_back(at + " names another sector");
      // Fewer than 3 corners is a fault under both rule sets; more than kMaxSurfaceVertices only
      // under the shape rules.
      if (f->VertexCount() < 3 || (shape && f->VertexCount() > kMaxSurfaceVertices))
        out.push_back(at + " has " + std::to_string(f->VertexCount()) + " corners");
      if (f->TXVertices->Count() != f->VertexCount())
        out.push_back(at + " has a texture vertex count unlike its corner count");
      for (int j = 0; j < f->VertexCount(); ++j) {
        if (s->vertices.IndexOf(f->Vertices->GetItem(j)) < 0)
          out.push_back(at + " corner " + std::to_string(j) + " is not a vertex of it");
        // IndexOf finds the first place, so a corner listed at places 1 and 3 is reported as
        // corner 3.
        if (f->Vertices->IndexOf(f->Vertices->GetItem(j)) != j)
          out.push_back(at + " corner " + std::to_string(j) + " repeats a corner");
      }
      if (shape) {
        if (!IsClose(VectorLength(f->normal), 1.0)) out.push_back(at + " has no unit normal");
        if (!IsSurfacePlanar(f)) out.push_back(at + " is not planar");
        if (!IsSurfaceConvex(f)) out.push_back(at + " is not convex");
        // The normal points into the sector: no vertex of it lies behind the surface.
        for (const TJKVertex* v : s->vertices)
          if (f->VertexCount() > 0 &&
              DotProduct(f->normal, Minus(v->AsVector(), f->GetVertex(0)->AsVector())) < -0.001) {
            out.push_back(at + " faces out of its sector");
            // One such line per surface, however many vertices lie behind it; the −0.001 margin
            // lets vertices on the plane pass.
            break;
          }
      }
      if (!f->Adjoin) continue;
      // The target must still be a surface of a sector in the level before its back pointer is
      // read; the else-if chain gives at most one adjoin line per surface, and the mirror test
      // runs only under the shape rules.
      if (!InLevel(lev, f->Adjoin->sector) || f->Adjoin->sector->surfaces.IndexOf(f->Adjoin) < 0)
        out.push_back(at + " is adjoined to a surface outside the level");
      else if (f->Adjoin->Adjoin != f)
        out.push_back(at + " is adjoined to " + Where(f->Adjoin->sector, f->Adjoin->num) +
                      ", which does not point back");
      else if (shape && !SurfacesMatch(f, f->Adjoin))
        out.push_back(at + " is adjoined to " + Where(f->Adjoin->sector, f->Adjoin->num) +
                      ", which is not its mirror");
    }
  }
  for (const TThing* t : lev.Things) {
    // A thing without a sector breaks no rule.
    if (!t->Sec) continue;
    if (!InLevel(lev, t->Sec))
      out.push_back("thing " + std::to_string(t->num) + " stands in a sector outside the level");
    else if (shape && !IsInSector(t->Sec, t->X, t->Y, t->Z))
      out.push_back("thing " + std::to_string(t->num) + " is not inside its sector");
  }
  for (int i = 0; i < lev.Cogs.Count(); ++i)
    for (const TCOGValue* v : lev.Cogs.GetItem(i)->vals) {
      // Looked up by address alone: a freed object must not be read.
      bool known = true;
      if (v->ObjSector()) known = InLevel(lev, v->ObjSector());
      if (v->ObjThing()) known = lev.Things.IndexOf(v->ObjThing()) >= 0;
      // A surface has no level list of its own, so it is searched for in every sector's surfaces.
      if (v->ObjSurface()) {
        known = false;
        for (const TJKSector* s : lev.sectors)
          known = known || s->surfaces.IndexOf(v->ObjSurface()) >= 0;
      }
      if (!known)
        out.push_back("cog " + std::to_string(i) + " value " + v->Name +
                      " names an object outside the level");
    }
  return out;
}

} // namespace

std::vector<std::string> LevelStructureProblems(const TJKLevel& lev) {
  return Problems(lev, false);
}

std::vector<std::string> LevelProblems(const TJKLevel& lev) {
  return Problems(lev, true);
}

void BuildCube(TJKLevel& lev) {
  // One cube of size 2 at the origin, carrying its own ambient and colormap values.
  TJKSector* s = AddCubeSector(lev, 0, 0, 0, 2);
  s->Ambient = 1.5;
  s->ColorMap = "cube.cmp";
  int k = 0;
  Decorate(s, k);
}

void BuildTwoRoomsWithItems(TJKLevel& lev) {
  BuildTwoRooms(lev);
  TJKSector* a = lev.sectors.GetItem(0);
  // Standing at (0.5, 0.5, 0.25) in room 0, the sector its frame values also start from.
  TThing* t = AddThingAt(lev, a, 0.5, 0.5, 0.25);
  t->AddValue("thingflags", "0x400");
  t->AddValue("frame", "(0.5/0.5/0.25:0/90/0)");
  t->AddValue("frame", "(0.75/0.5/0.5:0/0/0)");
  TMoxLight* l = lev.Lights.Add(lev.NewLight());
  l->X = 1.5;
  l->Y = 0.5;
  l->Z = 0.5;
  TCOG* cog = lev.Cogs.Add(std::make_unique<TCOG>());
  cog->FileName = "door.cog";
  mox::testing::AddReferenceValue(*cog, "room", ctSector, lev.sectors.GetItem(1));
  mox::testing::AddReferenceValue(*cog, "portal", ctSurface, a->surfaces.GetItem(5));
  mox::testing::AddReferenceValue(*cog, "crate", ctThing, t);
}

void BuildStackedCubes(TJKLevel& lev) {
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 0, 0, 1);
  TJKSector* c = AddCubeSector(lev, 1, 0, 1);
  // One counter for all three cubes, so their eighteen surfaces get distinct materials.
  int k = 0;
  for (TJKSector* s : {a, b, c})
    Decorate(s, k);
  // Each side points at the other and has its flags and Geo cleared to 0, the state that
  // BuildUnlinkedRooms reverses by setting 4.
  const auto link = [](TJKSurface* f, TJKSurface* g) {
    f->Adjoin = g;
    g->Adjoin = f;
    f->SurfFlags = f->FaceFlags = f->Geo = 0;
    g->SurfFlags = g->FaceFlags = g->Geo = 0;
  };
  // a's surface 1 pairs with b's surface 0, and b's surface 5 with c's surface 4.
  link(a->surfaces.GetItem(1), b->surfaces.GetItem(0));
  link(b->surfaces.GetItem(5), c->surfaces.GetItem(4));
  AddThingAt(lev, b, 0.5, 0.5, 1.5);
}

void BuildGameShaped(TJKLevel& lev) {
  mox::testing::GenerateGameShapedLevel(lev);
}

void BuildUnlinkedRooms(TJKLevel& lev) {
  BuildTwoRooms(lev);
  for (TJKSurface* f :
       {lev.sectors.GetItem(0)->surfaces.GetItem(5), lev.sectors.GetItem(1)->surfaces.GetItem(4)}) {
    f->Adjoin = nullptr;
    f->SurfFlags = f->FaceFlags = f->Geo = 4;
  }
}

namespace {

// A 2 × 1 box between z1 and z2 whose face at z1 (floor) or at z2 (ceiling) is two unit quads.
TJKSector* AddSplitBox(TJKLevel& lev, double z1, double z2, bool splitCeiling) {
  // zs is the height of the split face and zo that of the opposite one: splitCeiling with z1 = −1
  // and z2 = 0 gives zs = 0 and zo = −1, a split ceiling at z 0.
  const double zs = splitCeiling ? z2 : z1;
  const double zo = splitCeiling ? z1 : z2;
  // Vertices 0 to 5 ring the split face, with 1 and 4 at x = 1; surfaces 0 and 1 are the two
  // quads, 2 is the opposite face, 3 and 4 are the long walls of five corners that take in the mid
  // vertices, and 5 and 6 are the end walls.
  TJKSector* s = moxtest::AddPolySector(lev,
                                        {{0, 0, zs},
                                         {1, 0, zs},
                                         {2, 0, zs},
                                         {2, 1, zs},
                                         {1, 1, zs},
                                         {0, 1, zs},
                                         {0, 0, zo},
                                         {2, 0, zo},
                                         {2, 1, zo},
                                         {0, 1, zo}},
                                        {{0, 1, 4, 5},
                                         {1, 2, 3, 4},
                                         {6, 7, 8, 9},
                                         {0, 1, 2, 7, 6},
                                         {3, 4, 5, 9, 8},
                                         {0, 5, 9, 6},
                                         {2, 3, 8, 7}});
  int k = 0;
  Decorate(s, k);
  return s;
}

} // namespace

void BuildSplitFloorBox(TJKLevel& lev) {
  AddSplitBox(lev, 0, 1, false);
}

void BuildSplitFloorOverSplitCeiling(TJKLevel& lev) {
  TJKSector* top = AddSplitBox(lev, 0, 1, false);
  TJKSector* below = AddSplitBox(lev, -1, 0, true);
  // Only the two quads are paired, each with the quad of the other box over the same x range.
  for (int i = 0; i < 2; ++i) {
    TJKSurface* a = top->surfaces.GetItem(i);
    TJKSurface* b = below->surfaces.GetItem(i);
    a->Adjoin = b;
    b->Adjoin = a;
    a->SurfFlags = a->FaceFlags = a->Geo = 0;
    b->SurfFlags = b->FaceFlags = b->Geo = 0;
  }
}

void BuildBoxWithEdgeVertex(TJKLevel& lev) {
  // Vertex 8 at (0.5, 0, 0) is a corner of surface 0, the floor, and of surface 2, the y = 0 wall.
  TJKSector* s = moxtest::AddPolySector(
      lev,
      {{0, 0, 0},
       {1, 0, 0},
       {1, 1, 0},
       {0, 1, 0},
       {0, 0, 1},
       {1, 0, 1},
       {1, 1, 1},
       {0, 1, 1},
       {0.5, 0, 0}},
      {{0, 8, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1, 8}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}});
  int k = 0;
  Decorate(s, k);
}

void BuildBoxWithRaisedFloorCorner(TJKLevel& lev) {
  TJKSector* s = moxtest::AddBox(lev, 0, 0, 0, 1, 1, 1);
  int k = 0;
  Decorate(s, k);
  // Moved after Decorate and without any recalculation, so the texture data and normals still
  // match the flat floor.
  s->vertices.GetItem(2)->z = 0.5;
}

std::string CommandTestName(const ::testing::TestParamInfo<TLevelCommand>& info) {
  std::string name = info.param.name;
  // Cast to unsigned char first, since isalnum is undefined for negative char values; "split
  // floor/merge" becomes "split_floor_merge".
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

void TLevelCommandTest::SetUp() {
  ResetMessages();
  ResetLevel();
  // The texture scale a level takes when it is emptied, so that texture mapping has a scale.
  Level->PPU = 320.0;
  ResetLevelHooks();
  ClearUndoBuffer();
  // Saved before undo is forced on, so TearDown can put back the state the test found.
  savedUndoEnabled_ = UndoEnabled;
  UndoEnabled = true;
  LevelHooks().Notify = &notify;
  InstallUndoHook();
}

// Undoes SetUp in reverse order.
void TLevelCommandTest::TearDown() {
  ClearUndoBuffer();
  ResetLevelHooks();
  UndoEnabled = savedUndoEnabled_;
  ResetLevel();
  ResetMessages();
}

void TLevelCommandTest::RunCommand(const TLevelCommand& c) {
  SCOPED_TRACE(c.name);
  c.build(L());
  // Taken before the command runs, since a refused command or an undo must give back exactly these
  // problems; a failing ASSERT returns early, so the command never runs on a wrong fixture.
  const std::vector<std::string> fixture = LevelProblems(L());
  if (c.soundFixture)
    ASSERT_EQ(fixture, std::vector<std::string>{}) << "the fixture itself";
  else
    ASSERT_NE(fixture, std::vector<std::string>{}) << "the fixture is not broken";
  const std::string before = DumpLevel(L());
  {
    TUndoScope undo(c.name);
    c.run(L());
  }
  // A command that changes the level must leave resultProblems, which is empty by default; a
  // refused one must leave the fixture's own problems.
  EXPECT_EQ(LevelProblems(L()), c.changes ? c.resultProblems : fixture);
  if (c.changes)
    EXPECT_NE(DumpLevel(L()), before) << "the command changed nothing";
  else
    EXPECT_EQ(DumpLevel(L()), before) << "a refused command changed the level";
  if (c.check) c.check(L());
  // Undo comes after the command's own check, which therefore sees the result.
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before) << "undo did not restore the level";
  EXPECT_EQ(LevelProblems(L()), fixture) << "after undo";
}

} // namespace mox::test
