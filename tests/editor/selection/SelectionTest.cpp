/*
 * Drives the selection model of TMoxMain over a small level of cube sectors and things.
 * TSelTestView records the mode buttons, camera moves and item-editor calls it receives, and
 * test::TFakeLayers decides which layers are hidden. The tests cover the current-item setters and
 * their wrapping, stepping through objects, toggling the multiselection, converting the lists when
 * the map mode changes, skipping hidden layers, dropping stale entries, going to an object, the
 * multiselection mode controls and the undo command. Each test starts from a reset level, hook set
 * and undo buffer.
 */
#include "editor/selection/Selection.h"
#include "editor/main/MoxMain.h"
#include "editor/undo/Undo.h"

#include "../../level/CubeSector.h"
#include "EditorFixtures.h"
#include "FakeMainView.h"
#include "level/model/Level.h"
#include "level/model/SelectionCodes.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <map>

namespace mox {
namespace {

// Records what the selection model asks of the window.
class TSelTestView : public TFakeMainView, public ISelectionView {
public:
  // Each override stores what it is given, so tests can read the last button mode, the camera
  // triple and the sequence of edit requests.
  void SetModeButtons(int mode) override { buttons = mode; }
  void SetCamera(double x, double y, double z) override { cam = {x, y, z}; }
  void EditSector(TJKSector*) override { edited.push_back("sector"); }
  void EditSurface(TJKSurface*) override { edited.push_back("surface"); }
  void EditVertex(TJKVertex*) override { edited.push_back("vertex"); }
  void EditThing(TThing*) override { edited.push_back("thing"); }
  void EditEdge(TJKSurface*, int ed) override { edited.push_back("edge " + std::to_string(ed)); }
  void EditLight(int) override { edited.push_back("light"); }
  void EditFrame(int, int fr) override { edited.push_back("frame " + std::to_string(fr)); }
  void HideItemEditor() override { edited.push_back("hidden"); }
  // Reports the item editor as hidden every time.
  bool IsItemEditorShown() const override { return false; }

  int buttons = -1;
  std::vector<double> cam;
  std::vector<std::string> edited;
};

class SelectionTest : public ::testing::Test {
protected:
  // The level, hooks and undo buffer are reset before main is built. The Layers hook is pointed at
  // the fixture's fake after InstallSelectionModel, so tests can hide layers by filling
  // layers.hidden.
  void SetUp() override {
    ResetLevel();
    ResetLevelHooks();
    ClearUndoBuffer();
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    main->InstallSelectionModel(&view);
    LevelHooks().Layers = &layers;
  }
  void TearDown() override {
    // main is destroyed while the level and hooks it was built with still exist, and only then are
    // those reset.
    main.reset();
    ClearUndoBuffer();
    ResetLevelHooks();
    ResetLevel();
  }
  TJKLevel& L() { return *Level; }
  // Three cubes in a row, the first two adjoined, on layers 0, 1 and 2.
  void ThreeRooms() {
    test::BuildTwoRooms(L());
    test::AddCubeSector(L(), 2, 0, 0);
    for (int i = 0; i < 3; ++i)
      L().sectors.GetItem(i)->Layer = i;
  }
  // Adds a thing at (1,2,3) whose value 0 is thingflags, followed by `frames` frame values, so the
  // frame indexes start at 1.
  TThing* AddThing(int layer, int frames) {
    TThing* t = L().Things.Add(L().NewThing());
    t->layer = layer;
    t->X = 1;
    t->Y = 2;
    t->Z = 3;
    t->AddValue("thingflags", "0x1");
    for (int i = 0; i < frames; ++i)
      t->AddValue("frame", "(0/0/0:0/0/0)");
    L().RenumThings();
    return t;
  }

