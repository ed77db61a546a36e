// The OpenGL map renderer on the system's OpenGL: the same sector lines as the software renderer
// within a pixel, its projections agreeing with the software renderer's, picks nearest first, and
// the real main window with WFAPI 1 drawing a level and picking the sector under a click.
#include "GLContext.h"

#include "../../../editor/ui/MainWindowFixture.h"
#include "../../../level/CubeSector.h"
#include "editor/main/MoxMain.h"
#include "editor/render/OGLRenderer.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/OpenGLRenderer.h"
#include "editor/ui/SoftwareRenderer.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace mox {
namespace {

class TSizedViewer : public TRenderViewer {
public:
  TSizedViewer(int w, int h) : w_(w), h_(h) {}
  int ClientWidth() const override { return w_; }
  int ClientHeight() const override { return h_; }
  void Invalidate() override {}
  void PresentFrame() override {}

private:
  int w_, h_;
};

constexpr QRgb kBack = 0xFF000000u;
constexpr QRgb kFront = 0xFF20E040u;
constexpr QRgb kBackFace = 0xFF808080u;

// The sectors' faces as the map draws them: back faces, then front faces, in their colours.
void DrawSectors(TRenderer& r) {
  r.SetColor(2, 0, 0, 0);
  r.BeginScene();
  for (int pass : {-1, 1}) {
    const QRgb c = pass == 1 ? kFront : kBackFace;
    r.SetColor(pass == 1 ? 0 : 1, qRed(c), qGreen(c), qBlue(c));
    r.SetCulling(pass);
    for (int i = 0; i < Level->sectors.Count(); ++i)
      r.DrawPolygons(Level->sectors[i]->surfaces);
  }
  r.SetCulling(0);
  r.EndScene();
}

// The view of both renderers: turned so that back and front faces both show.
void SetView(TRenderer& r) {
  r.SetCamZAxis(0.3, -0.5, 0.8);
  r.SetCamXAxis(0.9, 0.4, 0);
  r.Scale = 0.125;
  r.CamX = -1.5;
  r.CamY = -0.5;
  r.CamZ = -0.5;
}

// The pixels of `colour` in `a` with no pixel of that colour within one pixel in `b`.
int Unmatched(const QImage& a, const QImage& b, QRgb colour) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != colour) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int u = x + dx, v = y + dy;
          found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && b.pixel(u, v) == colour;
        }
      n += !found;
    }
  return n;
}
int Count(const QImage& a, QRgb colour) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      n += a.pixel(x, y) == colour;
  return n;
}

class MapGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    test::AddCubeSector(*Level, 0, 0, 0);
    test::AddCubeSector(*Level, 1, 0, 0);
    test::AddBoxSector(*Level, 0, 1, 0, 2, 1, 0.5);
  }
  void TearDown() override { test::ReleaseLevelGlobals(); }
  TSizedViewer viewer{400, 300};
};

TEST_F(MapGLTest, DrawsTheSameSectorLinesAsTheSoftwareRenderer) {
  MOX_SKIP_WITHOUT_GL();
  QImage soft, gl;
  auto s = CreateSoftwareRenderer(&viewer, [&](const QImage& i) { soft = i.copy(); });
  auto g = CreateOpenGLRenderer(&viewer, [&](const QImage& i) { gl = i.copy(); });
  SetView(*s);
  SetView(*g);
  DrawSectors(*s);
  DrawSectors(*g);
  ASSERT_EQ(gl.size(), QSize(400, 300));
  ASSERT_EQ(soft.size(), gl.size());
  gl.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/map-gl.png"));
  soft.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/map-soft.png"));
  for (QRgb c : {kFront, kBackFace}) {
    SCOPED_TRACE(c);
    const int ns = Count(soft, c), ng = Count(gl, c);
    EXPECT_GT(ns, 300);
    EXPECT_NEAR(ng, ns, ns * 0.05);
    // Where lines of both colours meet, either may be on top by a pixel.
    EXPECT_LE(Unmatched(gl, soft, c), ng / 50);
    EXPECT_LE(Unmatched(soft, gl, c), ns / 50);
  }
  EXPECT_EQ(gl.pixel(0, 0), kBack);
}

