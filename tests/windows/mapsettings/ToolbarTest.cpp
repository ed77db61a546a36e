// The Map Settings window's logic on a fake form and a main window logic with a recording view:
// the step boxes' parsing, ranges, revert and redraws, the defaults, "Snap to Grid", "Set as
// default" through the settings file, the layer buttons, and the layer edits that change the
// level (marked changed, undo records renumbered).

#include "windows/mapsettings/Toolbar.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../editor/RendererFakes.h"
#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/Shapes.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace mox {
namespace {

class TFakeToolbarView : public IToolbarView {
public:
  std::array<std::string, 10> texts;
  bool snap = false, gridStepEnabled = false;
  std::vector<std::string> shapes;
  int shapeIndex = -1;
  std::vector<TLayerRow> rows;
  std::vector<int> selected;
  int focused = 0;

  // Each step box's text sits in the slot given by its TStepBox value cast to size_t, in an array
  // of 10.
  std::string& Text(TStepBox b) { return texts[static_cast<size_t>(b)]; }
  std::string StepText(TStepBox b) const override { return texts[static_cast<size_t>(b)]; }
  void SetStepText(TStepBox b, const std::string& t) override { Text(b) = t; }
  void SetSnapToGrid(bool c) override { snap = c; }
  void SetGridStepEnabled(bool e) override { gridStepEnabled = e; }
  void SetShapeNames(const std::vector<std::string>& n) override { shapes = n; }
  int ShapeIndex() const override { return shapeIndex; }
  void SetShapeIndex(int i) override { shapeIndex = i; }
  // Returns the name at shapeIndex, or an empty string when the index is -1 or past the list, the
  // same as a combo box with nothing picked.
  std::string ShapeText() const override {
    return shapeIndex >= 0 && shapeIndex < static_cast<int>(shapes.size()) ? shapes[shapeIndex]
                                                                           : std::string();
  }
  void ShowLayers(const std::vector<TLayerRow>& r) override { rows = r; }
  void AddLayerRow(const TLayerRow& r) override { rows.push_back(r); }
  // at() throws on a row the view was never given, so a wrong row index fails the test instead of
  // writing past the rows.
  void SetLayerMark(int row, bool v) override { rows.at(row).Visible = v; }
  void SetLayerName(int row, const std::string& n) override { rows.at(row).Name = n; }
  // Hands back whatever rows the test put in selected before it clicks a button.
  std::vector<int> SelectedLayers() const override { return selected; }
  // Counts the calls, so a test can check that a layer button gives focus back to the list.
  void FocusLayers() override { ++focused; }
  // One character per row, X for visible and - for hidden: three rows with only the middle one
  // visible read "-X-".
  std::string Marks() const {
    std::string m;
    for (const TLayerRow& r : rows)
      m += r.Visible ? 'X' : '-';
    return m;
  }
};

class ToolbarTest : public ::testing::Test {
protected:
  // The globals and the undo hook are set up before TMoxMain is built, and the recording renderer
  // over the 320x240 fake viewer lets tests read the renderer's grid fields; SetView comes last
  // because attaching the view pushes the state in force into it.
  void SetUp() override {
    test::ResetLevelGlobals();
    ClearUndoBuffer();
    InstallUndoHook();
    InitShapes();
    main = std::make_unique<TMoxMain>(mainView);
    main->Renderer =
        TRendererPtr(new test::TRecordingRenderer(&viewer), [](TRenderer* r) { delete r; });
    toolbar = std::make_unique<TToolbar>(*main);
    toolbar->SetView(&view);
  }
  // The toolbar goes before main, since it was built on *main; the undo buffer is emptied before
  // its hook is removed.
  void TearDown() override {
    toolbar.reset();
    main.reset();
    ClearUndoBuffer();
    UninstallUndoHook();
    ResetLevelHooks();
    ResetLevel();
    FreeShapes();
    ResetSettings();
    ResetMessages();
  }
  // Types into a box and then leaves it.
  void Type(TStepBox box, const std::string& text) {
    view.Text(box) = text;
    toolbar->StepChange(box);
  }
  // Adds the names to the level, then ResetLayers rebuilds the view's rows from them.
  void Layers(std::initializer_list<const char*> names) {
    for (const char* n : names)
      Level->Layers.Add(n);
    toolbar->ResetLayers();
  }
  TRenderer& R() { return *main->Renderer; }