  TSelTestView view;
  test::TFakeLayers layers;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(SelectionTest, SettersWrapIntoTheirLists) {
  ThreeRooms();
  AddThing(0, 2); // values: thingflags, frame, frame
  TMoxMain& m = *main;
  struct Case {
    std::function<void()> set;
    int* field;
    int expected;
  };
  // Three sectors, six surfaces and eight vertices per cube, and a thing with values 0..2. −1
  // wraps to the last index and one past the last wraps to 0, so SetCurVX(−1, −1) gives vertex 7.
  // A frame index past the last value, 3 here, goes to the thing itself, −1.
  const std::vector<Case> cases = {
      {[&] { m.SetCurSC(-1); }, &m.CurSC, 2},     {[&] { m.SetCurSC(3); }, &m.CurSC, 0},
      {[&] { m.SetCurSC(1); }, &m.CurSC, 1},      {[&] { m.SetCurSF(1, -1); }, &m.CurSF, 5},
      {[&] { m.SetCurSF(1, 6); }, &m.CurSF, 0},   {[&] { m.SetCurVX(-1, -1); }, &m.CurVX, 7},
      {[&] { m.SetCurVX(0, 8); }, &m.CurVX, 0},   {[&] { m.SetCurFR(0, 1); }, &m.CurFR, 1},
      {[&] { m.SetCurFR(0, -5); }, &m.CurFR, 2},  {[&] { m.SetCurFR(0, 3); }, &m.CurFR, -1},
      {[&] { m.SetCurFR(0, -1); }, &m.CurFR, -1}, {[&] { m.SetCurTH(-1); }, &m.CurTH, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].set();
    EXPECT_EQ(*cases[i].field, cases[i].expected) << "case " << i;
  }
}

TEST_F(SelectionTest, EdgesStepThroughEverySurfaceOfTheSectorCyclically) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SetMapMode(mmEdge);
  // Sector 1's surfaces each have 4 corners, so edge 3 of surface 5 is the last edge. NextObject
  // moves on to edge 0 of surface 0 in the same sector, not to the next sector.
  m.SetCurED(1, 5, 3); // the last edge of the last surface
  m.NextObject();
  EXPECT_EQ(m.CurSC, 1);
  EXPECT_EQ(m.CurSF, 0);
  EXPECT_EQ(m.CurED, 0);
  m.PrevObject(); // back over the sector's start to the last edge of the last surface
  EXPECT_EQ(m.CurSF, 5);
  EXPECT_EQ(m.CurED, 3);
  m.SetCurED(1, 2, -2);
  EXPECT_EQ(m.CurED, 3);
  // Within the surface only.
  m.SetCurED(1, 2, 3);
  // NextEdgeInSurface wraps within surface 2 and does not move on to surface 3.
  m.NextEdgeInSurface();
  EXPECT_EQ(m.CurSF, 2);
  EXPECT_EQ(m.CurED, 0);
  m.PrevEdgeInSurface();
  EXPECT_EQ(m.CurED, 3);
  // A surface without corners stops the setter before the item editor.
  L().sectors.GetItem(0)->surfaces.Add(L().sectors.GetItem(0)->NewSurface());
  view.edited.clear();
  m.SetCurED(0, 6, 1);
  EXPECT_EQ(m.CurSF, 6);
  EXPECT_TRUE(view.edited.empty());
  EXPECT_FALSE(m.IsCurrentValid());
}

TEST_F(SelectionTest, AnEmptyLevelHasNoCurrentItemAndNothingRaises) {
  TMoxMain& m = *main;
  m.SCSel.AddSC(4);
  m.SFSel.AddSF(1, 2);
  m.THSel.AddTH(3);
  // Stale entries were added to three lists of an empty level, and every mode from mmSector to
  // mmFrame must handle each call without throwing.
  for (int mode = mmSector; mode <= mmFrame; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_NO_THROW(m.SetMapMode(mode));
    EXPECT_FALSE(m.IsCurrentValid());
    const int before = view.invalidates;
    EXPECT_NO_THROW(m.EnsureValidCurrent());
    EXPECT_EQ(view.invalidates, before); // no repaint request from inside the paint
    EXPECT_NO_THROW(m.PurgeMultiselection());
    EXPECT_NO_THROW(m.NextObject());
    EXPECT_NO_THROW(m.PrevObject());
    EXPECT_NO_THROW(m.MultiselectCurrent());
    EXPECT_NO_THROW(m.NextEdgeInSurface());
    EXPECT_NO_THROW(m.GotoAdjoin());
  }
  EXPECT_NO_THROW(m.GotoSector(0));
  EXPECT_NO_THROW(m.GotoThing(0));
  EXPECT_NO_THROW(m.SetCurFR(0, 0));
  // A paint on the empty level asks for no further paint.
  m.SetMapMode(mmSurface);
  EXPECT_TRUE(view.ProcessPaint(m));
  EXPECT_FALSE(view.ProcessPaint(m));
}

TEST_F(SelectionTest, ToggleAddAndSubtractOnTheCurrentItem) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SetMapMode(mmSurface);
  m.SetCurSF(1, 2);
  // In toggle mode MultiselectCurrent adds the current surface and a second call removes it. In
  // add mode repeats keep one entry, and in subtract mode only an entry that is present is
  // removed.
  m.SetMselMode(msToggle);
  m.MultiselectCurrent();
  EXPECT_EQ(m.SFSel.FindSF(1, 2), 0);
  m.MultiselectCurrent();
  EXPECT_EQ(m.SFSel.Count(), 0);
  m.SetMselMode(msAdd);
  m.MultiselectCurrent();
  m.MultiselectCurrent();
  EXPECT_EQ(m.SFSel.Count(), 1);
  m.SetMselMode(msSubtract);
  m.ToggleSF(0, 0); // absent: nothing
  EXPECT_EQ(m.SFSel.Count(), 1);
  m.MultiselectCurrent();
  EXPECT_EQ(m.SFSel.Count(), 0);
  // The thing itself is never a frame entry.
  AddThing(0, 1);
  m.SetMselMode(msToggle);
  m.ToggleFR(0, -1);
  m.ToggleFR(0, 1);
  EXPECT_EQ(m.FRSel.Count(), 1);
  // Clearing touches the current mode's list only.
  m.SCSel.AddSC(1);
  m.SFSel.AddSF(0, 0);
  m.ClearMultiselection();
  EXPECT_EQ(m.SFSel.Count(), 0);
  EXPECT_EQ(m.SCSel.Count(), 1);
}

TEST_F(SelectionTest, ModeChangesConvertTheMultiselection) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SCSel.AddSC(2);
  m.SCSel.AddSC(0);
  // Two selected sectors with six surfaces each become 12 surface entries, with sector 2's first
  // because it was added first.
  m.SetMapMode(mmSurface);
  EXPECT_EQ(m.SFSel.Count(), 12);
  EXPECT_EQ(m.SFSel.GetKey(0), EncodeSCSF(2, 0)); // in the order met
  EXPECT_EQ(view.buttons, mmSurface);
  // Back in sector mode the surfaces collapse to their sectors, once each, in the order met.
  m.SetMapMode(mmSector);
  ASSERT_EQ(m.SCSel.Count(), 2);
  EXPECT_EQ(m.SCSel.GetSC(0), 2);
  EXPECT_EQ(m.SCSel.GetSC(1), 0);