TEST_F(MapGLTest, ProjectionsAgreeWithTheSoftwareRendererAndPicksListNearestFirst) {
  MOX_SKIP_WITHOUT_GL();
  auto s = CreateSoftwareRenderer(&viewer, {});
  auto g = CreateOpenGLRenderer(&viewer, {});
  SetView(*s);
  SetView(*g);
  for (const TVector& p : {TVector{0, 0, 0}, TVector{1, 2, 0.5}, TVector{-3, 1, 2}}) {
    int sx = 0, sy = 0, gx = 0, gy = 0;
    s->ProjectPoint(p.x, p.y, p.z, sx, sy);
    g->ProjectPoint(p.x, p.y, p.z, gx, gy);
    EXPECT_LE(std::abs(sx - gx), 1);
    EXPECT_LE(std::abs(sy - gy), 1);
    // Back from the pixel to the plane through the point along the view.
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(g->GetXYZonPlaneAt(gx, gy, g->CamZAxis, p.x, p.y, p.z, x, y, z));
    EXPECT_NEAR(x, p.x, 0.2);
    EXPECT_NEAR(y, p.y, 0.2);
    EXPECT_NEAR(z, p.z, 0.2);
  }
  // Depth 1 lies farther along the view than depth 0.
  TVector a, b;
  g->UnProjectPoint(200, 150, 0, a.x, a.y, a.z);
  g->UnProjectPoint(200, 150, 1, b.x, b.y, b.z);
  EXPECT_LT(DotProduct(TVector{b.x - a.x, b.y - a.y, b.z - a.z}, g->CamZAxis), 0);

  // From the top, two floors under the same pixel: the upper one first, whichever is tested
  // first, also with one of them behind the view centre's depth.
  g->SetCamZAxis(0, 0, 1);
  g->SetCamXAxis(1, 0, 0);
  g->CamX = g->CamY = -0.5;
  g->CamZ = -0.8;
  Level->sectors.Clear();
  test::AddCubeSector(*Level, 0, 0, 0);
  test::AddCubeSector(*Level, 0, 0, 2);
  for (int order = 0; order < 2; ++order) {
    g->BeginPick(200, 150);
    g->SetPointSize(4);
    for (int k = 0; k < 2; ++k) {
      const int i = order == 0 ? k : 1 - k;
      g->PickPolygons(Level->sectors[i]->surfaces, i);
    }
    g->EndPick();
    ASSERT_EQ(g->FSelected.Count(), 2);
    EXPECT_EQ(g->FSelected.GetInt(0), 1);
    EXPECT_EQ(g->FSelected.GetInt(1), 0);
  }
  // A pick away from every polygon finds nothing.
  g->BeginPick(5, 5);
  g->PickPolygons(Level->sectors[0]->surfaces, 0);
  g->EndPick();
  EXPECT_EQ(g->FSelected.Count(), 0);
}

class MainWindowGLTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    if (!test::CanMakeGLContext()) GTEST_SKIP() << "No OpenGL context on this display";
    TShownMainWindowTest::SetUp();
    ResetMessages();
    WFAPI = 1;
    Main().CreateRenderer();
    Level->sectors.Clear();
    test::AddCubeSector(*Level, 0, 0, 0);
    test::AddCubeSector(*Level, 1, 0, 0);
    Main().SetViewPreset(1, true);
    TRenderer& r = *Main().Renderer;
    r.CamX = -1;
    r.CamY = -0.5;
    r.CamZ = 0;
    r.Scale = 0.25;
    Main().SetMapMode(0);
    Main().SetCurSC(0);
    window->MapArea()->UpdateMap();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (window) TShownMainWindowTest::TearDown();
  }
  QPoint At(double x, double y) {
    int sx = 0, sy = 0;
    Main().Renderer->ProjectPoint(x, y, 0, sx, sy);
    return QPoint(sx, sy);
  }
  void Click(QPoint p) {
    TMapWidget* map = window->MapArea();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(p), map->mapToGlobal(QPointF(p)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(map, &e);
    }
  }
};

TEST_F(MainWindowGLTest, TheMapIsDrawnThroughOpenGLAndAClickPicksTheSector) {
  ASSERT_NE(dynamic_cast<TOGLRenderer*>(Main().Renderer.get()), nullptr);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  const QImage frame = window->MapArea()->Frame.Frame();
  ASSERT_EQ(frame.size(), window->MapArea()->size());
  // The two cubes' outlines in the sector colour, the current one in the selection colour.
  const auto rgb = [](int32_t ref) {
    return qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
  };
  EXPECT_GT(Count(frame, rgb(clMapGeo)) + Count(frame, rgb(clMapGeoBack)), 50);
  EXPECT_GT(Count(frame, rgb(clMapSel)), 100);
  frame.save(QString::fromStdString(std::string(MOX_TEST_OUTPUT) + "/main-window-gl.png"));

  Click(At(1.5, 0.5));
  EXPECT_EQ(Main().CurSC, 1);
  Click(At(0.5, 0.5));
  EXPECT_EQ(Main().CurSC, 0);
}

} // namespace
} // namespace mox
