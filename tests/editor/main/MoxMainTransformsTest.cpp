// The main window's transform and cleave commands: the operation and undo record of each edit
// mode, the raise and lower step along the grid normal, the frames of moved things, and the
// current-item convention of the flips.

#include "editor/main/MoxMain.h"

#include "FakeMainView.h"
#include "LevelCommandTable.h"
#include "RendererFakes.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace mox {
namespace {

class MoxMainTransformsTest : public test::TLevelCommandTest {
protected:
  void SetUp() override {
    ResetSettings();
    TLevelCommandTest::SetUp();
    main = std::make_unique<TMoxMain>(view);
    LevelHooks().Notify = &notify; // the window's notifications are not under test here
    renderer.renderer->SetGridNormal(0, 1, 0);
    main->Renderer = TRendererPtr(renderer.renderer.release(), [](TRenderer* r) { delete r; });
    test::BuildTwoRoomsWithItems(L());
    PerpStep = 0.5;
  }
  void TearDown() override {
    main.reset();
    TLevelCommandTest::TearDown();
    ResetSettings();
  }
  const TJKVertex* V(int sc, int vx) { return L().sectors.GetItem(sc)->vertices.GetItem(vx); }
  const TThing* Thing() { return L().Things.GetItem(0); }

  TFakeMainView view;
  test::TSFTFixture renderer{320, 200};
  std::unique_ptr<TMoxMain> main;
};

TEST_F(MoxMainTransformsTest, RaiseAndLowerStepAlongTheGridNormalInEachMode) {
  struct Case {
    int mode;
    const char* undo;
  } cases[] = {
      {mmSector, "Translate Sector(s)"}, {mmSurface, "Translate surface(s)"},
      {mmVertex, "Translate vertices"},  {mmThing, "Translate thing(s)"},
      {mmEdge, "Translate Edge(s)"},     {mmLight, "Translate light(s)"},
      {mmFrame, "Translate frame(s)"},
  };
  const std::string start = test::DumpLevel(L());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undo);
    main->MapMode = c.mode;
    main->CurSC = 0;
    main->CurSF = 0;
    main->CurVX = 0;
    main->CurED = 0;
    main->CurTH = 0;
    main->CurLT = 0;
    main->CurFR = 1;
    const int paints = view.invalidates;
    main->RaiseLowerSelection(0);
    EXPECT_EQ(GetUndoName(), c.undo);
    EXPECT_GT(view.invalidates, paints);
    EXPECT_NE(test::DumpLevel(L()), start);
    ApplyUndo();
    EXPECT_EQ(test::DumpLevel(L()), start);
  }
  // Raise then lower comes back to the start, by PerpStep along +y.
  main->MapMode = mmVertex;
  const double y = V(0, 0)->y;
  main->RaiseLowerSelection(0);
  EXPECT_DOUBLE_EQ(V(0, 0)->y, y + 0.5);
  main->RaiseLowerSelection(1);
  EXPECT_DOUBLE_EQ(V(0, 0)->y, y);
}

TEST_F(MoxMainTransformsTest, RaisedThingsTakeTheirFramesOnlyWhenAsked) {
  main->MapMode = mmThing;
  main->CurTH = 0;
  MoveFrames = true;
  main->RaiseLowerSelection(0);
  EXPECT_EQ(Thing()->vals.GetItem(1)->AsString(), "(.5/1/.25:0/90/0)");
  MoveFrames = false;
  main->RaiseLowerSelection(0);
  EXPECT_DOUBLE_EQ(Thing()->Y, 1.5);
  EXPECT_EQ(Thing()->vals.GetItem(1)->AsString(), "(.5/1/.25:0/90/0)");
  // In frame mode on the thing itself the frames stay, whatever MoveFrames says.
  MoveFrames = true;
  main->MapMode = mmFrame;
  main->CurFR = -1;
  main->RaiseLowerSelection(1);
  EXPECT_DOUBLE_EQ(Thing()->Y, 1.0);
  EXPECT_EQ(Thing()->vals.GetItem(1)->AsString(), "(.5/1/.25:0/90/0)");
}