  // Surface to vertex by the corners' vertex numbers; vertex to surface clears.
  m.SetMapMode(mmSurface);
  m.SFSel.Clear();
  m.SFSel.AddSF(1, 0); // the floor: vertices 0 1 2 3
  m.SFSel.AddSF(1, 2); // the min-y wall: 0 4 5 1
  // The floor's corners 0 1 2 3 are followed by the wall's 0 4 5 1. Repeats are skipped, leaving 0
  // to 5 in the order first met.
  m.SetMapMode(mmVertex);
  std::vector<int32_t> keys;
  for (int i = 0; i < m.VXSel.Count(); ++i)
    keys.push_back(m.VXSel.GetKey(i));
  EXPECT_EQ(keys, (std::vector<int32_t>{EncodeSCVX(1, 0), EncodeSCVX(1, 1), EncodeSCVX(1, 2),
                                        EncodeSCVX(1, 3), EncodeSCVX(1, 4), EncodeSCVX(1, 5)}));
  m.SetMapMode(mmSurface);
  EXPECT_EQ(m.SFSel.Count(), 0);

  // Edge to vertex adds both ends; edge to sector the sector once.
  m.SetMapMode(mmEdge);
  m.EDSel.Clear();
  m.EDSel.AddED(0, 0, 3); // corner 3 to corner 0 of the floor
  m.EDSel.AddED(0, 0, 0);
  m.EDSel.AddED(9, 0, 0); // stale: no sector 9, skipped
  // Edge 3 runs from corner 3 to corner 0, giving vertices 3 and 0. Edge 0 adds 0 again, which is
  // skipped, and then 1. The sector-9 entry yields nothing.
  m.SetMapMode(mmVertex);
  keys.clear();
  for (int i = 0; i < m.VXSel.Count(); ++i)
    keys.push_back(m.VXSel.GetKey(i));
  EXPECT_EQ(keys, (std::vector<int32_t>{EncodeSCVX(0, 3), EncodeSCVX(0, 0), EncodeSCVX(0, 1)}));
  m.SetMapMode(mmEdge);
  m.EDSel.Clear();
  m.EDSel.AddED(0, 0, 3);
  m.EDSel.AddED(0, 1, 0);
  m.EDSel.AddED(9, 0, 0);
  // Both live edges are in sector 0, so it appears once and sector 9 is dropped.
  m.SetMapMode(mmSector);
  ASSERT_EQ(m.SCSel.Count(), 1);
  EXPECT_EQ(m.SCSel.GetSC(0), 0);

