#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/PanelLabel.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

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

// What the lighting costs the undo buffer: the visible layers' lighting keeps it (and adds no
// record), the whole level's empties it.
TEST(LightingMenu, CtrlLEmptiesTheUndoBufferAndCtrlShiftLKeepsIt) {
  TestApp();
  test::ResetLevelGlobals();
  InstallUndoHook();
  {
    TMoxMainWindow window;
    window.show();
    QCoreApplication::processEvents();
    QAction* undo = window.ActionOf("miUndo");
    ASSERT_NE(undo, nullptr);
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
      QKeyEvent event(QEvent::KeyPress, key, modifiers);
      QCoreApplication::sendEvent(window.MapArea(), &event);
      QCoreApplication::processEvents();
      // The Edit menu sets its Undo item as it opens.
      emit window.ActionOf("miEdit")->menu()->aboutToShow();
    };
    press(Qt::Key_BracketLeft, Qt::NoModifier); // raises the current sector
    ASSERT_TRUE(undo->isEnabled());
    const QString edit = undo->text();
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.PMsg->text().startsWith("1 lights processed in "));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), edit);
    press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(undo->isEnabled());
    window.Main().Changed = false;
  }
  ClearUndoBuffer();
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