TEST_F(MoxMainTransformsTest, ToolCommandsActOnlyInTheirModes) {
  const std::string start = test::DumpLevel(L());
  main->MapMode = mmVertex;
  main->TranslateSelection(1, 0, 0);
  main->RotateSelection(2, 90);
  main->ScaleSelection(false, 2);
  main->FlipSelection(0);
  EXPECT_EQ(test::DumpLevel(L()), start);
  EXPECT_EQ(GetUndoName(), "");

  main->MapMode = mmSurface;
  main->CurSC = 0;
  main->CurSF = 0;
  // Down: the floor taken up onto the ceiling would lie where the JKL writes it as the ceiling.
  main->TranslateSelection(0, 0, -1);
  EXPECT_EQ(GetUndoName(), "Translate surfaces");
  main->MapMode = mmSector;
  main->TranslateSelection(0, 0, 1);
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  main->RotateSelection(2, 90);
  EXPECT_EQ(GetUndoName(), "Rotate sector(s)");
  main->ScaleSelection(true, 0.5);
  EXPECT_EQ(GetUndoName(), "Scale sector(s)");
  for (int i = 0; i < 4; ++i)
    ApplyUndo();
  EXPECT_EQ(test::DumpLevel(L()), start);
}

TEST_F(MoxMainTransformsTest, ABadScaleFactorOpensNoRecord) {
  main->MapMode = mmSector;
  const std::string start = test::DumpLevel(L());
  for (double f : {0.0, -2.0, std::nan("")}) {
    main->ScaleSelection(true, f);
    EXPECT_EQ(test::DumpLevel(L()), start);
    EXPECT_EQ(GetUndoName(), "");
  }
  ASSERT_EQ(RecordedMessages().boxes.size(), 3u);
  EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Error");
}

// A transform whose result would not be finite is refused before anything changes: the level is
// as it was, no undo record is left (Undo names the edit before), and an Error says what would
// not be finite.
TEST_F(MoxMainTransformsTest, TransformsWhoseResultWouldNotBeFiniteAreRefused) {
  // The thing and the light sit far out, where one more step carries them beyond what the game
  // holds.
  L().Things.GetItem(0)->X = 3e38;
  L().Things.GetItem(0)->Y = 3e38;
  L().Lights.GetItem(0)->Y = 3e38;
  main->MapMode = mmSector;
  main->CurSC = 0;
  main->SCSel.AddSC(1);
  main->TranslateSelection(0, 0, 1);
  ASSERT_EQ(GetUndoName(), "Translate sectors");
  const std::string start = test::DumpLevel(L());
  struct Case {
    const char* what;
    int mode;
    std::function<void()> edit;
    const char* message;
  } cases[] = {
      {"scale", mmSector, [&] { main->ScaleSelection(false, 1e300); },
       "Can't scale - the vertex coordinates would not be finite"},
      {"scale with textures", mmSector, [&] { main->ScaleSelection(true, 1e300); },
       "Can't scale - the vertex coordinates would not be finite"},
      {"shrink with textures", mmSector, [&] { main->ScaleSelection(true, 1e-300); },
       "Can't scale - the texture scales would not be finite"},
      {"translate sectors", mmSector, [&] { main->TranslateSelection(1e308, 0, 0); },
       "Can't move - the vertex coordinates would not be finite"},
      {"translate surfaces", mmSurface, [&] { main->TranslateSelection(0, 1e300, 0); },
       "Can't move - the vertex coordinates would not be finite"},
      {"raise a vertex", mmVertex, [&] { main->RaiseLowerSelection(0); },
       "Can't move - the vertex coordinates would not be finite"},
      {"raise a thing", mmThing, [&] { main->RaiseLowerSelection(0); },
       "Can't move - the positions would not be finite"},
      {"raise a light", mmLight, [&] { main->RaiseLowerSelection(0); },
       "Can't move - the positions would not be finite"},
      {"flip things", mmThing, [&] { main->FlipSelection(0); },
       "Can't flip - the positions would not be finite"},
  };
  PerpStep = 1e308;
  main->CurSF = 0;
  main->CurVX = 0;
  main->CurTH = 0;
  main->CurLT = 0;
  // The thing is flipped about another one far away on the other side.
  TThing* far = L().Things.Add(L().NewThing());
  far->X = -3e38;
  far->num = 1;
  main->THSel.AddTH(1);
  const std::string withFar = test::DumpLevel(L());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->MapMode = c.mode;
    ResetMessages();
    const size_t records = UndoStack.size();
    c.edit();
    EXPECT_EQ(test::DumpLevel(L()), withFar);
    EXPECT_EQ(UndoStack.size(), records);
    EXPECT_EQ(GetUndoName(), "Translate sectors");
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], c.message);
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  }
  EXPECT_NE(start, withFar);
  // A move that stays finite goes on as before.
  main->MapMode = mmLight;
  PerpStep = 1;
  main->RaiseLowerSelection(1);
  EXPECT_EQ(GetUndoName(), "Translate light(s)");
}