  // Sector to edge: every edge of every surface.
  m.SetMapMode(mmEdge);
  // Sector 0's six surfaces have four edges each, which makes 24 entries.
  EXPECT_EQ(m.EDSel.Count(), 24);
  // The thing and light lists are kept across geometry modes.
  m.LTSel.AddLT(3);
  m.SetMapMode(mmLight);
  EXPECT_EQ(m.LTSel.Count(), 1);
}

TEST_F(SelectionTest, ThingsAndFramesConvertIntoEachOther) {
  AddThing(0, 2);
  AddThing(0, 0);
  AddThing(0, 1);
  TMoxMain& m = *main;
  m.SetMapMode(mmThing);
  m.THSel.AddTH(2);
  m.THSel.AddTH(1);
  m.THSel.AddTH(0);
  // Things 2, 1 and 0 convert in that order: thing 2's frame at value 1, nothing for the frameless
  // thing 1, then thing 0's frames at values 1 and 2.
  m.SetMapMode(mmFrame);
  std::vector<int32_t> keys;
  for (int i = 0; i < m.FRSel.Count(); ++i)
    keys.push_back(m.FRSel.GetKey(i));
  EXPECT_EQ(keys, (std::vector<int32_t>{EncodeTHFR(2, 1), EncodeTHFR(0, 1), EncodeTHFR(0, 2)}));
  m.FRSel.AddFR(7, 1); // stale: skipped
  // Converting back lists each thing once, in the order met. Thing 1 is absent because it gave no
  // frame entry, and the stale thing 7 is skipped.
  m.SetMapMode(mmThing);
  ASSERT_EQ(m.THSel.Count(), 2);
  EXPECT_EQ(m.THSel.GetTH(0), 2);
  EXPECT_EQ(m.THSel.GetTH(1), 0);
}

TEST_F(SelectionTest, NextAndPreviousSkipHiddenLayers) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SetMapMode(mmSector);
  m.SetCurSC(0);
  layers.hidden = {1};
  // Sectors 0..2 sit on layers 0..2. With layer 1 hidden, stepping goes 0 → 2, then wraps to 0 and
  // steps back to 2.
  m.NextObject();
  EXPECT_EQ(m.CurSC, 2);
  m.NextObject();
  EXPECT_EQ(m.CurSC, 0);
  m.PrevObject();
  EXPECT_EQ(m.CurSC, 2);
  // With every other sector hidden the current one stays and nothing is repainted.
  layers.hidden = {0, 1};
  const int before = view.invalidates;
  m.NextObject();
  m.PrevObject();
  EXPECT_EQ(m.CurSC, 2);
  EXPECT_EQ(view.invalidates, before);

  // Surfaces step without a layer test.
  layers.hidden = {0, 1, 2};
  m.SetMapMode(mmSurface);
  m.SetCurSF(0, 5);
  m.NextObject();
  EXPECT_EQ(m.CurSF, 0);
  m.PrevObject();
  EXPECT_EQ(m.CurSF, 5);

  // Things and lights use their own layers.
  layers.hidden = {1};
  AddThing(0, 0);
  AddThing(1, 0);
  AddThing(0, 0);
  m.SetMapMode(mmThing);
  m.SetCurTH(0);
  // The things are on layers 0, 1 and 0, so the next visible one after thing 0 is thing 2.
  m.NextObject();
  EXPECT_EQ(m.CurTH, 2);
  for (int layer : {0, 1, 0})
    L().Lights.Add(L().NewLight())->Layer = layer;
  m.SetMapMode(mmLight);
  m.SetCurLT(2);
  // The lights are on layers 0, 1 and 0: from light 2 the next wraps to 0, and the previous
  // returns to 2.
  m.NextObject();
  EXPECT_EQ(m.CurLT, 0);
  m.PrevObject();
  EXPECT_EQ(m.CurLT, 2);
}

