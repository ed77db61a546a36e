// The OpenGL back-end of the 3D preview on the system's OpenGL: the preview window with P3DAPI 1
// shows the room textured from the project's material and colormap, warns once per showing that
// the textures are RGB without paletted textures, and a click selects the wall in front.
#include "GLContext.h"

#include "../../../LevelGlobals.h"
#include "../../../level/FileFixtures.h"
#include "../../../level/ImageFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "preview/PreviewWindow.h"
#include "preview/core/OGLPRenderer.h"
#include "preview/core/SceneRules.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mox {
namespace {

class PreviewGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!test::CanMakeGLContext()) GTEST_SKIP() << "No OpenGL context on this display";
    test::ResetLevelGlobals();
    P3DAPI = 1;
    FullyLit = true; // the texture's own colours
    // Every material is the same 8 x 8 picture of index 200, which the colormap's palette makes
    // (200, 55, 100).
    moxtest::WriteBytes(project / "dflt.mat", moxtest::MakeTextureMat(8, 8, 1, char(200)));
    moxtest::WriteBytes(project / "dflt.cmp", moxtest::MakeCmp([](int i) { return i; }));
    mainWindow = std::make_unique<TMoxMainWindow>();
    preview = std::make_unique<TPreviewWindow>(Main());
    Main().SetPreview(&preview->Preview());
    preview->SetMainWindow(mainWindow.get());
    mainWindow->show();
    Settle();
    // The new level's project folder: the resources are found there.
    SetProjectDir(project.Path() + "/");
  }
  void TearDown() override {
    if (!mainWindow) return;
    Main().SetPreview(nullptr);
    preview.reset();
    mainWindow.reset();
    SetProjectDir("");
    test::ReleaseLevelGlobals();
    FullyLit = false;
  }
  TMoxMain& Main() { return mainWindow->Main(); }
  static void Settle() {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }
  static int Near(const QImage& image, QRgb c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        n += std::abs(qRed(p) - qRed(c)) <= 2 && std::abs(qGreen(p) - qGreen(c)) <= 2 &&
             std::abs(qBlue(p) - qBlue(c)) <= 2;
      }
    return n;
  }

  moxtest::TempDir project;
  std::unique_ptr<TMoxMainWindow> mainWindow;
  std::unique_ptr<TPreviewWindow> preview;
};

TEST_F(PreviewGLTest, ShowsTheRoomTexturedAndPicksTheWallInFront) {
  mainWindow->ActionOf("miPreview3D")->trigger();
  Settle();
  ASSERT_TRUE(preview->isVisible());
  auto* r = dynamic_cast<TOGLPRenderer*>(preview->Preview().Renderer.get());
  ASSERT_NE(r, nullptr);
  const bool rgb = r->ColorTableEXT == nullptr;
  const auto& lines = RecordedMessages().lines;
  const std::string rgbWarning =
      "Warning: Your OpenGL implemetation doesn't support palettized textures!";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), rgbWarning), rgb ? 1 : 0);
  preview->Canvas()->repaint();
  const QImage picture = preview->Picture();
  picture.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/preview-gl.png"));
  ASSERT_EQ(picture.size(), QSize(320, 240));
  // The room's walls, floor and ceiling fill the view in the texture's colour.
  EXPECT_GT(Near(picture, qRgb(200, 55, 100)), 320 * 240 * 9 / 10);

  // A click in the middle selects the wall ahead (the camera looks along +y).
  const QPoint at(160, 120);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), preview->Canvas()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(preview->Canvas(), &e);
  }
  EXPECT_EQ(Main().MapMode, 1);
  EXPECT_EQ(Main().CurSC, 0);
  EXPECT_NEAR(Level->sectors[0]->surfaces[Main().CurSF]->normal.y, -1, 1e-9);

  // Hidden and shown again: a new back-end, the warning once more.
  preview->ActionOf("miClose")->trigger();
  Settle();
  EXPECT_EQ(preview->Preview().Renderer, nullptr);
  mainWindow->ActionOf("miPreview3D")->trigger();
  Settle();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), rgbWarning), rgb ? 2 : 0);
}