// The JKL writes vertices within 1e-4 of each other on every axis as one: a transform that
// would bring two vertices of a sector so near is refused before anything changes, with the
// Error that names them. Vertices that were so near already may move together.
TEST_F(MoxMainTransformsTest, TransformsThatWouldJoinVerticesAreRefused) {
  struct Case {
    const char* what;
    int mode;
    std::function<void()> edit;
    const char* message;
  } cases[] = {
      {"a room scaled to a point", mmSector, [&] { main->ScaleSelection(true, 0.00001); },
       "Can't scale - sector 0 vertices 0 and 1 would lie within 0.0001 of each other: the "
       "JKL would write them as one vertex"},
      // Vertex 0 of room 0 at (0, 0, 0) goes up the grid normal (0, 1, 0) to within 1e-5 of
      // vertex 3 at (0, 1, 0).
      {"a vertex raised onto another", mmVertex,
       [&] {
         PerpStep = 0.99999;
         main->RaiseLowerSelection(0);
       },
       "Can't move - sector 0 vertices 0 and 3 would lie within 0.0001 of each other: the JKL "
       "would write them as one vertex"},
  };
  main->CurSC = 0;
  main->CurVX = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->MapMode = c.mode;
    ResetMessages();
    const std::string before = test::DumpLevel(L());
    c.edit();
    EXPECT_EQ(test::DumpLevel(L()), before);
    EXPECT_EQ(GetUndoName(), "");
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], c.message);
  }
  // Room 0 with two vertices that near already moves on as a whole.
  TJKVertex* v = L().sectors.GetItem(0)->vertices.GetItem(0);
  v->x = 1 - 1e-5;
  main->MapMode = mmSector;
  main->TranslateSelection(0, 0, 1);
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  EXPECT_EQ(v->z, 1.0);
}

TEST_F(MoxMainTransformsTest, FlipsTakeTheCurrentItemForTheCallOnly) {
  main->MapMode = mmSector;
  main->CurSC = 1;
  main->SCSel.AddSC(0);
  main->FlipSelection(0);
  EXPECT_EQ(GetUndoName(), "Flip Sectors");
  // Both rooms were mirrored about room 1's centre (x = 1.5): the portal between them stays.
  EXPECT_EQ(main->SCSel.Count(), 1);
  const TJKSurface* portal = L().sectors.GetItem(0)->surfaces.GetItem(5);
  ASSERT_NE(portal->Adjoin, nullptr);
  EXPECT_DOUBLE_EQ(V(1, 0)->x, 2.0);
  EXPECT_DOUBLE_EQ(V(0, 0)->x, 3.0);

  main->MapMode = mmThing;
  main->CurTH = 0;
  main->FlipSelection(2);
  EXPECT_EQ(GetUndoName(), "Flip thing(s)");
  EXPECT_EQ(main->THSel.Count(), 0);
  EXPECT_DOUBLE_EQ(Thing()->Z, 0.25); // mirrored about its own position
}

TEST_F(MoxMainTransformsTest, CleaveByPlaneCutsWhatTheModeSelects) {
  const TVector up{0, 0, 1}, middle{0, 0, 0.5};
  main->MapMode = mmSector;
  main->CurSC = 0;
  main->SCSel.AddSC(1);
  main->CleaveByPlane(up, middle);
  EXPECT_EQ(GetUndoName(), "Cleave sector(s)");
  EXPECT_EQ(L().sectors.Count(), 4);
  EXPECT_EQ(main->SCSel.Count(), 0);
  EXPECT_EQ(view.invalidates, 0); // its callers repaint
  ApplyUndo();
  EXPECT_EQ(L().sectors.Count(), 2);

  main->MapMode = mmSurface;
  main->CurSF = 2;
  main->CleaveByPlane(up, middle);
  EXPECT_EQ(GetUndoName(), "Cleave surface(s)");
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), 7);
  EXPECT_EQ(main->SFSel.Count(), 0);

  main->MapMode = mmEdge;
  main->CurSF = 4; // the x = 0 wall, its edge 1 up the corner (0, 1)
  main->CurED = 1;
  const int corners = L().sectors[0]->surfaces[4]->VertexCount();
  main->CleaveByPlane(up, {0, 0, 0.25});
  EXPECT_EQ(GetUndoName(), "Cleave Edge");
  EXPECT_EQ(L().sectors[0]->surfaces[4]->VertexCount(), corners + 1);

  main->MapMode = mmThing;
  const std::string before = test::DumpLevel(L());
  main->CleaveByPlane(up, middle);
  EXPECT_EQ(test::DumpLevel(L()), before);
  EXPECT_EQ(GetUndoName(), "Cleave Edge");
}

} // namespace
} // namespace mox
