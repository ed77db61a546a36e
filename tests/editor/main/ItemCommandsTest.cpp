// The main window's item commands over the two-room level: copies at the cursor with their
// selection and undo, frames, things into sectors, doors and COG values.

#include "MainCommandFixture.h"

#include "../../level/FileFixtures.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <functional>

namespace mox {
namespace {

class ItemCommandsTest : public test::TMainCommandTest {
protected:
  TThing* Thing(int i) { return L().Things.GetItem(i); }
  TMoxLight* Light(int i) { return L().Lights.GetItem(i); }
  std::string Values(const TThing* t) {
    std::string s;
    for (const TTplValue* v : t->vals)
      s += v->Name + "=" + v->AsString() + " ";
    return s;
  }
};

TEST_F(ItemCommandsTest, LightsAreCopiedByTheCursorsOffsetAndBecomeTheSelection) {
  main->SetMapMode(mmLight);
  Light(0)->Z = 0;
  for (double x : {3.0, 4.0}) {
    TMoxLight* l = L().Lights.Add(L().NewLight());
    l->X = x;
    l->Intensity = x;
    l->Flags = 1;
  }
  main->LTSel.AddLT(1);
  main->LTSel.AddLT(2);
  main->CurLT = 0;
  CursorAt(2.5, 0.5); // 1 unit right of the current light
  main->AddLightsAtCursor(view.cursorX, view.cursorY);
  ASSERT_EQ(L().Lights.Count(), 6);
  EXPECT_EQ(GetUndoName(), "Add light(s)");
  // Each copy 1 unit right of its source, in the selection's order (the current light last).
  EXPECT_DOUBLE_EQ(Light(3)->X, 4.0);
  EXPECT_DOUBLE_EQ(Light(4)->X, 5.0);
  EXPECT_DOUBLE_EQ(Light(5)->X, 2.5);
  EXPECT_DOUBLE_EQ(Light(3)->Intensity, 3.0);
  EXPECT_EQ(Light(3)->Flags, 1);
  EXPECT_EQ(main->LTSel.Count(), 3);
  EXPECT_EQ(main->LTSel.GetLT(0), 3);
  EXPECT_EQ(main->CurLT, 3);
  EXPECT_TRUE(main->Changed);
  ApplyUndo();
  EXPECT_EQ(L().Lights.Count(), 3);

  // A single copy is just the current light: no selection is left.
  main->LTSel.Clear();
  main->CurLT = 0;
  main->AddLightsAtCursor(view.cursorX, view.cursorY);
  EXPECT_EQ(main->LTSel.Count(), 0);
  EXPECT_EQ(main->CurLT, 3);

  // With no lights, a default light at the cursor.
  L().Lights.Clear();
  main->AddLightsAtCursor(view.cursorX, view.cursorY);
  ASSERT_EQ(L().Lights.Count(), 1);
  EXPECT_DOUBLE_EQ(Light(0)->X, 2.5);
  EXPECT_DOUBLE_EQ(Light(0)->Intensity, TMoxLight().Intensity);
}

TEST_F(ItemCommandsTest, ThingCopiesFollowTheCursorWithTheirFrames) {
  main->SetMapMode(mmThing);
  Thing(0)->BBox = TBox{-0.25f, 0.25f, -0.25f, 0.25f, -0.125f, 0.375f};
  main->CurTH = 0;
  CursorAt(1.5, 0.5);

  // With NewOnFloor a single copy stands with its box's lower corner on the point.
  NewOnFloor = true;
  main->AddThingsAtCursor(view.cursorX, view.cursorY);
  ASSERT_EQ(L().Things.Count(), 2);
  EXPECT_EQ(GetUndoName(), "Add thing(s)");
  const TThing* copy = Thing(1);
  EXPECT_DOUBLE_EQ(copy->X, 1.75);
  EXPECT_DOUBLE_EQ(copy->Y, 0.75);
  EXPECT_DOUBLE_EQ(copy->Z, 0.125);
  EXPECT_EQ(copy->num, 1);
  EXPECT_EQ(copy->Sec, L().sectors[1]);
  EXPECT_NE(copy->ID, Thing(0)->ID);
  double x, y, z, pch, yaw, rol;
  copy->vals[1]->GetFrame(x, y, z, pch, yaw, rol);
  EXPECT_DOUBLE_EQ(x, 1.75);
  EXPECT_DOUBLE_EQ(z, 0.125);
  EXPECT_DOUBLE_EQ(yaw, 90);
  EXPECT_EQ(main->CurTH, 1);
  EXPECT_EQ(main->THSel.Count(), 0);
  ApplyUndo();
  EXPECT_EQ(L().Things.Count(), 1);

  // Without it the current thing's point goes onto the cursor; two things give two copies, in
  // the selection's order (the current thing last).
  NewOnFloor = false;
  Thing(0)->Sec = nullptr;
  L().Things.Add(L().NewThing())->X = 1.5;
  L().RenumThings();
  main->CurTH = 0;
  main->THSel.AddTH(1);
  main->AddThingsAtCursor(view.cursorX, view.cursorY);
  ASSERT_EQ(L().Things.Count(), 4);
  EXPECT_DOUBLE_EQ(Thing(2)->X, 2.5);
  EXPECT_DOUBLE_EQ(Thing(3)->X, 1.5);
  EXPECT_DOUBLE_EQ(Thing(3)->Z, 0);
  EXPECT_EQ(main->THSel.Count(), 2);
  EXPECT_EQ(main->CurTH, 2);

  // In an empty level a default thing at the cursor, in the sector there.
  L().Things.Clear();
  main->AddThingsAtCursor(view.cursorX, view.cursorY);
  ASSERT_EQ(L().Things.Count(), 1);
  EXPECT_EQ(Thing(0)->Template, "walkplayer");
  EXPECT_DOUBLE_EQ(Thing(0)->X, 1.5);
  EXPECT_EQ(Thing(0)->Sec, L().sectors[1]);
  ApplyUndo();
  EXPECT_EQ(L().Things.Count(), 0);
}

TEST_F(ItemCommandsTest, SectorCopiesKeepTheirInnerPortalOnAnyGrid) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "grid turned about z" : "default grid");
    if (turned) main->Renderer->SetGridXAxis(0, 1, 0);
    main->SetMapMode(mmSector);
    main->CurSC = 0;
    main->SCSel.Clear();
    main->SCSel.AddSC(1);
    CursorAt(5, 0);
    main->CopySectorsAtCursor(view.cursorX, view.cursorY);
    ASSERT_EQ(L().sectors.Count(), 4);
    EXPECT_EQ(GetUndoName(), "Copy sector(s)");
    // In the selection's order: room 1, then the current room 0, whose first vertex is on the
    // cursor.
    TJKSector* a = L().sectors[2];
    TJKSector* b = L().sectors[3];
    EXPECT_NEAR(b->vertices[0]->x, 5, 1e-9);
    EXPECT_NEAR(b->vertices[0]->y, 0, 1e-9);
    EXPECT_NEAR(a->vertices[0]->x, 5 + (turned ? 0 : 1), 1e-9);
    EXPECT_NEAR(a->vertices[0]->y, turned ? 1 : 0, 1e-9);
    // Adjoined to each other only.
    EXPECT_EQ(a->surfaces[4]->Adjoin, b->surfaces[5]);
    EXPECT_EQ(b->surfaces[5]->Adjoin, a->surfaces[4]);
    int adjoins = 0;
    for (const TJKSector* s : {a, b})
      for (const TJKSurface* f : s->surfaces)
        if (f->Adjoin) ++adjoins;
    EXPECT_EQ(adjoins, 2);
    EXPECT_EQ(L().sectors[0]->surfaces[5]->Adjoin, L().sectors[1]->surfaces[4]);
    EXPECT_EQ(main->SCSel.Count(), 2);
    EXPECT_EQ(main->CurSC, 2);
    EXPECT_TRUE(test::LevelProblems(L()).empty());
    ApplyUndo();
    EXPECT_EQ(L().sectors.Count(), 2);
  }
}

