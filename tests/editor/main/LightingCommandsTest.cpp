/*
 * Checks the window's two lighting commands: the full calculation and the one limited to visible
 * layers. SetUp builds a level of two boxes that meet along y and puts the second box on layer 1,
 * which the fake layers report as hidden. It also leaves an undo record open, so each test can see
 * whether a command keeps the undo buffer or empties it. The preview's calls land in log, which
 * shows whether the preview was rebuilt or told about single sectors.
 */
#include "editor/main/MoxMain.h"

#include "../../level/SectorBuilder.h"
#include "../EditorFixtures.h"
#include "../FakeMainView.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox {
namespace {

class LightingCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ResetLevel();
    ClearUndoBuffer();
    preview.log = &log;
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    main->InstallLightingCommands();
    main->SetPreview(&preview);
    LevelHooks().Layers = &layers;
    lit = moxtest::AddBox(*Level, 0, 0, 0, 4, 4, 4);
    hidden = moxtest::AddBox(*Level, 0, 4, 0, 4, 8, 4);
    hidden->Layer = 1;
    layers.hidden = {1};
    // The open record with a saved sector is the marker that the full calculation must discard and
    // the visible-layers one must leave in place.
    StartUndo("Translate sectors");
    SaveUndoForSector(lit, 2, 4);
  }
  void TearDown() override {
    main.reset();
    ClearUndoBuffer();
    ResetLevelHooks();
    ResetLevel();
    ResetMessages();
  }
  void AddLight() {
    TMoxLight* l = Level->Lights.Add(Level->NewLight());
    // At (2, 2, 2) with range 8 the light reaches the hidden box's corner (0, 8, 0), which is
    // sqrt(4 + 36 + 4), about 6.6, away.
    l->X = l->Y = l->Z = 2;
    l->Range = 8;
  }
  // The Messages window lines that start so.
  static int LinesStarting(const std::string& start) {
    int n = 0;
    for (const std::string& line : RecordedMessages().lines)
      n += line.rfind(start, 0) == 0;
    return n;
  }

  std::vector<std::string> log;
  TFakeMainView view;
  TFakePreview preview;
  test::TFakeLayers layers;
  std::unique_ptr<TMoxMain> main;
  TJKSector* lit = nullptr;
  TJKSector* hidden = nullptr;
};

TEST_F(LightingCommandsTest, WithoutLightsNothingHappens) {
  for (const char* item : {"miCalcLights", "miCalcLightsVisible"}) {
    ASSERT_TRUE(main->MenuItem(item)->Enabled);
    EXPECT_TRUE(main->MenuItem(item)->Click());
  }
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{"No lights in the level!", "No lights in the level!"}));
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(main->Changed);
  // With no lights the vertex keeps the 5.0 it was built with.
  EXPECT_EQ(lit->surfaces[0]->TXVertices->GetItem(0)->Intensity, 5.0f);
}

TEST_F(LightingCommandsTest, FullCalculationEmptiesUndoAndRebuildsThePreview) {
  AddLight();
  EXPECT_TRUE(main->KeyPress('L', ssCtrl));
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_TRUE(UndoStack.empty());
  EXPECT_EQ(log, std::vector<std::string>{"P.ReloadLevel"});
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(LinesStarting("Info: 1 lights processed in "), 1);
  // Hidden layers take part in the full calculation: the hidden room's floor corner (0, 8, 0),
  // behind the wall, goes dark.
  EXPECT_GT(lit->surfaces[0]->TXVertices->GetItem(0)->Intensity, 0.0f);
  // The corner is well inside the range, so its zero intensity comes from the wall in between and
  // not from distance.
  EXPECT_EQ(hidden->surfaces[0]->TXVertices->GetItem(3)->Intensity, 0.0f);
}

TEST_F(LightingCommandsTest, VisibleLayersKeepUndoAndNotifyTheirSectors) {
  AddLight();
  EXPECT_TRUE(main->KeyPress('L', ssCtrl | ssShift));
  EXPECT_EQ(GetUndoName(), "Translate sectors");
  EXPECT_EQ(log, std::vector<std::string>{"P.SectorChanged"});
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(LinesStarting("Info: 1 lights processed in "), 1);
  EXPECT_GT(lit->surfaces[0]->TXVertices->GetItem(0)->Intensity, 0.0f);
  // The hidden box keeps its built 5.0 because this command passes over hidden layers.
  EXPECT_EQ(hidden->surfaces[0]->TXVertices->GetItem(3)->Intensity, 5.0f);
}

} // namespace
} // namespace mox