TEST_F(SelectionTest, FramesStepFromTheThingAndBack) {
  TThing* t = AddThing(0, 0);
  t->AddValue("frame", "(1/0/0:0/0/0)"); // 1
  t->AddValue("thingflags", "0x2");      // 2
  t->AddValue("frame", "(2/0/0:0/0/0)"); // 3
  t->AddValue("cog", "a.cog");           // 4
  TMoxMain& m = *main;
  m.SetMapMode(mmFrame);
  m.SetCurFR(0, -1);
  std::vector<int> seen;
  // NextObject visits only the frame values, 1 and 3, then returns to the thing (−1), skipping
  // thingflags at 2 and the cog at 4.
  for (int i = 0; i < 3; ++i) {
    m.NextObject();
    seen.push_back(m.CurFR);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, -1}));
  m.PrevObject(); // from the thing: the last value, whatever it is
  EXPECT_EQ(m.CurFR, 4);
  m.PrevObject();
  EXPECT_EQ(m.CurFR, 3);
  m.PrevObject();
  EXPECT_EQ(m.CurFR, 1);
  m.PrevObject();
  EXPECT_EQ(m.CurFR, -1);
  // Each step reaches the item editor as an EditFrame call carrying the new index.
  EXPECT_EQ(view.edited.back(), "frame -1");
}

TEST_F(SelectionTest, RepairMakesTheCurrentItemValidAndDropsStaleEntries) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SetMapMode(mmSector);
  m.SCSel.AddSC(2);
  m.SCSel.AddSC(1);
  m.SetCurSC(2);
  // A sector is deleted: its entry and the current position go stale.
  L().sectors.Delete(2);
  L().RenumSecs();
  EXPECT_FALSE(m.IsCurrentValid());
  // Repair picks sector 0. PurgeMultiselection then drops the entry for the deleted sector and
  // keeps sector 1.
  m.EnsureValidCurrent();
  EXPECT_EQ(m.CurSC, 0);
  m.PurgeMultiselection();
  ASSERT_EQ(m.SCSel.Count(), 1);
  EXPECT_EQ(m.SCSel.GetSC(0), 1);
  // Other modes' lists wait until their mode is current.
  m.VXSel.AddVX(5, 0);
  m.PurgeMultiselection();
  EXPECT_EQ(m.VXSel.Count(), 1);
  m.SetMapMode(mmVertex);
  m.PurgeMultiselection();
  // Converted from the two sectors left selected... and the stale vertex entry dropped.
  EXPECT_EQ(m.VXSel.FindVX(5, 0), -1);
  EXPECT_EQ(m.VXSel.Count(), 8);

  AddThing(0, 1);
  m.SetMapMode(mmFrame);
  m.FRSel.AddFR(0, 1);
  m.FRSel.AddFR(0, 2); // past the values
  m.FRSel.AddFR(3, 0); // no such thing
  // Thing 0 has only values 0 and 1, so only (0,1) survives.
  m.PurgeMultiselection();
  ASSERT_EQ(m.FRSel.Count(), 1);
  EXPECT_EQ(m.FRSel.GetKey(0), EncodeTHFR(0, 1));
}

