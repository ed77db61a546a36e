#include "editor/undo/Undo.h"

#include "../../level/CubeSector.h"
#include "EditorFixtures.h"
#include "LevelCommandTable.h"
#include "editor/ops/Delete.h"
#include "editor/undo/SnapshotRecords.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <climits>
#include <gtest/gtest.h>

namespace mox {
namespace {

using test::DumpLevel;

// A fresh level with the undo buffer and a recording notification sink installed.
class UndoTest : public test::TLevelCommandTest {};

TThing* AddThing(TJKLevel& lev, double x) {
  TThing* t = lev.Things.Add(lev.NewThing());
  t->Template = "crate";
  t->X = x;
  t->Y = 0.5;
  t->Z = 0.25;
  t->YAW = 90;
  t->layer = 1;
  t->Sec = lev.sectors.Count() > 0 ? lev.sectors.GetItem(0) : nullptr;
  t->AddValue("thingflags", "0x400");
  t->AddValue("frame", "(1/2/3:0/90/0)");
  lev.RenumThings();
  return t;
}

TMoxLight* AddLight(TJKLevel& lev) {
  TMoxLight* l = lev.Lights.Add(lev.NewLight());
  l->X = 1;
  l->Y = 2;
  l->Z = 3;
  l->Intensity = 7.5;
  l->Range = 4;
  l->Flags = 1;
  l->R = 0.5f;
  l->G = 0.25f;
  l->B = 1;
  l->RGBIntensity = 3;
  l->RGBRange = 9;
  l->Layer = 2;
  return l;
}

TEST_F(UndoTest, GeometryAndValueChangesOfASectorAreRestoredExactly) {
  test::BuildTwoRooms(L());
  AddThing(L(), 0.5);
  const std::string before = DumpLevel(L());
  TJKSector* a = L().sectors.GetItem(0);

  StartUndo("Move and restyle");
  hooks::SaveUndoForSector(a, ucChanged, uwAll);
  for (TJKVertex* v : a->vertices)
    v->z += 2;
  a->ColorMap = "other.cmp";
  a->Layer = 5;
  a->surfaces.GetItem(0)->Material = "floor.mat";
  a->surfaces.GetItem(0)->TXVertices->GetItem(1)->u = 99;
  // A second snapshot in the same command is ignored: the first one wins.
  hooks::SaveUndoForSector(a, ucChanged, uwAll);
  for (TJKVertex* v : a->vertices)
    v->x += 10;
  // Geometry that changes shape: an extra vertex, a surface less, a corner less.
  a->NewVertex()->x = 42;
  a->surfaces.GetItem(1)->DeleteVertex(3);
  a->surfaces.Delete(3);
  ASSERT_NE(DumpLevel(L()), before);

  notify.log.clear();
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_TRUE(UndoStack.empty());
  EXPECT_EQ(notify.log, (std::vector<std::string>{"SC~ " + std::to_string(a->ID),
                                                  "SC~ " + std::to_string(a->ID)}));
}

TEST_F(UndoTest, GeometryRestoreRemovesSurfacesAndTheirAdjoinsSafely) {
  test::BuildTwoRooms(L());
  TJKSector* a = L().sectors.GetItem(0);
  TJKSector* b = L().sectors.GetItem(1);
  // Remember a without its adjoined wall, then give it the wall again as a new last surface.
  auto wall = a->surfaces.Take(5);
  wall->Adjoin = nullptr;
  b->surfaces.GetItem(4)->Adjoin = nullptr;
  const std::string before = DumpLevel(L());
  StartUndo("Add wall");
  hooks::SaveUndoForSector(a, ucChanged, uwGeometry);
  TJKSurface* added = a->surfaces.Add(std::move(wall));
  added->Adjoin = b->surfaces.GetItem(4);
  b->surfaces.GetItem(4)->Adjoin = added;
  ApplyUndo();
  // b's wall no longer points at the freed surface; the built-in reference clearing also gave it
  // the unadjoined defaults and told the map.
  EXPECT_EQ(b->surfaces.GetItem(4)->Adjoin, nullptr);
  EXPECT_EQ(b->surfaces.GetItem(4)->Geo, 4);
  EXPECT_EQ(a->surfaces.Count(), 5);
  b->surfaces.GetItem(4)->SurfFlags = 0;
  b->surfaces.GetItem(4)->FaceFlags = 0;
  b->surfaces.GetItem(4)->Geo = 0;
  EXPECT_EQ(DumpLevel(L()), before);
}

TEST_F(UndoTest, CreationIsUndoneByDeletionOnlyWithTheGeometryBit) {
  test::BuildTwoRooms(L());
  const std::string before = DumpLevel(L());
  StartUndo("New sector");
  TJKSector* c = test::AddCubeSector(L(), 5, 5, 5);
  hooks::SaveUndoForSector(c, ucCreated, uwAll);
  TThing* t = AddThing(L(), 1);
  hooks::SaveUndoForThing(t, ucCreated);
  TMoxLight* l = AddLight(L());
  hooks::SaveUndoForLight(l, ucCreated);
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);