TEST_F(ItemCommandsTest, NothingIsAddedWithoutAGridPointUnderTheCursor) {
  main->Renderer->SetGridNormal(0, 1, 0); // the grid plane seen edge-on from above
  main->SetMapMode(mmLight);
  main->AddLightsAtCursor(160, 100);
  main->CopySectorsAtCursor(160, 100);
  EXPECT_EQ(L().Lights.Count(), 1);
  EXPECT_EQ(L().sectors.Count(), 2);
  EXPECT_EQ(GetUndoName(), "");
}

// The items the Ins key adds at the cursor are checked by the write rule the level's files are
// saved by, as pasted ones are: copies moved where no file could hold them, a frame moved so, a
// thing whose line in the JKL would grow past what the game reads (out of its sector, or with a
// new frame). Such a command is refused before anything changes, with the Error that names the
// first item, and leaves the level, its undo and the selection as they were.
TEST_F(ItemCommandsTest, InsertCommandsRefuseWhatTheFilesCouldNotHold) {
  const std::string tooLarge = ": X, Y, Z is too large for the level's files";
  // Fills thing 0's line in the JKL to the most the game reads, with values of at most
  // MaxValueLength characters.
  const auto fillLine = [](TThing* t) {
    const auto length = [t] {
      return JklThingLine(*t, 0, t->Sec ? t->Sec->num : -1, false).size();
    };
    while (const size_t room = MaxJklLineLength - length()) {
      size_t k = std::min<size_t>(room - 3, MaxValueLength);
      if (room - 3 > MaxValueLength && room - 3 < MaxValueLength + 4) k = 60;
      t->AddValue("n", std::string(k, 'x'));
    }
  };
  const struct {
    const char* what;
    int mode;
    std::function<void(TJKLevel&, TMoxMain&)> build;
    TVector cursor;
    std::string start, end; // the Error's start and end
  } cases[] = {
      {"a light copied far out",
       mmLight,
       [](TJKLevel& l, TMoxMain& m) {
         l.Lights[0]->X = -2e38;
         l.Lights.Add(l.NewLight())->X = 2e38;
         m.LTSel.AddLT(1);
       },
       {0.5, 0.5, 0},
       "Can't add light(s) - Light 2" + tooLarge,
       ""},
      {"a thing copied far out",
       mmThing,
       [](TJKLevel& l, TMoxMain& m) {
         l.Things[0]->X = -2e38;
         l.Things.Add(l.NewThing())->X = 2e38;
         l.RenumThings();
         m.THSel.AddTH(1);
       },
       {0.5, 0.5, 0},
       "Can't add thing(s) - Thing 2" + tooLarge,
       ""},
      {"a frame moved far out with its thing",
       mmThing,
       [](TJKLevel& l, TMoxMain&) {
         l.Things[0]->X = -1e38;
         l.Things[0]->vals[2]->String = "(3e38/0.5/0.5:0/0/0)";
       },
       {0.5, 0.5, 0},
       "Can't add thing(s) - Thing 1: value 2 (frame) \"(",
       "\" is too large for the level's files"},
      {"a thing copied out of every sector",
       mmThing,
       [&](TJKLevel& l, TMoxMain&) {
         TThing* t = l.Things[0];
         t->vals.Clear();
         // On the grid, so that the copy's position has as many characters.
         t->X = 1.5;
         t->Z = 0;
         t->Sec = l.sectors[1];
         fillLine(t);
       },
       {5.5, 0.5, 0},
       "Can't add thing(s) - Thing 1: its line in the JKL holds 1023 characters, more than the "
       "1022 the game reads",
       ""},
      {"a frame on a full line",
       mmFrame,
       [&](TJKLevel& l, TMoxMain&) { fillLine(l.Things[0]); },
       {0.25, 0.75, 0},
       "Can't add a frame - Thing 0: its line in the JKL holds ",
       " characters, more than the 1022 the game reads"},
      {"sectors copied far out",
       mmSector,
       [](TJKLevel& l, TMoxMain& m) {
         // Both rooms stretched along x, which keeps their normals, the current one far to the
         // left.
         for (int k = 0; k < 2; ++k)
           for (TJKVertex* v : l.sectors[k]->vertices)
             v->x = v->x * 1e38 - (k == 0 ? 3e38 : 0);
         m.SCSel.AddSC(1);
       },
       {0.5, 0.5, 0},
       "Can't copy sector(s) - Sector 2 vertex ",
       tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    L().Clear();
    test::BuildTwoRoomsWithItems(L());
    main->SetMapMode(c.mode);
    main->LTSel.Clear();
    main->THSel.Clear();
    main->SCSel.Clear();
    main->CurSC = main->CurTH = main->CurLT = 0;
    main->CurFR = -1;
    c.build(L(), *main);
    // The level itself is one its files hold.
    ASSERT_EQ(moxtest::ErrorOf([&] {
                CheckLevelValuesWritable(L(), TLevelFileKind::Jkl);
                CheckLevelValuesWritable(L(), TLevelFileKind::Mox);
              }),
              "(no error)");
    ASSERT_EQ(SectorsFault(L(), 0), "");
    ClearUndoBuffer();
    main->Changed = false;
    CursorAt(c.cursor.x, c.cursor.y);
    ResetMessages();
    const std::string before = test::DumpLevel(L());
    const int selected = main->LTSel.Count() + main->THSel.Count() + main->SCSel.Count();
    switch (c.mode) {
    case mmLight:
      main->AddLightsAtCursor(view.cursorX, view.cursorY);
      break;
    case mmThing:
      main->AddThingsAtCursor(view.cursorX, view.cursorY);
      break;
    case mmFrame:
      main->AddFrameAtCursor(view.cursorX, view.cursorY);
      break;
    default:
      main->CopySectorsAtCursor(view.cursorX, view.cursorY);
      break;
    }
    EXPECT_EQ(test::DumpLevel(L()), before);
    EXPECT_EQ(GetUndoName(), "");
    EXPECT_FALSE(main->Changed);
    EXPECT_EQ(main->LTSel.Count() + main->THSel.Count() + main->SCSel.Count(), selected);
    EXPECT_EQ(RecordedMessages().boxes.size(), 1u);
    if (RecordedMessages().boxes.size() != 1) continue;
    const std::string& error = RecordedMessages().boxes[0];
    EXPECT_TRUE(error.starts_with(c.start) && error.ends_with(c.end)) << error;
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  }
}

TEST_F(ItemCommandsTest, FramesAreAddedAfterTheCurrentOneAndCounted) {
  main->SetMapMode(mmFrame);
  TThing* t = Thing(0);
  t->YAW = 90;
  main->CurTH = 0;
  main->CurFR = -1;
  CursorAt(0.25, 0.75);
  main->AddFrameAtCursor(view.cursorX, view.cursorY);
  EXPECT_EQ(GetUndoName(), "Add frame");
  EXPECT_EQ(Values(t), "numframes=3 thingflags=0x400 frame=(0.5/0.5/0.25:0/90/0) "
                       "frame=(0.75/0.5/0.5:0/0/0) frame=(.25/.75/0:0/90/0) ");
  EXPECT_EQ(main->CurFR, 4);
  EXPECT_TRUE(main->Changed);

  // After the first frame: "numframes" is updated in its place.
  main->CurFR = 2;
  main->AddFrameAtCursor(view.cursorX, view.cursorY);
  EXPECT_EQ(t->vals[3]->AsString(), "(.25/.75/0:0/90/0)");
  EXPECT_EQ(t->vals[0]->AsString(), "4");
  EXPECT_EQ(main->CurFR, 3);
  ApplyUndo();
  EXPECT_EQ(t->vals.Count(), 5);
}

TEST_F(ItemCommandsTest, DeletingFramesKeepsTheCountAndTheCurrentFrame) {
  main->SetMapMode(mmFrame);
  TThing* t = Thing(0);
  {
    TUndoScope undo("Delete Frame(s)");
    main->DeleteFrame(0, 0); // "thingflags": not a frame
    EXPECT_EQ(t->vals.Count(), 3);
    main->DeleteFrame(0, 1);
  }
  EXPECT_EQ(Values(t), "numframes=1 thingflags=0x400 frame=(0.75/0.5/0.5:0/0/0) ");
  // The value after the last frame: none, so the thing itself.
  EXPECT_EQ(main->CurFR, -1);
  main->DeleteFrame(0, 2);
  // The only frame gone, "numframes" goes too.
  EXPECT_EQ(Values(t), "thingflags=0x400 ");
  EXPECT_TRUE(main->Changed);
  ApplyUndo();
  EXPECT_EQ(t->vals.Count(), 3);
  EXPECT_EQ(t->vals[1]->Name, "frame");
}

TEST_F(ItemCommandsTest, AssigningThingsToSectorsReportsTheFound) {
  Thing(0)->Sec = nullptr;
  TThing* outside = L().Things.Add(L().NewThing());
  outside->X = 10;
  outside->Sec = L().sectors[0];
  L().RenumThings();
  main->CurTH = 0;
  main->THSel.AddTH(1);
  main->SetMapMode(mmSector);
  main->AssignThingsToSectors();
  EXPECT_EQ(Thing(0)->Sec, nullptr);

  main->SetMapMode(mmThing);
  main->AssignThingsToSectors();
  EXPECT_EQ(Thing(0)->Sec, L().sectors[0]);
  EXPECT_EQ(outside->Sec, nullptr);
  EXPECT_EQ(RecordedMessages().lines.back(), "Info: 1 thing(s) layered");
  EXPECT_EQ(main->THSel.Count(), 1);
  EXPECT_EQ(GetUndoName(), "");
}

class MakeDoorTest : public ItemCommandsTest {
protected:
  void SetUp() override {
    ItemCommandsTest::SetUp();
    ResetGameMode();
    FreeContainerCache();
    SetProjectDir(project.Path() + "/");
    main->FileParts.RefreshCogList = [this] { ++refreshes; };
    Thing(0)->BBox = TBox{-0.25f, 0.25f, -0.25f, 0.25f, -0.125f, 0.375f};
    Thing(0)->vals.Clear();
    main->SetMapMode(mmThing);
    main->CurTH = 0;
  }
  void TearDown() override {
    SetProjectDir("");
    FreeContainerCache();
    ResetGameMode();
    ItemCommandsTest::TearDown();
  }
  moxtest::TempDir project;
  int refreshes = 0;
};

TEST_F(MakeDoorTest, RefusesOtherModesDoorsAndFlatThings) {
  main->SetMapMode(mmSector);
  main->MakeDoor();
  EXPECT_EQ(RecordedMessages().boxes.back(), "You must be in Thing mode");
  main->SetMapMode(mmThing);
  Thing(0)->AddValue("numframes", "2");
  main->MakeDoor();
  EXPECT_EQ(RecordedMessages().boxes.back(), "The thing appears to be a door already");
  Thing(0)->vals.Clear();
  Thing(0)->BBox.z2 = Thing(0)->BBox.z1;
  main->MakeDoor();
  EXPECT_EQ(RecordedMessages().boxes.back(), "The thing doesn't have correct bounding box");
  EXPECT_EQ(L().Cogs.Count(), 1);
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_FALSE(main->Changed);
}

TEST_F(MakeDoorTest, GivesTheThingTwoFramesAndADoorCog) {
  moxtest::WriteBytes(project / "cog/00_door.cog", "symbols\r\n"
                                                   "thing door0\r\n"
                                                   "float speed=8.0\r\n"
                                                   "sound opensnd=lvrclik2.wav\r\n"
                                                   "int tmp local\r\n"
                                                   "end\r\n");
  Thing(0)->YAW = 90;
  Thing(0)->PCH = 90; // the rise turns with the thing: up becomes along x
  main->MakeDoor();
  EXPECT_EQ(GetUndoName(), "Make door");
  EXPECT_EQ(Values(Thing(0)), "thingflags=0x408 numframes=2 frame=(.5/.5/.25:90/90/0) "
                              "frame=(1/.5/.25:90/90/0) ");
  ASSERT_EQ(L().Cogs.Count(), 2);
  const TCOG* cog = L().Cogs[1];
  EXPECT_EQ(cog->FileName, "00_door.cog");
  ASSERT_EQ(cog->vals.Count(), 3);
  EXPECT_EQ(cog->vals[0]->ObjThing(), Thing(0));
  EXPECT_EQ(cog->vals[1]->AsString(), "8");
  EXPECT_EQ(cog->vals[2]->AsString(), "lvrclik2.wav");
  EXPECT_EQ(refreshes, 1);
  // The change is noticed, so closing asks to save it.
  EXPECT_TRUE(main->Changed);
  // Undo takes the COG away with the door's values, and the COG list shows it.
  main->miUndoClick();
  EXPECT_EQ(Thing(0)->vals.Count(), 0);
  EXPECT_EQ(L().Cogs.Count(), 1);
  EXPECT_EQ(refreshes, 2);
}

// Undo of the door takes away the door's own COG only: one placed later in its stead, of the same
// script (as the Placed Cogs window deletes and places COGs, without undo), stays.
TEST_F(MakeDoorTest, UndoTakesAwayOnlyTheDoorsOwnCog) {
  moxtest::WriteBytes(project / "cog/00_door.cog", "symbols\r\nthing door0\r\nend\r\n");
  main->MakeDoor();
  ASSERT_EQ(L().Cogs.Count(), 2);
  L().Cogs.Delete(1);
  TCOG* placed = L().Cogs.Add(std::make_unique<TCOG>());
  placed->FileName = "00_door.cog";
  main->miUndoClick();
  EXPECT_EQ(Thing(0)->vals.Count(), 0);
  ASSERT_EQ(L().Cogs.Count(), 2);
  EXPECT_EQ(L().Cogs[1], placed);
}

// A thing whose template gives no box (as the game's own templates give none) rises by its
// model's height, in whichever view the things are shown.
TEST_F(MakeDoorTest, ATemplateWithoutABoxRisesByItsModelsHeightInEveryView) {
  moxtest::WriteBytes(project / "lift.3do",
                      "3DO 2.1\r\nSECTION: GEOMETRYDEF\r\nRADIUS 1\r\nINSERT OFFSET 0 0 0\r\n"
                      "GEOSETS 1\r\nGEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME lift\r\nRADIUS 1\r\n"
                      "GEOMETRYMODE 4\r\nLIGHTINGMODE 3\r\nTEXTUREMODE 3\r\nVERTICES 3\r\n"
                      "0: 0 0 -0.25 0\r\n1: 0.5 0 0 0\r\n2: 0 0.25 0.5 0\r\n"
                      "TEXTURE VERTICES 0\r\nFACES 1\r\n0: -1 0x0 4 3 0 0 3 0, 0 1, 0 2, 0\r\n");
  ResetTemplateLib();
  ASSERT_GE(TemplateLib->AddFromString("lift none model3d=lift.3do"), 0);
  for (int view : {0, 1, 2}) {
    SCOPED_TRACE(view);
    main->SetThingView(view);
    main->SetMapMode(mmThing);
    Thing(0)->vals.Clear();
    Thing(0)->Template = "lift";
    main->ThingChanged(Thing(0));
    main->MakeDoor();
    EXPECT_EQ(Values(Thing(0)), "thingflags=0x408 numframes=2 frame=(.5/.5/.25:0/0/0) "
                                "frame=(.5/.5/1:0/0/0) ");
    EXPECT_EQ(GetUndoName(), "Make door");
  }
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  Free3DO(Thing(0)->a3DO);
  FreeModelCache();
  ResetTemplateLib();
}

TEST_F(MakeDoorTest, WithoutTheScriptTheCogHasNoValues) {
  main->MakeDoor();
  ASSERT_EQ(L().Cogs.Count(), 2);
  EXPECT_EQ(L().Cogs[1]->vals.Count(), 0);
  EXPECT_EQ(Thing(0)->vals.Count(), 4);
  EXPECT_NE(RecordedMessages().lines.back().find("Can't find file anywhere"), std::string::npos);
}

TEST_F(ItemCommandsTest, UseItemInCogGivesThePickedValueTheItem) {
  std::vector<int> asked, updated;
  int pickValue = 0;
  main->Parts.PickCOGValue = [&](int& cog, int& value, int type) {
    asked.push_back(type);
    cog = 0;
    value = pickValue;
    return true;
  };
  main->Parts.UpdateCog = [&](int cog) { updated.push_back(cog); };
  TCOGValue* room = L().Cogs[0]->vals[0];

  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->UseItemInCog();
  EXPECT_EQ(room->ObjSector(), L().sectors[0]);
  EXPECT_EQ(RecordedMessages().lines.back(),
            "Info: Item is assigned to value room in cog door.cog");
  EXPECT_EQ(updated, std::vector<int>{0});
  EXPECT_TRUE(main->Changed);

  // A value of another type than the item's is never given it.
  pickValue = 1;
  main->CurSC = 1;
  main->UseItemInCog();
  EXPECT_EQ(room->ObjSector(), L().sectors[0]);
  EXPECT_EQ(L().Cogs[0]->vals[1]->ObjSurface(), L().sectors[0]->surfaces[5]);

  main->SetMapMode(mmSurface);
  main->SetCurSF(1, 2);
  main->UseItemInCog();
  EXPECT_EQ(L().Cogs[0]->vals[1]->ObjSurface(), L().sectors[1]->surfaces[2]);
  main->SetMapMode(mmVertex);
  main->UseItemInCog();
  EXPECT_EQ(asked, (std::vector<int>{ctSector, ctSector, ctSurface}));
}

// The item's number is written on the COG's line in the JKL: U refuses an item whose number would
// make the line longer than the game reads, with the Error that names the value, and the value
// keeps its item.
TEST_F(ItemCommandsTest, UseItemInCogKeepsTheCogsLineReadable) {
  main->Parts.PickCOGValue = [](int& cog, int& value, int) {
    cog = 0;
    value = 1; // "portal", surface 5 of the level
    return true;
  };
  TCOG* cog = L().Cogs[0];
  // Values of at most MaxValueLength characters, each with its blank, until the line is full.
  while (const size_t room = MaxJklLineLength - JklCogLine(*cog, 0).size()) {
    TCOGValue* v = cog->vals.Add(std::make_unique<TCOGValue>());
    v->Name = "pad";
    v->cogtype = ctMaterial;
    v->vtype = vtString;
    v->String = std::string(std::min<size_t>(room - 1, MaxValueLength), 'p');
  }
  main->SetMapMode(mmSurface);
  main->SetCurSF(1, 4); // surface 10 of the level
  ResetMessages();
  main->Changed = false;
  main->UseItemInCog();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"Can't assign the item to value portal in cog door.cog: its "
                                     "line in the JKL would be unreadable: it holds 1023 "
                                     "characters, more than the 1022 the game reads"});
  EXPECT_EQ(cog->vals[1]->ObjSurface(), L().sectors[0]->surfaces[5]);
  EXPECT_FALSE(main->Changed);
  // One of a number as long is assigned.
  main->SetCurSF(1, 3);
  main->UseItemInCog();
  EXPECT_EQ(cog->vals[1]->ObjSurface(), L().sectors[1]->surfaces[3]);
  EXPECT_TRUE(main->Changed);
}

} // namespace
} // namespace mox
