// The mouse in the map of the real main window: Qt's mouse events reach the mouse handlers with
// their buttons and modifiers, a click selects, Ctrl+drag moves with one undo step, Alt+drag
// selects by rectangle with the band painted over the map, the status panel follows the cursor,
// and key releases end the key-held modes.

#include "MainWindowFixture.h"

#include "../../level/CubeSector.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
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
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace mox {
namespace {

class MapMouseTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    // Two unit cubes side by side in a top view of 64 pixels per unit centred on (1, 0.5).
    Level->sectors.Clear();
    test::AddCubeSector(*Level, 0, 0, 0);
    test::AddCubeSector(*Level, 1, 0, 0);
    Main().SetViewPreset(1, true);
    TRenderer& r = *Main().Renderer;
    r.CamX = -1;
    r.CamY = -0.5;
    r.CamZ = 0;
    r.GridX = r.GridY = r.GridZ = 0;
    r.Scale = 0.25;
    Main().SetMapMode(0);
    Main().SetCurSC(0);
    ClearUndoBuffer();
    QCoreApplication::processEvents();
  }
  TMapWidget* Map() { return window->MapArea(); }
  // The pixel of a world point on the grid.
  QPoint At(double x, double y) {
    int sx = 0, sy = 0;
    Main().Renderer->ProjectPoint(x, y, 0, sx, sy);
    return QPoint(sx, sy);
  }
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, QPointF(p), Map()->mapToGlobal(QPointF(p)), button, held, mods);
    QCoreApplication::sendEvent(Map(), &e);
  }
  // Press at the first point, a move to each point, release at the last, with the modifiers.
  void Drag(Qt::KeyboardModifiers mods, std::initializer_list<QPoint> points) {
    Send(QEvent::MouseButtonPress, *points.begin(), Qt::LeftButton, Qt::LeftButton, mods);
    for (const QPoint& p : points)
      Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    Send(QEvent::MouseButtonRelease, *(points.end() - 1), Qt::LeftButton, Qt::NoButton, mods);
  }
  void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
  }
};

TEST_F(MapMouseTest, AClickSelectsTheSectorUnderTheCursor) {
  Click(At(1.5, 0.5));
  EXPECT_EQ(Main().CurSC, 1);
  Click(At(0.5, 0.5));
  EXPECT_EQ(Main().CurSC, 0);
  // Shift adds it to the multiselection.
  Click(At(1.5, 0.6), Qt::ShiftModifier);
  ASSERT_EQ(Main().SCSel.Count(), 1);
  EXPECT_EQ(Main().SCSel.GetSC(0), 1);
}

TEST_F(MapMouseTest, CtrlDragMovesTheSectorAndOneUndoRestoresIt) {
  Click(At(1.5, 0.5));
  ASSERT_EQ(Main().CurSC, 1);
  const TVector start = Level->sectors[1]->vertices[0]->AsVector();
  Send(QEvent::MouseButtonPress, At(1.5, 0.5), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  Send(QEvent::MouseMove, At(1.5, 0.5), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Map()->cursor().shape(), Qt::DragMoveCursor);
  Send(QEvent::MouseMove, At(2.0, 1.0), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  Send(QEvent::MouseMove, At(2.5, 2.5), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  Send(QEvent::MouseButtonRelease, At(2.5, 2.5), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(Main().MouseMode, moIdle);
  EXPECT_EQ(Map()->cursor().shape(), Qt::ArrowCursor);
  const TVector moved = Level->sectors[1]->vertices[0]->AsVector();
  EXPECT_NEAR(moved.x, start.x + 1, 1e-9);
  EXPECT_NEAR(moved.y, start.y + 2, 1e-9);
  EXPECT_EQ(GetUndoName(), "Drag sector(s)");
  QCoreApplication::processEvents();
  EXPECT_TRUE(Main().Changed);

  // Edit > Undo, the Edit menu opened first as the user does.
  emit window->ActionOf("miEdit")->menu()->aboutToShow();
  QAction* undo = window->ActionOf("miUndo");
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  const TVector back = Level->sectors[1]->vertices[0]->AsVector();
  EXPECT_DOUBLE_EQ(back.x, start.x);
  EXPECT_DOUBLE_EQ(back.y, start.y);
  EXPECT_EQ(GetUndoName(), "");
}

TEST_F(MapMouseTest, AltDragSelectsByRectangleWithTheBandOverTheMap) {
  QCoreApplication::processEvents();
  const QPoint a = At(-0.25, -0.25), b = At(1.25, 1.25);
  Send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  Send(QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
  Send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
  const int mapPaints = Map()->MapPaintCount();
  // The band is red over the map image; moving it does not draw the map again.
  const QImage shot = Map()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(a.x(), (a.y() + b.y()) / 2), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor((a.x() + b.x()) / 2, b.y()), QColor(Qt::red));
  EXPECT_EQ(Map()->MapPaintCount(), mapPaints);
  Send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
  // Only the sector wholly inside.
  ASSERT_EQ(Main().SCSel.Count(), 1);
  EXPECT_EQ(Main().SCSel.GetSC(0), 0);
  EXPECT_EQ(Main().MouseMode, moIdle);
  const QImage after = Map()->grab().toImage();
  EXPECT_NE(after.pixelColor(a.x(), (a.y() + b.y()) / 2), QColor(Qt::red));
}

TEST_F(MapMouseTest, TheStatusPanelShowsTheCursorsGridPoint) {
  Send(QEvent::MouseMove, At(0.5, 0.25), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(window->PXYZ->text(), "X,Y,Z: 0.5000, 0.2500, 0.0000");
}

TEST_F(MapMouseTest, ReleasingTheKeyEndsARotationButItsRepeatsDoNot) {
  Main().StartRotate(10, 10);
  ASSERT_EQ(Main().MouseMode, moRotate);
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, QString("r"), true);
  QCoreApplication::sendEvent(Map(), &repeat);
  EXPECT_EQ(Main().MouseMode, moRotate);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, QString("r"));
  QCoreApplication::sendEvent(Map(), &release);
  EXPECT_EQ(Main().MouseMode, moIdle);
}

TEST_F(MapMouseTest, TheCleaveLineIsDrawnAndCutsTheSector) {
  Main().SetMouseMode(moCleave);
  EXPECT_EQ(Map()->cursor().shape(), Qt::BitmapCursor);
  // Points on the grid's step points, which the line's ends snap to.
  const QPoint a = At(0.4, -0.4), b = At(0.4, 1.6);
  Send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  const QImage shot = Map()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(a.x(), (a.y() + b.y()) / 2), QColor(Qt::red));
  Send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(Level->sectors.Count(), 3);
  EXPECT_EQ(GetUndoName(), "Cleave sector(s)");
  EXPECT_EQ(Main().MouseMode, moIdle);
}

} // namespace
} // namespace mox