// Without textures each surface shows in the grey of its light: from the player start 0.1 above
// the floor, the wall ahead fills the middle of the view, the floor the rows below its foot (5.7
// degrees down), the ceiling the top row (42.5 degrees up reaches it just before the wall); the
// side walls lie outside the 85 degrees.
TEST_F(PreviewGLTest, ShowsEachSurfaceOfTheRoomInItsOwnLight) {
  FullyLit = false;
  TJKSector* room = Level->sectors[0];
  for (int i = 0; i < room->surfaces.Count(); ++i) {
    TJKSurface* f = room->surfaces[i];
    f->Material = "none.mat";
    for (int k = 0; k < f->TXVertices->Count(); ++k)
      f->TXVertices->GetItem(k)->Intensity = 0.1f + 0.15f * static_cast<float>(i);
  }
  mainWindow->ActionOf("miPreview3D")->trigger();
  Settle();
  ASSERT_NE(dynamic_cast<TOGLPRenderer*>(preview->Preview().Renderer.get()), nullptr);
  preview->Canvas()->repaint();
  const QImage picture = preview->Picture();
  picture.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/preview-gl-lit.png"));
  const auto grey = [&](const TVector& normal) {
    for (int i = 0; i < room->surfaces.Count(); ++i) {
      const TVector& n = room->surfaces[i]->normal;
      if (std::abs(n.x - normal.x) + std::abs(n.y - normal.y) + std::abs(n.z - normal.z) < 1e-6) {
        const int g = static_cast<int>(std::lround((0.1 + 0.15 * i) * 255));
        return qRgb(g, g, g);
      }
    }
    ADD_FAILURE() << "no surface with that normal";
    return qRgb(0, 0, 0);
  };
  const QRgb ahead = grey({0, -1, 0}), floor = grey({0, 0, 1}), ceiling = grey({0, 0, -1});
  const auto close = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
  };
  EXPECT_TRUE(close(picture.pixel(160, 120), ahead));
  EXPECT_TRUE(close(picture.pixel(160, 130), ahead));
  EXPECT_TRUE(close(picture.pixel(160, 140), floor));
  EXPECT_TRUE(close(picture.pixel(160, 0), ceiling));
  EXPECT_GT(Near(picture, ahead), 320 * 120);
  EXPECT_GT(Near(picture, floor), 320 * 90);
}

// A window system that gives the window another size than its preset: the picture of each
// textured back-end (OpenGL, and the default one on the retained-mode layer) fills the new client
// area, with no undrawn band at its right or bottom, and a click at the new centre picks the wall
// ahead.
TEST_F(PreviewGLTest, ThePictureOfEachTexturedBackEndFillsTheResizedWindow) {
  for (int api : {1, 0}) {
    SCOPED_TRACE(api);
    P3DAPI = api;
    mainWindow->ActionOf("miPreview3D")->trigger();
    Settle();
    ASSERT_TRUE(preview->isVisible());
    ASSERT_TRUE(preview->Preview().IsActive());
    const QSize before = preview->Canvas()->size();
    const QSize area = before + QSize(200, 150);
    preview->windowHandle()->resize(preview->size() + QSize(200, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->Canvas()->size() == area; }));
    preview->Canvas()->repaint();
    const QImage picture = preview->Picture();
    picture.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/preview-resized-" +
                                        std::to_string(api) + ".png"));
    ASSERT_EQ(picture.size(), area);
    EXPECT_GT(Near(picture, qRgb(200, 55, 100)), area.width() * area.height() * 9 / 10);
    // The band beyond the size the window had is drawn as the rest.
    const QImage band = picture.copy(before.width(), before.height(), 200, 150);
    EXPECT_GT(Near(band, qRgb(200, 55, 100)), 200 * 150 * 9 / 10);
    const QPoint at(area.width() / 2, area.height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), preview->Canvas()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(preview->Canvas(), &e);
    }
    EXPECT_EQ(Main().MapMode, 1);
    EXPECT_NEAR(Level->sectors[0]->surfaces[Main().CurSF]->normal.y, -1, 1e-9);
    preview->ActionOf("miClose")->trigger();
    Settle();
  }
}

} // namespace
} // namespace mox