  StartUndo("Values only");
  TJKSector* d = test::AddCubeSector(L(), 5, 5, 5);
  hooks::SaveUndoForSector(d, ucCreated, uwValues);
  ApplyUndo();
  EXPECT_EQ(L().sectors.Count(), 3);
}

TEST_F(UndoTest, DeletedSectorComesBackWithItsIdAndBothSidesOfItsAdjoin) {
  test::BuildTwoRooms(L());
  test::AddCubeSector(L(), 0, 5, 0);
  TThing* t = AddThing(L(), 0.5);
  t->Sec = L().sectors.GetItem(2);
  const std::string before = DumpLevel(L());
  const int idA = L().sectors.GetItem(0)->ID;

  StartUndo("Delete Sector(s)");
  // What the delete operation does: the deletion and the neighbours it unlinks are recorded.
  TJKSector* a = L().sectors.GetItem(0);
  hooks::SaveUndoForSector(a, ucDeleted, uwAll);
  hooks::SaveUndoForSector(L().sectors.GetItem(1), ucChanged, uwValues);
  TJKSurface* wallB = L().sectors.GetItem(1)->surfaces.GetItem(4);
  wallB->Adjoin = nullptr;
  wallB->SurfFlags = wallB->FaceFlags = wallB->Geo = 4;
  std::unique_ptr<TJKSector> gone = L().sectors.Take(0);
  gone.reset();
  L().RenumSecs();
  ASSERT_EQ(L().GetSectorByID(idA), -1);

  notify.log.clear();
  ApplyUndo();
  ASSERT_GE(L().GetSectorByID(idA), 0);
  EXPECT_EQ(L().GetSectorByID(idA), 0); // back at its old position
  // The thing's sector is by position, and the sector it named is untouched.
  EXPECT_EQ(DumpLevel(L()), before);
  EXPECT_EQ(notify.log.front(), "SC+ " + std::to_string(idA));
}

// Deletions of several sectors and things in one record, in any order and mixed with a
// creation, come back each at its old position: the numbers that COG values hold as text name
// the same objects again.
TEST_F(UndoTest, DeletionsComeBackAtTheirOldPositions) {
  for (int i = 0; i < 6; ++i)
    test::AddCubeSector(L(), 3.0 * i, 0, 0);
  for (int i = 0; i < 6; ++i)
    AddThing(L(), 0.5 + i)->Sec = nullptr;
  const std::string before = DumpLevel(L());
  const auto ids = [](const auto& list) {
    std::vector<int> r;
    for (const auto* item : list)
      r.push_back(item->ID);
    return r;
  };
  const std::vector<int> sectors = ids(L().sectors), things = ids(L().Things);
  for (const std::vector<int>& order :
       {std::vector<int>{4, 1, 0}, std::vector<int>{0, 1, 4}, std::vector<int>{2, 2, 3}}) {
    StartUndo("Delete");
    TJKSector* made = test::AddCubeSector(L(), 50, 0, 0);
    hooks::SaveUndoForSector(made, ucCreated, uwAll);
    for (int at : order) {
      if (at >= L().sectors.Count() - 1) continue;
      hooks::SaveUndoForSector(L().sectors.GetItem(at), ucDeleted, uwAll);
      L().sectors.Delete(at);
      hooks::SaveUndoForThing(L().Things.GetItem(at), ucDeleted);
      L().Things.Delete(at);
    }
    L().RenumSecs();
    L().RenumThings();
    ApplyUndo();
    EXPECT_EQ(ids(L().sectors), sectors);
    EXPECT_EQ(ids(L().Things), things);
    EXPECT_TRUE(DumpLevel(L()) == before);
  }
}

TEST_F(UndoTest, ValueRestoreRelinksWithoutUnlinkingTheNeighboursNewPartner) {
  test::BuildTwoRooms(L());
  TJKSector* a = L().sectors.GetItem(0);
  TJKSector* b = L().sectors.GetItem(1);
  TJKSector* c = test::AddCubeSector(L(), 2, 0, 0);
  TJKSurface* sa = a->surfaces.GetItem(5);
  TJKSurface* sb = b->surfaces.GetItem(4);
  TJKSurface* sc = c->surfaces.GetItem(4);
  StartUndo("Relink");
  hooks::SaveUndoForSector(a, ucChanged, uwValues);
  sa->Adjoin = nullptr;
  sb->Adjoin = sc;
  sc->Adjoin = sb;
  ApplyUndo();
  EXPECT_EQ(sa->Adjoin, sb);
  EXPECT_EQ(sb->Adjoin, sa);
  // c was not recorded: its wall still names b's wall, a one-sided adjoin.
  EXPECT_EQ(sc->Adjoin, sb);
  sc->Adjoin = nullptr;
}

TEST_F(UndoTest, SectorLightTintAndVolumeComeBackInSinglePrecision) {
  TJKSector* s = test::AddCubeSector(L());
  s->Ambient = 0.1;
  s->Tint = TTint{0.3, 0.7, 1.0 / 3};
  s->Volume = 0.9;
  StartUndo("Light");
  hooks::SaveUndoForSector(s, ucChanged, uwValues);
  s->Ambient = 5;
  ApplyUndo();
  EXPECT_EQ(s->Ambient, static_cast<double>(0.1f));
  EXPECT_EQ(s->Tint.G, static_cast<double>(0.7f));
  EXPECT_EQ(s->Tint.B, static_cast<double>(static_cast<float>(1.0 / 3)));
  EXPECT_EQ(s->Volume, static_cast<double>(0.9f));
}

TEST_F(UndoTest, ThingChangeDeletionAndLongValuesAreRestoredWhole) {
  test::BuildTwoRooms(L());
  TThing* t = AddThing(L(), 0.5);
  // A values text far beyond the record's 256 characters.
  for (int i = 0; i < 30; ++i)
    t->AddValue("cog", "script_number_" + std::to_string(i) + ".cog");
  AddThing(L(), 1.5);
  const std::string before = DumpLevel(L());
  const int id = t->ID;

  StartUndo("Move thing");
  hooks::SaveUndoForThing(t, ucChanged);
  t->X = 100;
  t->Template = "ghost";
  t->vals.Delete(0);
  t->AddValue("extra", "1");
  t->Sec = nullptr;

  StartUndo("Delete Thing(s)");
  hooks::SaveUndoForThing(t, ucDeleted);
  L().Things.Delete(0);
  L().RenumThings();

  notify.log.clear();
  ApplyUndo();
  // Back with its old ID at its old position, so the older record still finds it.
  ASSERT_EQ(L().GetThingByID(id), 0);
  EXPECT_EQ(notify.log, std::vector<std::string>{"TH+ " + std::to_string(id)});
  ApplyUndo();
  TThing* back = L().Things.GetItem(0);
  EXPECT_EQ(back->vals.Count(), 32);
  EXPECT_EQ(back->vals.GetItem(31)->String, "script_number_29.cog");
  EXPECT_EQ(DumpLevel(L()), before);
}

// Modes a file gave beyond the range the game draws, and beyond the records' byte, are kept by
// the reader: an edit of their sector records them, and its undo gives them back whole.
TEST_F(UndoTest, ModesBeyondTheRecordsByteAreRestoredWhole) {
  test::BuildTwoRooms(L());
  TJKSurface* f = L().sectors.GetItem(0)->surfaces.GetItem(1);
  f->Geo = -7;
  f->Light = 300;
  f->Tex = INT_MIN;
  const std::string before = DumpLevel(L());

  StartUndo("Change surface(s)");
  hooks::SaveUndoForSector(f->sector, ucChanged, uwValues);
  f->Geo = 4;
  f->Light = 3;
  f->Tex = 1;
  ApplyUndo();
  EXPECT_EQ(f->Geo, -7);
  EXPECT_EQ(f->Light, 300);
  EXPECT_EQ(f->Tex, INT_MIN);
  EXPECT_EQ(DumpLevel(L()), before);
}

// Names longer than the records' fields (32 characters for a colormap, 48 for a sound, a
// material or a template), as long as the level's files hold, come back whole.
TEST_F(UndoTest, NamesLongerThanTheRecordsFieldsAreRestoredWhole) {
  test::BuildTwoRooms(L());
  TJKSector* a = L().sectors.GetItem(0);
  a->ColorMap = std::string(90, 'c') + ".cmp";
  a->Sound = std::string(90, 's') + ".wav";
  a->surfaces.GetItem(2)->Material = std::string(90, 'm') + ".mat";
  TThing* t = AddThing(L(), 0.5);
  t->Template = std::string(98, 't');
  const std::string before = DumpLevel(L());

  StartUndo("Restyle");
  hooks::SaveUndoForSector(a, ucChanged, uwValues);
  hooks::SaveUndoForThing(t, ucChanged);
  a->Flags = 0x10;
  a->ColorMap = "dflt.cmp";
  a->surfaces.GetItem(2)->Material = "dflt.mat";
  t->Template = "crate";
  ApplyUndo();
  EXPECT_EQ(a->ColorMap, std::string(90, 'c') + ".cmp");
  EXPECT_EQ(a->Sound, std::string(90, 's') + ".wav");
  EXPECT_EQ(a->surfaces.GetItem(2)->Material, std::string(90, 'm') + ".mat");
  EXPECT_EQ(L().Things.GetItem(0)->Template, std::string(98, 't'));
  EXPECT_EQ(DumpLevel(L()), before);

  // A deleted thing comes back with its whole template too.
  StartUndo("Delete Thing(s)");
  hooks::SaveUndoForThing(L().Things.GetItem(0), ucDeleted);
  L().Things.Delete(0);
  L().RenumThings();
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
}

TEST_F(UndoTest, LightsAreRestoredInPlaceOrWithTheirOldId) {
  TMoxLight* l = AddLight(L());
  AddLight(L())->X = 50;
  const std::string before = DumpLevel(L());
  const int id = l->ID;

  StartUndo("Change light");
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = -1;
  l->Layer = 9;
  l->RGBIntensity = 0.5f;
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
  EXPECT_EQ(L().Lights.Count(), 2);

  StartUndo("Change light");
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = -1;
  StartUndo("Delete light");
  hooks::SaveUndoForLight(l, ucDeleted);
  L().Lights.Delete(0);
  ApplyUndo();
  ApplyUndo();
  ASSERT_EQ(L().GetLightByID(id), 0);
  TMoxLight* back = L().Lights.GetItem(0);
  EXPECT_EQ(back->X, 1.0);
  EXPECT_EQ(back->Layer, 2);
  // Fields outside the record keep the new light's defaults.
  EXPECT_EQ(back->RGBRange, 0.0);
}

TEST_F(UndoTest, FiveRecordsAreKeptAndRecordingGoesOnIntoTheCurrentOne) {
  TMoxLight* l = AddLight(L());
  for (int i = 1; i <= 6; ++i) {
    StartUndo("Step " + std::to_string(i));
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = i * 10;
  }
  EXPECT_EQ(UndoStack.size(), 5u);
  EXPECT_EQ(GetUndoName(), "Step 6");
  for (int i = 6; i >= 2; --i) {
    EXPECT_EQ(GetUndoName(), "Step " + std::to_string(i));
    ApplyUndo();
  }
  EXPECT_EQ(l->X, 10.0); // the state after step 1; its record is gone
  EXPECT_EQ(GetUndoName(), "");
  ApplyUndo();
  EXPECT_EQ(l->X, 10.0);

  // After an Undo, a recording without StartUndo joins the previous command's record.
  StartUndo("A");
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = 1;
  StartUndo("B");
  ApplyUndo();
  TMoxLight* l2 = AddLight(L());
  hooks::SaveUndoForLight(l2, ucCreated);
  EXPECT_EQ(CurUndoRec->name, "A");
  EXPECT_EQ(CurUndoRec->ltchanges.Count(), 2);
  ApplyUndo();
  EXPECT_EQ(L().Lights.Count(), 1);
  EXPECT_EQ(l->X, 10.0);
}

// A record that ends holding nothing is not kept and costs no other record its place: a command's
// scope drops it at its end, a record opened without one goes when the next starts, and a new
// record frees the oldest only with its first change.
TEST_F(UndoTest, ARecordThatEndsHoldingNothingIsNotKept) {
  TMoxLight* l = AddLight(L());
  const auto names = [] {
    std::vector<std::string> out;
    for (const auto& rec : UndoStack)
      out.push_back(rec->name);
    return out;
  };
  for (int i = 1; i <= kUndoRecordLimit; ++i) {
    StartUndo("Step " + std::to_string(i));
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = i;
  }
  const std::vector<std::string> five = {"Step 1", "Step 2", "Step 3", "Step 4", "Step 5"};
  { TUndoScope refused("Refused"); }
  EXPECT_EQ(names(), five);
  EXPECT_EQ(GetUndoName(), "Step 5");
  // Recording without StartUndo goes on into the newest record again.
  TMoxLight* other = AddLight(L());
  hooks::SaveUndoForLight(other, ucChanged);
  EXPECT_EQ(CurUndoRec->name, "Step 5");
  EXPECT_EQ(CurUndoRec->ltchanges.Count(), 2);

  StartUndo("Drag without a move");
  EXPECT_EQ(GetUndoName(), "Drag without a move");
  EXPECT_EQ(UndoStack.size(), 6u);
  StartUndo("Moved");
  EXPECT_EQ(UndoStack.size(), 6u);
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = 6;
  EXPECT_EQ(names(), (std::vector<std::string>{"Step 2", "Step 3", "Step 4", "Step 5", "Moved"}));

  // A scope whose command changed something keeps its record.
  {
    TUndoScope kept("Kept");
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = 7;
  }
  EXPECT_EQ(GetUndoName(), "Kept");
  ApplyUndo();
  EXPECT_EQ(l->X, 6.0);
  ApplyUndo();
  EXPECT_EQ(l->X, 5.0);
  EXPECT_EQ(GetUndoName(), "Step 5");
}

// A record that its opener goes on filling (a plug-in's) opens with its opener's first change and
// takes the opener's changes only while it is the newest: once the user made a newer record, or
// it was undone or pushed out, the opener's next change opens a record of its own above the
// others, so that each Undo gives back the state its record began with.
TEST_F(UndoTest, AHandlesChangesGoIntoARecordOfItsOwnAboveTheNewest) {
  TMoxLight* l = AddLight(L());
  l->X = 0;
  const auto names = [] {
    std::vector<std::string> out;
    for (const auto& rec : UndoStack)
      out.push_back(rec->name);
    return out;
  };
  TUndoHandle plugin;
  const auto pluginMoves = [&](double x) {
    TUndoInto into(&plugin);
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = x;
  };
  const auto userMoves = [&](double x) {
    TUndoScope undo("User");
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = x;
  };
  plugin.Start("Plug-in");
  EXPECT_TRUE(UndoStack.empty());
  pluginMoves(1);
  pluginMoves(2);
  userMoves(3);
  pluginMoves(4);
  EXPECT_EQ(names(), (std::vector<std::string>{"Plug-in", "User", "Plug-in"}));
  EXPECT_EQ(GetUndoName(), "Plug-in");
  ApplyUndo();
  EXPECT_EQ(l->X, 3.0);
  ApplyUndo();
  EXPECT_EQ(l->X, 2.0);
  // Undone, it opens anew, above the others.
  pluginMoves(5);
  EXPECT_EQ(names(), (std::vector<std::string>{"Plug-in", "Plug-in"}));
  ApplyUndo();
  EXPECT_EQ(l->X, 2.0);
  ApplyUndo();
  EXPECT_EQ(l->X, 0.0);
  pluginMoves(6);
  EXPECT_EQ(names(), (std::vector<std::string>{"Plug-in"}));
  // Pushed out by five commands, it opens anew above them.
  for (int i = 1; i <= kUndoRecordLimit; ++i)
    userMoves(6 + i);
  pluginMoves(20);
  EXPECT_EQ(names(), (std::vector<std::string>{"User", "User", "User", "User", "Plug-in"}));
  ApplyUndo();
  EXPECT_EQ(l->X, 11.0);
  // A change that records nothing leaves no record and costs the oldest none.
  for (int i = 0; i < 2; ++i)
    userMoves(12 + i);
  ASSERT_EQ(UndoStack.size(), 5u);
  const std::uint64_t oldest = UndoStack.front()->serial;
  {
    TUndoInto into(&plugin);
    SaveUndoChange(&TUndoRec::cgchanges, 1, [] { return std::unique_ptr<TUndoChange>(); });
  }
  EXPECT_EQ(UndoStack.size(), 5u);
  EXPECT_EQ(UndoStack.front()->serial, oldest);
  EXPECT_EQ(GetUndoName(), "User");
  // Released, or never started, a handle's changes go into the current record.
  plugin.Release();
  pluginMoves(30);
  EXPECT_EQ(UndoStack.size(), 5u);
  ApplyUndo();
  EXPECT_EQ(l->X, 12.0);
}

TEST_F(UndoTest, WithUndoDisabledNothingIsRecorded) {
  TMoxLight* l = AddLight(L());
  StartUndo("Kept");
  UndoEnabled = false;
  StartUndo("Not kept");
  EXPECT_TRUE(UndoStack.empty());
  EXPECT_EQ(GetUndoName(), "");
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = 5;
  ApplyUndo();
  EXPECT_EQ(l->X, 5.0);
}

TEST_F(UndoTest, AFieldThatDoesNotFitRaisesAndRecordsNothing) {
  TJKSector* s = test::AddCubeSector(L());
  s->Layer = 40000;
  StartUndo("Too far");
  EXPECT_THROW(hooks::SaveUndoForSector(s, ucChanged, uwValues), ERangeError);
  EXPECT_EQ(CurUndoRec->scvchanges.Count(), 0);
  s->Layer = 0;
  // A surface mode is kept whole beside the record's byte, so a mode a file gave beyond it
  // records.
  s->surfaces.GetItem(0)->Geo = 300;
  EXPECT_NO_THROW(SaveUndoForSector(s, ucChanged, uwValues));
  EXPECT_EQ(CurUndoRec->scvchanges.Count(), 1);
  EXPECT_NO_THROW(SaveUndoForSector(s, ucChanged, uwGeometry));
  EXPECT_EQ(CurUndoRec->scgchanges.Count(), 1);
}

TEST_F(UndoTest, AnOpenCommandScopeFailsLoudlyOnNestingAndUndo) {
  TMoxLight* l = AddLight(L());
  {
    TUndoScope scope("Outer");
    EXPECT_TRUE(UndoScopeOpen());
    EXPECT_THROW(TUndoScope inner("Inner"), EMoxError);
    EXPECT_THROW(StartUndo("Inner"), EMoxError);
    EXPECT_THROW(ApplyUndo(), EMoxError);
    hooks::SaveUndoForLight(l, ucChanged);
    l->X = 3;
  }
  EXPECT_FALSE(UndoScopeOpen());
  EXPECT_EQ(GetUndoName(), "Outer");
  ApplyUndo();
  EXPECT_EQ(l->X, 1.0);
}

// A change of a kind the buffer does not know, as a later command would add one.
class TCountingChange : public TUndoChange {
public:
  explicit TCountingChange(std::vector<int>* log) : log_(log) {}
  void Undo(int id) override {
    log_->push_back(id);
    // Undo records nothing while it runs.
    EXPECT_EQ(CurUndoRec, nullptr);
  }

private:
  std::vector<int>* log_;
};

TEST_F(UndoTest, ChangesOfOtherKindsJoinARecordThroughTheGenericCall) {
  std::vector<int> log;
  TMoxLight* l = AddLight(L());
  StartUndo("Cog edit");
  for (int id : {7, 8, 7})
    SaveUndoChange(&TUndoRec::cgchanges, id,
                   [&] { return std::make_unique<TCountingChange>(&log); });
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = 9;
  EXPECT_EQ(CurUndoRec->cgchanges.Count(), 2);
  ApplyUndo();
  EXPECT_EQ(log, (std::vector<int>{7, 8}));
  EXPECT_EQ(l->X, 1.0);
}

TEST_F(UndoTest, ChangesOfObjectsThatAreGoneOrBackAlreadyAreSkipped) {
  TThing* t = AddThing(L(), 1);
  const int id = t->ID;
  StartUndo("Change");
  hooks::SaveUndoForThing(t, ucChanged);
  L().Things.Delete(0);
  EXPECT_NO_THROW(ApplyUndo());
  EXPECT_EQ(L().Things.Count(), 0);

  TThing* u = AddThing(L(), 2);
  StartUndo("Delete");
  hooks::SaveUndoForThing(u, ucDeleted);
  ApplyUndo(); // still there: nothing is re-created
  EXPECT_EQ(L().Things.Count(), 1);
  EXPECT_EQ(L().GetThingByID(id), -1);
}

TEST_F(UndoTest, ObjectsChangedAndThenDeletedInOneRecordComeBackAsTheyWereFirst) {
  // As a merge of several sectors does: a sector changes in one step and is deleted in the next.
  test::BuildTwoRooms(L());
  TThing* t = AddThing(L(), 0.5);
  TMoxLight* l = AddLight(L());
  l->RGBRange = 0; // outside the light record: a re-created light has the default
  const std::string before = DumpLevel(L());
  StartUndo("Merge sectors");
  TJKSector* b = L().sectors.GetItem(1);
  hooks::SaveUndoForSector(b, ucChanged, uwAll);
  b->vertices.GetItem(0)->x += 1;
  b->Ambient = 9;
  hooks::SaveUndoForThing(t, ucChanged);
  t->X = 7;
  hooks::SaveUndoForLight(l, ucChanged);
  l->X = 7;
  DeleteSector(L(), 1);
  DeleteThing(L(), 0);
  DeleteLight(L(), 0);
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
}

} // namespace
} // namespace mox