  test::TFakeViewer viewer{320, 240};
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TToolbar> toolbar;
  TFakeToolbarView view;
};

TEST_F(ToolbarTest, InstallsItselfAsTheOneLayerStateAndTheDefaults) {
  EXPECT_EQ(Toolbar, toolbar.get());
  EXPECT_EQ(LevelHooks().Layers, &toolbar->Layers);
  ASSERT_TRUE(main->Parts.SetDefaults);
  for (bool installed : {static_cast<bool>(main->FileParts.ResetGridBoxes),
                         static_cast<bool>(main->FileParts.GetLayerVisibility),
                         static_cast<bool>(main->FileParts.SetLayerVisibility),
                         static_cast<bool>(main->FileParts.RefreshLayers),
                         static_cast<bool>(main->FileParts.ResetLayers)})
    EXPECT_TRUE(installed);
  // Attaching the form shows the grid snap in force.
  EXPECT_TRUE(view.snap);
  EXPECT_TRUE(view.gridStepEnabled);
  toolbar.reset();
  EXPECT_EQ(Toolbar, nullptr);
  EXPECT_EQ(LevelHooks().Layers, nullptr);
  EXPECT_FALSE(main->Parts.SetDefaults);
  // With the toolbar gone, layer 0 still reads as visible.
  EXPECT_TRUE(hooks::IsLayerVisible(0));
}

TEST_F(ToolbarTest, StepBoxesTakeValuesWithinTheirRange) {
  struct Case {
    TStepBox box;
    const char* text;
    double* var;
    double expected;
  };
  // The cases run in order, and a refused text keeps the value before it: GridSize goes 10 after
  // "200", still 10 after "0.5", then 100, then 1; TxStep takes 64, then keeps 64 for "64.5" and
  // "4x".
  const Case cases[] = {
      {TStepBox::GridSize, "200", &GridSize, 10},
      {TStepBox::GridSize, "0.5", &GridSize, 10},
      {TStepBox::GridSize, "100", &GridSize, 100},
      {TStepBox::GridSize, "1", &GridSize, 1},
      {TStepBox::TxStep, "-", &TxStep, 0},
      {TStepBox::TxStep, "64", &TxStep, 64},
      {TStepBox::TxStep, "64.5", &TxStep, 64},
      {TStepBox::TxStep, "4x", &TxStep, 64},
      {TStepBox::RotStep, "360", &TXRotStep, 360},
      {TStepBox::ScaleStep, "0.9", &TXScaleStep, 2},
      {TStepBox::ScaleStep, "8.", &TXScaleStep, 8},
      {TStepBox::PerpStep, "0.5", &PerpStep, 0.5},
      {TStepBox::PerpStep, "1.01", &PerpStep, 0.5},
      {TStepBox::P3DStep, "0", &P3DStep, 0.1},
      {TStepBox::GridMove, "0.00001", &GridMoveStep, 0.00001},
  };
  for (const Case& c : cases) {
    Type(c.box, c.text);
    EXPECT_DOUBLE_EQ(*c.var, c.expected) << StepBoxRow(c.box).Name << " " << c.text;
  }
  // Leaving a box shows the value in force again.
  Type(TStepBox::GridSize, "200");
  // The "200" was refused, so leaving the box writes back the 1 from the last GridSize case.
  toolbar->StepExit(TStepBox::GridSize);
  EXPECT_EQ(view.Text(TStepBox::GridSize), "1");
  // The renderer's grid fields.
  Type(TStepBox::GridStep, "0.125");
  // "20" is out of GridLine's range, so the renderer keeps 1.0.
  Type(TStepBox::GridLine, "20");
  Type(TStepBox::GridDot, "0.05");
  EXPECT_DOUBLE_EQ(R().GridStep, 0.125);
  EXPECT_DOUBLE_EQ(R().GridLine, 1.0);
  EXPECT_DOUBLE_EQ(R().GridDot, 0.05);
}

TEST_F(ToolbarTest, RedrawRules) {
  // Returns how many invalidates the action caused.
  const auto invalidates = [&](auto&& action) {
    const int before = mainView.invalidates;
    action();
    return mainView.invalidates - before;
  };
  // A new grid step or perp step does not redraw; grid line, dot and size redraw once each.
  // Leaving GridLine redraws, but leaving GridDot does not.
  EXPECT_EQ(invalidates([&] { Type(TStepBox::GridStep, "0.5"); }), 0);
  EXPECT_EQ(invalidates([&] { Type(TStepBox::GridLine, "2"); }), 1);
  EXPECT_EQ(invalidates([&] { Type(TStepBox::GridDot, "0.5"); }), 1);
  EXPECT_EQ(invalidates([&] { Type(TStepBox::GridSize, "20"); }), 1);
  EXPECT_EQ(invalidates([&] { Type(TStepBox::PerpStep, "0.1"); }), 0);
  EXPECT_EQ(invalidates([&] { toolbar->StepExit(TStepBox::GridLine); }), 1);
  EXPECT_EQ(invalidates([&] { toolbar->StepExit(TStepBox::GridDot); }), 0);
}

TEST_F(ToolbarTest, SetDefaultsAndTheViewReset) {
  InitShapes();
  ShapeList->Add("Wedge", std::make_unique<TJKSector>(nullptr));
  view.shapes = {"Cube", "Wedge"};
  // The lower-case name still picks "Wedge", at index 1.
  DefShape = "wedge";
  DefTxStep = 2;
  DefGridSize = 500; // out of range: ignored
  DefGridLine = 5;
  DefP3DStep = 0.25;
  GridMoveStep = 0.3;
  toolbar->SetDefaults();
  EXPECT_EQ(view.shapeIndex, 1);
  EXPECT_EQ(toolbar->GetCurShape(), ShapeList->Objects(1));
  EXPECT_DOUBLE_EQ(TxStep, 2);
  EXPECT_EQ(view.Text(TStepBox::TxStep), "2");
  EXPECT_DOUBLE_EQ(GridSize, 10);
  // The refused default leaves GridSize at 10, but the box shows the text as given.
  EXPECT_EQ(view.Text(TStepBox::GridSize), "500");
  EXPECT_DOUBLE_EQ(R().GridLine, 5);
  EXPECT_DOUBLE_EQ(P3DStep, 0.25);
  EXPECT_DOUBLE_EQ(GridMoveStep, 0.3);
  // An unknown default shape falls back to index 0, and with nothing picked GetCurShape still
  // gives the first shape.
  DefShape = "Gone";
  toolbar->SetDefaults();
  EXPECT_EQ(view.shapeIndex, 0);
  view.shapeIndex = -1;
  EXPECT_EQ(toolbar->GetCurShape(), ShapeList->Objects(0));

  // "Snap to Grid" and the view reset of the file commands.
  toolbar->CBGridClick(false);
  EXPECT_FALSE(main->GridSnap);
  EXPECT_FALSE(view.gridStepEnabled);
  Type(TStepBox::GridStep, "0.01");
  DefGridStep = 0.5;
  DefGridSize = 20;
  view.snap = false;
  // Resetting turns snap back on and applies DefGridStep and DefGridSize again; the box shows 0.5
  // as ".5".
  toolbar->ResetGridBoxes();
  EXPECT_TRUE(view.snap);
  EXPECT_TRUE(main->GridSnap);
  EXPECT_TRUE(view.gridStepEnabled);
  EXPECT_EQ(view.Text(TStepBox::GridStep), ".5");
  EXPECT_DOUBLE_EQ(R().GridStep, 0.5);
  EXPECT_DOUBLE_EQ(GridSize, 20);
}

TEST_F(ToolbarTest, SetAsDefaultWritesTheWindowGroup) {
  // A settings folder of this test's own.
  const moxtest::TempDir tmp;
  const std::filesystem::path dir = tmp.Path();
  // The old value is saved so the variable can be put back at the end; SettingsFilePath then
  // resolves inside the temporary folder.
  const char* oldDir = std::getenv("MOX_CONFIG_DIR");
  const std::string saved = oldDir ? oldDir : "";
  ::setenv("MOX_CONFIG_DIR", dir.c_str(), 1);
  const std::string path = SettingsFilePath();
  view.shapes = {"Cube", "Wedge"};
  view.shapeIndex = 1;
  Type(TStepBox::TxStep, "4");
  Type(TStepBox::RotStep, "15");
  Type(TStepBox::ScaleStep, "1.25");
  Type(TStepBox::PerpStep, "0.08");
  Type(TStepBox::P3DStep, "2");
  Type(TStepBox::GridStep, "0.05");
  Type(TStepBox::GridLine, "0.5");
  Type(TStepBox::GridDot, "0.3");
  Type(TStepBox::GridSize, "25");
  main->ThingView = 2;
  main->MselMode = 1;
  // Saves the values in force, the main window's ThingView and MselMode, and the picked shape's
  // name; ResetSettings then LoadRegSettings reads them back into the Def variables.
  toolbar->BNSaveClick();
  ResetSettings();
  LoadRegSettings(path);
  EXPECT_DOUBLE_EQ(DefTxStep, 4);
  EXPECT_DOUBLE_EQ(DefTXRotStep, 15);
  EXPECT_DOUBLE_EQ(DefTXScaleStep, 1.25);
  EXPECT_DOUBLE_EQ(DefPerpStep, 0.08);
  EXPECT_DOUBLE_EQ(DefP3DStep, 2);
  EXPECT_DOUBLE_EQ(DefGridStep, 0.05);
  EXPECT_DOUBLE_EQ(DefGridLine, 0.5);
  EXPECT_DOUBLE_EQ(DefGridDot, 0.3);
  EXPECT_DOUBLE_EQ(DefGridSize, 25);
  EXPECT_EQ(DefThingView, 2);
  EXPECT_EQ(DefMselMode, 1);
  EXPECT_EQ(DefShape, "Wedge");
  if (oldDir)
    ::setenv("MOX_CONFIG_DIR", saved.c_str(), 1);
  else
    ::unsetenv("MOX_CONFIG_DIR");
}

TEST_F(ToolbarTest, LayerButtonsAndTheVisibilityText) {
  Layers({"A", "B", "C"});
  EXPECT_EQ(view.Marks(), "XXX");
  view.selected = {0, 2};
  // Rows 0 and 2 are hidden; the visibility text has one digit per layer, 1 for visible, and focus
  // goes back to the list once.
  toolbar->BNHideClick();
  EXPECT_EQ(view.Marks(), "-X-");
  EXPECT_FALSE(hooks::IsLayerVisible(0));
  EXPECT_EQ(toolbar->GetLayerVisibility(), "010");
  EXPECT_EQ(view.focused, 1);
  // A double click toggles every selected row from the first one's state.
  view.selected = {1, 2};
  toolbar->LVLayersDblClick();
  EXPECT_EQ(view.Marks(), "---");
  toolbar->LVLayersDblClick();
  EXPECT_EQ(view.Marks(), "-XX");
  // With nothing selected, Show and a double click leave every mark as it was.
  view.selected = {};
  toolbar->BNShowClick();
  toolbar->LVLayersDblClick();
  EXPECT_EQ(view.Marks(), "-XX");
  // The file commands' visibility line and the reset after an import.
  main->FileParts.SetLayerVisibility("1");
  EXPECT_EQ(view.Marks(), "XXX");
  // A line shorter than the layer list leaves the rest visible, so "00" reads back as "001".
  main->FileParts.SetLayerVisibility("00");
  EXPECT_EQ(main->FileParts.GetLayerVisibility(), "001");
  main->FileParts.ResetLayers();
  EXPECT_EQ(view.Marks(), "XXX");
  // The item editor's layer rows.
  EXPECT_EQ(toolbar->AddLayer("b"), 1);
  EXPECT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(toolbar->AddLayer("D"), 3);
  ASSERT_EQ(view.rows.size(), 4u);
  EXPECT_EQ(view.rows[3].Name, "D");
  EXPECT_EQ(view.Marks(), "XXXX");
  EXPECT_FALSE(main->Changed);
}

TEST_F(ToolbarTest, RenameMarksTheLevelChanged) {
  Layers({"Walls", "Doors"});
  // "walls" matches "Walls" without regard to case, so the edit is refused and the row shows
  // "Doors" again.
  toolbar->LVLayersEdited(1, "walls");
  EXPECT_EQ(view.rows[1].Name, "Doors");
  EXPECT_FALSE(main->Changed);
  toolbar->LVLayersEdited(1, "Gates");
  EXPECT_EQ(Level->Layers[1], "Gates");
  EXPECT_TRUE(main->Changed);
}

TEST_F(ToolbarTest, DeleteUnusedAndReorderKeepUndoOnTheSameLayers) {
  Layers({"A", "B", "C"});
  TJKSector* onC = test::AddCubeSector(*Level);
  onC->Layer = 2;
  const double ambient = onC->Ambient;
  {
    TUndoScope undo("Change sector");
    // The record holds the sector while it is still on layer 2, before its Ambient changes.
    SaveUndoForSector(onC, ucChanged, uwValues);
  }
  onC->Ambient = ambient + 1;
  view.selected = {0};
  toolbar->BNHideClick();
  // Cleared so that the check shows the delete itself sets Changed.
  main->Changed = false;
  // Only C holds an item, so A and B go: the sector moves from layer 2 to 0, and its undo record
  // follows, so undoing brings back the Ambient and keeps layer 0.
  toolbar->BNDelClick();
  EXPECT_TRUE(main->Changed);
  ASSERT_EQ(Level->Layers.Count(), 1);
  EXPECT_EQ(onC->Layer, 0);
  EXPECT_EQ(view.Marks(), "X");
  ApplyUndo();
  EXPECT_EQ(onC->Layer, 0);
  EXPECT_EQ(onC->Ambient, ambient);

  // Nothing to drop: the level is not marked changed.
  main->Changed = false;
  toolbar->BNDelClick();
  EXPECT_FALSE(main->Changed);

  // A record holding an item on a dropped layer empties the buffer, with a message.
  Level->Layers.Add("Gone");
  Level->Layers.Add("Kept");
  toolbar->RefreshLayers(false);
  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->layer = 1;
  {
    TUndoScope undo("Delete thing");
    SaveUndoForThing(thing, ucDeleted);
  }
  Level->Things.Delete(0);
  TMoxLight* light = Level->Lights.Add(Level->NewLight());
  light->Layer = 2;
  ResetMessages();
  // Gone is dropped and the light moves from 2 to 1; the thing's record names a dropped layer, so
  // the whole buffer is emptied.
  toolbar->BNDelClick();
  EXPECT_EQ(Level->Layers.Count(), 2);
  EXPECT_EQ(light->Layer, 1);
  EXPECT_EQ(GetUndoName(), "");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0],
            "Info: The undo buffer was cleared: it held items on the deleted layers");

  // A reorder: items, undo records and visibility follow; dropping on the same place changes
  // nothing.
  {
    TUndoScope undo("Move light");
    SaveUndoForLight(light, ucChanged);
  }
  view.selected = {1};
  main->Changed = false;
  // Dropping on row 1, where Kept already is, changes nothing; dropping on row 0 moves Kept first,
  // and the light goes from 1 to 0.
  toolbar->LVLayersDragDrop(1);
  EXPECT_FALSE(main->Changed);
  toolbar->LVLayersDragDrop(0);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(light->Layer, 0);
  EXPECT_EQ(Level->Layers[0], "Kept");
  // The light is moved away, then undo sets it back from the record, which now holds layer 0, so
  // the record was renumbered with the move.
  light->Layer = 1;
  ApplyUndo();
  EXPECT_EQ(light->Layer, 0);
}

} // namespace
} // namespace mox
