#include "../editor/ui/QtApp.h"
#include "../editor/ui/ToolWindowPlace.h"

#include "../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PanelLabel.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"
#include "preview/PreviewWindow.h"
#include "preview/core/D3DRenderer.h"
#include "preview/core/SceneRules.h"
#include "preview/core/WireframeRenderer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace mox {
namespace {

// The program's main window with its 3D preview installed, showing the editor's new level: a
// room from (-1, -1, 0) to (1, 1, 1) with a player start at (0, 0, 0.1).
class PreviewWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    FullyLit = false;
    mainWindow = std::make_unique<TMoxMainWindow>();
    // The wireframe back-end, picking as the textured ones do: the offscreen platform has no
    // OpenGL for them.
    preview = std::make_unique<TPreviewWindow>(Main(), [](IPreviewControl& c) {
      auto r = std::make_unique<T3DFXPRenderer>(c);
      r->PickOutlines = true;
      return r;
    });
    Main().SetPreview(&preview->Preview());
    preview->SetMainWindow(mainWindow.get());
    mainWindow->show();
    Settle();
  }
  void TearDown() override {
    Main().SetPreview(nullptr);
    preview.reset();
    mainWindow.reset();
    test::ReleaseLevelGlobals();
    FullyLit = false;
  }
  TMoxMain& Main() { return mainWindow->Main(); }
  void Settle() {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }
  // Opens the preview from the main window's menu and lets it paint.
  T3DFXPRenderer& Open() {
    QAction* item = mainWindow->ActionOf("miPreview3D");
    EXPECT_TRUE(item && item->isEnabled());
    item->trigger();
    Settle();
    EXPECT_TRUE(preview->isVisible());
    auto* r = dynamic_cast<T3DFXPRenderer*>(preview->Preview().Renderer.get());
    EXPECT_NE(r, nullptr);
    return *r;
  }
  void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qtKey, mods);
    QCoreApplication::sendEvent(preview->Canvas(), &event);
  }
  void Click(QPoint at, bool twice = false) {
    const QPointF p(at), g(preview->Canvas()->mapToGlobal(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, p, g, Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(preview->Canvas(), &e);
    }
    if (!twice) return;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, g, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(preview->Canvas(), &dbl);
  }
  static int WhitePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == 0xFFFFFFFFu;
    return n;
  }

  std::unique_ptr<TMoxMainWindow> mainWindow;
  std::unique_ptr<TPreviewWindow> preview;
};

TEST_F(PreviewWindowTest, OpensFromItsMenuItemAndShowsTheLevelInWireframe) {
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), "3D Preview");
  T3DFXPRenderer& r = Open();
  EXPECT_TRUE(preview->Preview().IsActive());
  EXPECT_EQ(preview->Canvas()->size(), QSize(320, 240));
  // The camera stands on the player start; the room's outlines are drawn.
  EXPECT_EQ(r.CamZ, 0.1);
  ASSERT_EQ(r.SCList.Count(), 1);
  EXPECT_GT(preview->Canvas()->PaintCount(), 0);
  EXPECT_GT(WhitePixels(preview->Picture()), 2 * 320 + 2 * 238 + 200);
  EXPECT_EQ(mainWindow->PXYZ->text(), "0.00000,0.00000,0.10000");
}

// A new user's first start has no stored placement: the preview opens on the screen, clear of
// the main window's menu bar and edit-mode buttons. A stored placement is kept.
TEST_F(PreviewWindowTest, FirstShowingLeavesTheMenuBarAndTheModeButtonsFree) {
  Open();
  EXPECT_TRUE(test::LeavesTheBarsFree(*mainWindow, *preview));
  preview->ActionOf("miClose")->trigger();
  Settle();
  P3DX = 300;
  P3DY = 200;
  Open();
  EXPECT_EQ(preview->pos(), QPoint(300, 200));
}

TEST_F(PreviewWindowTest, FollowsASectorMoveWithoutAReload) {
  T3DFXPRenderer& r = Open();
  const TPreviewRender* backEnd = preview->Preview().Renderer.get();
  const QImage before = preview->Picture().copy();
  const double x0 = r.SCList[0]->GetSurf(0).GetVXD(0).x;
  // The map moves the current sector by half a unit.
  TJKSector* sector = Level->sectors[0];
  ASSERT_EQ(Main().MapMode, 0);
  Main().TranslateSelection(0.5, 0, 0);
  Settle();
  EXPECT_EQ(preview->Preview().Renderer.get(), backEnd);
  EXPECT_EQ(r.sectors[0], sector);
  EXPECT_EQ(r.SCList[0]->GetSurf(0).GetVXD(0).x, x0 + 0.5);
  EXPECT_NE(preview->Picture(), before);
}

TEST_F(PreviewWindowTest, AClickSelectsThatSurfaceInTheMap) {
  Open();
  // Straight ahead of the player start lies the wall at y = 1.
  Click({160, 120});
  EXPECT_EQ(Main().MapMode, 1);
  EXPECT_EQ(Main().CurSC, 0);
  ASSERT_GE(Main().CurSF, 0);
  EXPECT_NEAR(Level->sectors[0]->surfaces[Main().CurSF]->normal.y, -1, 1e-9);
  // Low in the picture: the floor.
  Click({160, 230});
  EXPECT_NEAR(Level->sectors[0]->surfaces[Main().CurSF]->normal.z, 1, 1e-9);
  // A double click opens the material picker of the surface just picked.
  int picks = 0;
  preview->MainLink().OnPickSurfaceMaterial = [&] { ++picks; };
  Click({160, 120}, true);
  EXPECT_EQ(picks, 1);
}

