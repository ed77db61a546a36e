#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/PanelLabel.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

namespace mox {
namespace {

// The user presses Ctrl+L in the map of a new level.
TEST(LightingMenu, CtrlLLightsTheLevel) {
  TestApp();
  test::ResetLevelGlobals();
  {
    TMoxMainWindow window;
    window.show();
    QCoreApplication::processEvents();
    ASSERT_GT(Level->sectors.Count(), 0);
    ASSERT_TRUE(window.ActionOf("miCalcLights")->isEnabled());
    ASSERT_TRUE(window.ActionOf("miCalcLightsVisible")->isEnabled());
    // The new level's room with its light; its corners are made dark first.
    ASSERT_EQ(Level->Lights.Count(), 1);
    TJKSector* room = Level->sectors[0];
    for (TJKSurface* s : room->surfaces)
      for (TTXVertex* tv : *s->TXVertices)
        tv->Intensity = -1;

    QKeyEvent ctrlL(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::sendEvent(window.MapArea(), &ctrlL);
    QCoreApplication::processEvents();
    int lit = 0;
    for (TJKSurface* s : room->surfaces)
      for (TTXVertex* tv : *s->TXVertices) {
        EXPECT_GE(tv->Intensity, 0.0f);
        lit += tv->Intensity > 0;
      }
    EXPECT_GT(lit, 0);
    EXPECT_GT(room->Ambient, 0.0);
    EXPECT_TRUE(window.PMsg->text().startsWith("1 lights processed in "))
        << window.PMsg->text().toStdString();
    EXPECT_TRUE(window.Main().Changed);
    window.Main().Changed = false;
  }
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