TEST_F(SelectionTest, GotoCentresTheViewAndChangesMode) {
  ThreeRooms();
  TThing* t = AddThing(0, 0);
  t->X = 4;
  TMoxMain& m = *main;
  m.GotoSector(2);
  // Goto sets the camera to the negated position, so the thing at (4,2,3) gives (−4,−2,−3). The
  // map mode also switches to the object's kind.
  EXPECT_EQ(view.cam, (std::vector<double>{-2, 0, 0}));
  EXPECT_EQ(m.MapMode, mmSector);
  EXPECT_EQ(m.CurSC, 2);
  m.GotoSurface(1, 1); // the ceiling: its vertex 0 is (1, 0, 1)
  EXPECT_EQ(view.cam, (std::vector<double>{-1, 0, -1}));
  EXPECT_EQ(m.MapMode, mmSurface);
  m.GotoThing(0);
  EXPECT_EQ(view.cam, (std::vector<double>{-4, -2, -3}));
  EXPECT_EQ(m.MapMode, mmThing);

  m.SetMapMode(mmSurface);
  m.SetCurSF(0, 5);
  // Surface 5 of sector 0 adjoins surface 4 of sector 1. The floor has no adjoin, so the current
  // sector stays.
  m.GotoAdjoin();
  EXPECT_EQ(m.CurSC, 1);
  EXPECT_EQ(m.CurSF, 4);
  m.SetCurSF(0, 0);
  m.GotoAdjoin();
  EXPECT_EQ(m.CurSC, 0);
}

TEST_F(SelectionTest, MultiselectionModeShowsOnThePanelAndInTheMenu) {
  TMoxMain& m = *main;
  m.SetMselMode(msSubtract);
  EXPECT_EQ(view.panels[TMainPanel::PMsel], "-");
  EXPECT_EQ(view.hints[TMainPanel::PMsel],
            "Current multiselction mode is Subtract Click to change");
  ASSERT_NE(m.MenuItem("miMselSubtract"), nullptr);
  EXPECT_TRUE(m.MenuItem("miMselSubtract")->Checked);
  EXPECT_FALSE(m.MenuItem("miMselToggle")->Checked);
  // A mode outside the known values is ignored.
  m.SetMselMode(7);
  EXPECT_EQ(m.MselMode, msSubtract);
  // Two clicks step from subtract to toggle to add, shown as "*" and then "+".
  m.PMselClick();
  EXPECT_EQ(view.panels[TMainPanel::PMsel], "*");
  m.PMselClick();
  EXPECT_EQ(view.panels[TMainPanel::PMsel], "+");
  EXPECT_TRUE(m.MenuItem("miMselAdd")->Click());
  EXPECT_EQ(m.MselMode, msAdd);
}

TEST_F(SelectionTest, AModeOutsideTheTableOnlyHidesTheItemEditor) {
  ThreeRooms();
  TMoxMain& m = *main;
  m.SCSel.AddSC(1);
  const int before = view.invalidates;
  // Mode 9 is stored but matches no list, so the item editor is hidden and no repaint is asked
  // for.
  m.SetMapMode(9);
  EXPECT_EQ(m.MapMode, 9);
  EXPECT_EQ(view.edited.back(), "hidden");
  EXPECT_EQ(view.invalidates, before);
  EXPECT_FALSE(m.IsCurrentValid());
  m.SetMapMode(mmSector); // from an unknown mode the sector list is kept
  EXPECT_EQ(m.SCSel.Count(), 1);
  EXPECT_EQ(view.edited.back(), "sector");
}

TEST_F(SelectionTest, UndoCommandRestoresPurgesAndRefreshesTheItemEditor) {
  ThreeRooms();
  InstallUndoHook();
  const bool enabled = UndoEnabled;
  // UndoEnabled is global, so its value is saved and restored to leave other tests as they were.
  UndoEnabled = true;
  TMoxMain& m = *main;
  m.SetMapMode(mmSector);
  StartUndo("New sector");
  TJKSector* s = test::AddCubeSector(L(), 9, 9, 9);
  // Records the new sector, index 3, as created so undoing removes it. Selecting 3 then leaves the
  // undo a stale entry to purge.
  hooks::SaveUndoForSector(s, ucCreated, uwAll);
  m.SCSel.AddSC(3);
  m.ItemEditorDirty = false;
  // Clicking miUndo removes the sector, purges SCSel and marks the item editor dirty.
  EXPECT_TRUE(m.MenuItem("miUndo")->Click());
  EXPECT_EQ(L().sectors.Count(), 3);
  EXPECT_EQ(m.SCSel.Count(), 0);
  EXPECT_TRUE(m.ItemEditorDirty);
  UndoEnabled = enabled;
}

} // namespace
} // namespace mox