TEST_F(PreviewWindowTest, KeysGoThroughTheKeyTranslation) {
  // The commands record into their undo records as in the program.
  InstallUndoHook();
  T3DFXPRenderer& r = Open();
  Key(Qt::Key_Right);
  EXPECT_EQ(r.Yaw, 10);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(r.Pitch, 10);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_NEAR(P3Gamma, 1.1, 1e-12);
  // Ctrl+A reaches the main window's command set as plain A: in thing mode the things get their
  // sectors. Shift+',' (arrives as '<') scrolls the texture of the map's current surface up by
  // the main window's command.
  Main().SetMapMode(mmThing);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(mainWindow->PMsg->text().toStdString(), "1 thing(s) layered");
  Key(Qt::Key_Less, Qt::ShiftModifier);
  EXPECT_EQ(Main().MapMode, 1);
  EXPECT_EQ(GetUndoName(), "Shift texture");
  ClearUndoBuffer();
  // F copies the camera as a thing frame.
  Key(Qt::Key_F);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "(0/0/.1:-10/350/0)");
  // Ctrl+Up raises the map's current sector, which the preview then shows raised.
  const double z0 = r.SCList[0]->GetSurf(0).GetVXD(0).z;
  Key(Qt::Key_Up, Qt::ControlModifier);
  Settle();
  EXPECT_NEAR(r.SCList[0]->GetSurf(0).GetVXD(0).z, z0 + PerpStep, 1e-9);
}

TEST_F(PreviewWindowTest, HelpMenusPressTheirKeysAndCloseStoresThePlacement) {
  T3DFXPRenderer& r = Open();
  QAction* control = preview->ActionOf("miKbControl");
  ASSERT_TRUE(control && control->menu());
  const QList<QAction*> items = control->menu()->actions();
  ASSERT_EQ(items.size(), 19);
  EXPECT_EQ(items[8]->text(), "Move up\tA");
  items[8]->trigger();
  EXPECT_NEAR(r.CamZ, 0.1 + P3DStep, 1e-12);
  ASSERT_NE(preview->ActionOf("miOptions"), nullptr);
  EXPECT_FALSE(preview->ActionOf("miOptions")->isEnabled()); // no Options dialog in this program
  preview->move(150, 160);
  Settle();
  const QPoint at = preview->pos();
  preview->ActionOf("miClose")->trigger();
  Settle();
  EXPECT_FALSE(preview->isVisible());
  EXPECT_FALSE(preview->Preview().IsActive());
  EXPECT_EQ(P3DX, at.x());
  EXPECT_EQ(P3DY, at.y());
  EXPECT_EQ(P3DWinSize, 0);
  // Shown again at the size of another preset.
  P3DWinSize = 2;
  Main().Preview3DClick();
  Settle();
  EXPECT_EQ(preview->Canvas()->size(), QSize(512, 384));
  EXPECT_EQ(preview->Preview().Renderer->ClientW, 512);
}

// A window system that gives the window another size than its preset (not all keep to a fixed
// size): the picture fills the client area, framed at its new edges, and a click picks there.
TEST_F(PreviewWindowTest, ThePictureFollowsTheWindowsSize) {
  T3DFXPRenderer& r = Open();
  const QSize before = preview->size();
  preview->windowHandle()->resize(before + QSize(200, 150));
  Settle();
  ASSERT_EQ(preview->size(), before + QSize(200, 150));
  const QSize area = preview->Canvas()->size();
  EXPECT_EQ(area, QSize(520, 390));
  EXPECT_EQ(preview->Canvas()->geometry().bottomRight(), preview->rect().bottomRight());
  EXPECT_EQ(preview->Picture().size(), area);
  EXPECT_EQ(r.Width, 520);
  EXPECT_EQ(r.CenterY, 195);
  // The frame runs along the new right and bottom edges.
  const QImage& picture = preview->Picture();
  EXPECT_EQ(picture.pixel(519, 100), 0xFFFFFFFFu);
  EXPECT_EQ(picture.pixel(300, 389), 0xFFFFFFFFu);
  // Straight ahead, now at the new centre: the wall at y = 1.
  Click({260, 195});
  ASSERT_GE(Main().CurSF, 0);
  EXPECT_NEAR(Level->sectors[0]->surfaces[Main().CurSF]->normal.y, -1, 1e-9);
}

} // namespace
} // namespace mox

namespace mox {
namespace {

// The default choice (P3DAPI 0) is the textured back-end. It needs OpenGL: where the platform
// gives a context it comes up, else the window logs why as an Error and stays hidden.
TEST_F(PreviewWindowTest, TheDefaultBackEndIsTheTexturedOne) {
  P3DAPI = 0;
  TPreviewWindow textured(Main());
  textured.Preview().ShowPreview();
  Settle();
  if (textured.Control().CreateRMHost(8, 8)) {
    EXPECT_NE(dynamic_cast<TD3DRenderer*>(textured.Preview().Renderer.get()), nullptr);
    EXPECT_TRUE(textured.isVisible());
  } else {
    EXPECT_FALSE(textured.Preview().IsActive());
    EXPECT_FALSE(textured.isVisible());
    EXPECT_EQ(RecordedMessages().lines.back(),
              "Error: DirectX call failed: 88760315\rD3DRMERR_BADDEVICE In createDeviceandView "
              "when creating device");
  }
  textured.hide();
}

} // namespace
} // namespace mox
