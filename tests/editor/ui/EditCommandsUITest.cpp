// The editing commands on the real main window: they change the level shown in the map, the
// map is painted again, and Edit > Undo brings the level back. Copy and paste go through the
// real system clipboard (offscreen): the Edit menu's states as it opens, a sector, things with
// their frames and lights going round, and a block another program left that is not what it
// claims.

#include "MainWindowFixture.h"

#include "editor/main/ClipboardLink.h"
#include "editor/main/MoxMain.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ItemCopies.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/QtClipboard.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace mox {
namespace {

class EditCommandsUITest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    // The system clipboard starts and ends empty.
    TestApp();
    QGuiApplication::clipboard()->clear();
    TShownMainWindowTest::SetUp();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    QGuiApplication::clipboard()->clear();
    TShownMainWindowTest::TearDown();
  }
  TJKVertex* Vertex0() { return Level->sectors[0]->vertices[0]; }
  // The Edit menu opened, as the user does before choosing one of its items.
  void OpenEditMenu() {
    QMenu* edit = window->ActionOf("miEdit")->menu();
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
  }
  // The Edit menu's item as the opened menu shows it.
  QAction* EditItem(const char* name) {
    OpenEditMenu();
    return window->ActionOf(name);
  }
  // Moves the mouse over the map's pixel and gives the grid point there.
  TVector MouseAt(int x, int y) {
    QCursor::setPos(window->MapArea()->mapToGlobal(QPoint(x, y)));
    int cx = 0, cy = 0;
    EXPECT_TRUE(Main().GetCursorClientPos(cx, cy));
    TVector p;
    EXPECT_TRUE(Main().GetCursorXYZ(cx, cy, p.x, p.y, p.z));
    return p;
  }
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

  OpenEditMenu();
  QAction* undo = window->ActionOf("miUndo");
  ASSERT_NE(undo, nullptr);
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "&Undo Translate Sector(s)\tCtrl+Z");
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
  OpenEditMenu();
  window->ActionOf("miUndo")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 6);
}

TEST_F(EditCommandsUITest, ASectorGoesRoundTheSystemClipboard) {
  ASSERT_EQ(Level->sectors.Count(), 1);
  Main().SetMapMode(mmSector);
  EXPECT_TRUE(EditItem("miCopy")->isEnabled());
  EXPECT_FALSE(EditItem("miPaste")->isEnabled());
  EXPECT_EQ(EditItem("miCopy")->text(), "&Copy\tCtrl+C");

  // Ctrl+C's command: the sector goes onto the clipboard under its own format.
  Main().miCopyClick();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("application/x-qt-windows-mime;value=\"JKSECTORS\""));
  EXPECT_EQ(mime->data("application/x-qt-windows-mime;value=\"JKSECTORS\"").size(),
            4 + 118 + 8 * 24 + 6 * (87 + 4 * 26));
  ASSERT_TRUE(EditItem("miPaste")->isEnabled());

  // Ctrl+V's command pastes at the grid point under the mouse.
  const TVector at = MouseAt(200, 150);
  Main().miPasteClick();
  QCoreApplication::processEvents();
  ASSERT_EQ(Level->sectors.Count(), 2);
  const TJKSector* pasted = Level->sectors[1];
  EXPECT_DOUBLE_EQ(pasted->vertices[0]->x, Level->sectors[0]->vertices[0]->x + at.x);
  EXPECT_DOUBLE_EQ(pasted->vertices[0]->y, Level->sectors[0]->vertices[0]->y + at.y);
  EXPECT_EQ(Main().CurSC, 1);
  EXPECT_EQ(EditItem("miUndo")->text(), "&Undo Paste sector(s)\tCtrl+Z");

  // Edit > Paste pastes at the centre of the map.
  EditItem("miPaste")->trigger();
  ASSERT_EQ(Level->sectors.Count(), 3);
  EXPECT_NEAR(Level->sectors[2]->vertices[0]->x,
              Level->sectors[0]->vertices[0]->x - Main().Renderer->CamX, 1e-9);

  // Undo from the menu takes the last paste away.
  EditItem("miUndo")->trigger();
  EXPECT_EQ(Level->sectors.Count(), 2);

  // In surface mode the menu offers neither.
  Main().SetMapMode(mmSurface);
  EXPECT_FALSE(EditItem("miCopy")->isEnabled());
  EXPECT_FALSE(EditItem("miPaste")->isEnabled());
}

