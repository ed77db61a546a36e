// The editing commands on the real main window: they change the level shown in the map, the
// map is painted again, and Edit > Undo brings the level back.

#include "MainWindowFixture.h"

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

namespace mox {
namespace {

class EditCommandsUITest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    QCoreApplication::processEvents();
  }
  TJKVertex* Vertex0() { return Level->sectors[0]->vertices[0]; }
};

TEST_F(EditCommandsUITest, RaisedSectorIsRedrawnAndUndoneFromTheEditMenu) {
  ASSERT_TRUE(Main().Renderer);
  ASSERT_EQ(Level->sectors.Count(), 1);
  Main().SetMapMode(0);
  const TVector n = Main().Renderer->GridNormal;
  const TVector start = Vertex0()->AsVector();
  const int paints = window->MapArea()->PaintCount();

  Main().RaiseLowerSelection(0);
  QCoreApplication::processEvents();
  EXPECT_NEAR(Vertex0()->z, start.z + n.z * PerpStep, 1e-12);
  EXPECT_GT(window->MapArea()->PaintCount(), paints);
  EXPECT_TRUE(Main().Changed);

  QAction* undo = window->ActionOf("miUndo");
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(Vertex0()->z, start.z);
}

TEST_F(EditCommandsUITest, ToolCommandsChangeTheShownLevel) {
  Main().SetMapMode(0);
  const size_t boxes = RecordedMessages().boxes.size();
  Main().ScaleSelection(false, 2);
  Main().RotateSelection(2, 90);
  Main().TranslateSelection(1, 0, 0);
  Main().FlipSelection(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(GetUndoName(), "Flip Sectors");
  // The 2 × 2 floor became 4 × 4, turned, moved and mirrored: still a closed sector.
  double minX = 1e9, maxX = -1e9;
  for (const TJKVertex* v : Level->sectors[0]->vertices) {
    minX = std::min(minX, v->x);
    maxX = std::max(maxX, v->x);
  }
  EXPECT_NEAR(maxX - minX, 4.0, 1e-9);
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
}

TEST_F(EditCommandsUITest, CleavedSectorIsDrawnAndUndoneFromTheEditMenu) {
  Main().SetMapMode(0);
  const int paints = window->MapArea()->PaintCount();
  Main().CleaveByPlane({0, 0, 1}, {0, 0, 0.5});
  QCoreApplication::processEvents();
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors[0]->surfaces.Last()->Adjoin, Level->sectors[1]->surfaces.Last());
  // The new sector's notifications repaint the map.
  EXPECT_GT(window->MapArea()->PaintCount(), paints);
  window->ActionOf("miUndo")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 6);
}

} // namespace
} // namespace mox
