#include "LevelCommandTable.h"

#include "../level/CubeSector.h"
#include "../level/SectorBuilder.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <cctype>

namespace mox::test {

namespace {

std::string Where(const TJKSector* s, int sf = -1) {
  std::string w = "sector " + std::to_string(s->num);
  if (sf >= 0) w += " surface " + std::to_string(sf);
  return w;
}

bool InLevel(const TJKLevel& lev, const TJKSector* s) {
  return lev.sectors.IndexOf(s) >= 0;
}

// Gives every surface its own material, light, scale and texture coordinates that follow the
// corners' positions, so texture mapping changes show.
void Decorate(TJKSector* s, int& k) {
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
  lev.RenumThings();
  return t;
}

} // namespace

std::vector<std::string> LevelProblems(const TJKLevel& lev) {
  std::vector<std::string> out;
  for (const TJKSector* s : lev.sectors) {
    if (s->vertices.Count() == 0) out.push_back(Where(s) + " has no vertices");
    if (s->surfaces.Count() == 0) out.push_back(Where(s) + " has no surfaces");
    if (s->level != &lev) out.push_back(Where(s) + " belongs to another level");
    for (const TJKVertex* v : s->vertices)
      if (v->Sector != s) out.push_back(Where(s) + " holds a vertex of another sector");
    for (int i = 0; i < s->surfaces.Count(); ++i) {
      const TJKSurface* f = s->surfaces.GetItem(i);
      if (f->sector != s) out.push_back(Where(s, i) + " names another sector");
      if (f->VertexCount() < 3)
        out.push_back(Where(s, i) + " has " + std::to_string(f->VertexCount()) + " corners");
      if (f->TXVertices->Count() != f->VertexCount())
        out.push_back(Where(s, i) + " has a texture vertex count unlike its corner count");
      for (int j = 0; j < f->VertexCount(); ++j)
        if (s->vertices.IndexOf(f->Vertices->GetItem(j)) < 0)
          out.push_back(Where(s, i) + " corner " + std::to_string(j) + " is not a vertex of it");
      if (!f->Adjoin) continue;
      if (!InLevel(lev, f->Adjoin->sector) || f->Adjoin->sector->surfaces.IndexOf(f->Adjoin) < 0)
        out.push_back(Where(s, i) + " is adjoined to a surface outside the level");
      else if (f->Adjoin->Adjoin != f)
        out.push_back(Where(s, i) + " is adjoined to " + Where(f->Adjoin->sector, f->Adjoin->num) +
                      ", which does not point back");
    }
  }
  for (const TThing* t : lev.Things)
    if (t->Sec && !InLevel(lev, t->Sec))
      out.push_back("thing " + std::to_string(t->num) + " stands in a sector outside the level");
  return out;
}

void BuildCube(TJKLevel& lev) {
  TJKSector* s = AddCubeSector(lev, 0, 0, 0, 2);
  s->Ambient = 1.5;
  s->ColorMap = "cube.cmp";
  int k = 0;
  Decorate(s, k);
}

void BuildTwoRoomsWithItems(TJKLevel& lev) {
  BuildTwoRooms(lev);
  TJKSector* a = lev.sectors.GetItem(0);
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
  const auto value = [&](const char* name, uint8_t type, void* obj) {
    auto v = std::make_unique<TCOGValue>();
    v->Name = name;
    v->cogtype = type;
    v->obj = obj;
    cog->vals.Add(std::move(v));
  };
  value("room", ctSector, lev.sectors.GetItem(1));
  value("portal", ctSurface, a->surfaces.GetItem(5));
  value("crate", ctThing, t);
}

void BuildStackedCubes(TJKLevel& lev) {
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 0, 0, 1);
  TJKSector* c = AddCubeSector(lev, 1, 0, 1);
  int k = 0;
  for (TJKSector* s : {a, b, c})
    Decorate(s, k);
  const auto link = [](TJKSurface* f, TJKSurface* g) {
    f->Adjoin = g;
    g->Adjoin = f;
    f->SurfFlags = f->FaceFlags = f->Geo = 0;
    g->SurfFlags = g->FaceFlags = g->Geo = 0;
  };
  link(a->surfaces.GetItem(1), b->surfaces.GetItem(0));
  link(b->surfaces.GetItem(5), c->surfaces.GetItem(4));
  AddThingAt(lev, b, 0.5, 0.5, 1.5);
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
  const double zs = splitCeiling ? z2 : z1;
  const double zo = splitCeiling ? z1 : z2;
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
  s->vertices.GetItem(2)->z = 0.5;
}

std::string CommandTestName(const ::testing::TestParamInfo<TLevelCommand>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

void TLevelCommandTest::SetUp() {
  ResetMessages();
  ResetLevel();
  ResetLevelHooks();
  ClearUndoBuffer();
  savedUndoEnabled_ = UndoEnabled;
  UndoEnabled = true;
  LevelHooks().Notify = &notify;
  InstallUndoHook();
}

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
  ASSERT_EQ(LevelProblems(L()), std::vector<std::string>{}) << "the fixture itself";
  const std::string before = DumpLevel(L());
  {
    TUndoScope undo(c.name);
    c.run(L());
  }
  EXPECT_EQ(LevelProblems(L()), std::vector<std::string>{});
  if (c.changes)
    EXPECT_NE(DumpLevel(L()), before) << "the command changed nothing";
  else
    EXPECT_EQ(DumpLevel(L()), before) << "a refused command changed the level";
  if (c.check) c.check(L());
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before) << "undo did not restore the level";
  EXPECT_EQ(LevelProblems(L()), std::vector<std::string>{}) << "after undo";
}

} // namespace mox::test