TEST_F(EditCommandsUITest, TwoAdjoinedSectorsArePastedAdjoinedToEachOtherOnly) {
  // A second room beside the new level's, joined to it through a portal.
  TSCMultiSel first;
  first.AddSC(0);
  {
    TUndoScope undo("Copy sector(s)");
    CopySectorsBy(*Level, first, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0});
  }
  ASSERT_TRUE(AdjoinSectors(Level->sectors[0], Level->sectors[1]));
  Main().SetMapMode(mmSector);
  Main().SetCurSC(0);
  Main().SCSel.AddSC(1);
  EditItem("miCopy")->trigger();
  MouseAt(300, 120);
  Main().miPasteClick();
  ASSERT_EQ(Level->sectors.Count(), 4);
  int portals = 0;
  for (int i = 2; i < 4; ++i)
    for (const TJKSurface* f : Level->sectors[i]->surfaces)
      if (f->Adjoin) {
        ++portals;
        EXPECT_EQ(f->Adjoin->sector, Level->sectors[5 - i]);
      }
  EXPECT_EQ(portals, 2);
  EXPECT_EQ(Main().SCSel.Count(), 2);
}

TEST_F(EditCommandsUITest, ThingsAndLightsGoRoundWithTheirFrames) {
  // The new level's own things stay where they are.
  const int things = Level->Things.Count();
  const int lights = Level->Lights.Count();
  TThing* t = Level->Things.Add(Level->NewThing());
  t->X = 0.5;
  t->Z = 0.25;
  t->AddValue("frame", "(0.5/0/1.25:0/0/0)");
  Level->RenumThings();
  TMoxLight* l = Level->Lights.Add(Level->NewLight());
  l->X = -0.5;
  l->Intensity = 3;

  Main().SetMapMode(mmThing);
  Main().SetCurTH(things);
  EditItem("miCopy")->trigger();
  Main().SetMapMode(mmLight);
  EXPECT_FALSE(EditItem("miPaste")->isEnabled());
  Main().SetMapMode(mmThing);
  ASSERT_TRUE(EditItem("miPaste")->isEnabled());
  const TVector at = MouseAt(100, 100);
  Main().miPasteClick();
  ASSERT_EQ(Level->Things.Count(), things + 2);
  const TThing* p = Level->Things[things + 1];
  EXPECT_DOUBLE_EQ(p->X, at.x);
  double x, y, z, pch, yaw, rol;
  p->vals[0]->GetFrame(x, y, z, pch, yaw, rol);
  EXPECT_DOUBLE_EQ(x, at.x);
  EXPECT_DOUBLE_EQ(z, at.z + 1);

  Main().SetMapMode(mmLight);
  Main().SetCurLT(lights);
  EditItem("miCopy")->trigger();
  EditItem("miPaste")->trigger();
  ASSERT_EQ(Level->Lights.Count(), lights + 2);
  EXPECT_DOUBLE_EQ(Level->Lights[lights + 1]->Intensity, 3);
  EXPECT_EQ(Main().CurLT, lights + 1);
}

TEST_F(EditCommandsUITest, AForeignBlockThatLiesIsRefused) {
  // Another program's data under the sectors' format: a count of a million and nothing else.
  auto* mime = new QMimeData();
  mime->setData(TQtClipboard::MimeType(kClipSectors), QByteArray("\x40\x42\x0F\x00", 4));
  QGuiApplication::clipboard()->setMimeData(mime);
  Main().SetMapMode(mmSector);
  ASSERT_TRUE(EditItem("miPaste")->isEnabled());
  EditItem("miPaste")->trigger();
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(RecordedMessages().lines.back(), "Warning: Clipboard data is damaged");
  EXPECT_EQ(GetUndoName(), "");
}

} // namespace
} // namespace mox
