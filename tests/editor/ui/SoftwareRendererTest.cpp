/*
 * Checks the software map renderer pixel by pixel: the image canvas's lines and rectangles, the
 * renderer's scene clearing, vertices, lines, grid and a default cube drawn into an image the size
 * of a fake viewer, and the map frame that shows the renderer's frames under a red overlay. Each
 * test reads pixels back from the canvas image or from the copy handed to the show callback, and
 * compares them with coordinate sets built by Box and PixelsOf. Tests that set colour or grid
 * globals call ResetSettings before and after, so the values do not reach other tests.
 */
#include "QtApp.h"

#include "../RendererFakes.h"
#include "editor/ui/MapFrame.h"
#include "editor/ui/SoftwareRenderer.h"
#include "level/resources/Settings.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace mox {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A colour ref keeps red in the low byte, green in the next and blue in the third, so clVertex =
// 0x0000FF becomes qRgb(255, 0, 0) and 0x00FF00 becomes qRgb(0, 255, 0).
QRgb Rgb(int32_t colorRef) {
  const auto u = static_cast<uint32_t>(colorRef);
  return qRgb(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
              static_cast<int>((u >> 16) & 0xFF));
}

// Every pixel of that colour.
Pixels PixelsOf(const QImage& img, QRgb c) {
  Pixels s;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == c) s.insert({x, y});
  return s;
}

// Right and bottom are exclusive, as in the canvas: Box(2, 1, 7, 5) holds x 2..6 and y 1..4, 20
// pixels.
Pixels Box(int l, int t, int r, int b) {
  Pixels s;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      s.insert({x, y});
  return s;
}

// QImage::pixel returns opaque colours, so the alpha byte is 0xFF in both constants.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;

TEST(ImageCanvas, LinesLeaveOutTheirEndPixel) {
  TImageCanvas c;
  c.SetSize(20, 10);
  c.SetPenColor(TRendererRGB{255, 0, 0});
  struct Case {
    int x0, y0, x1, y1;
    Pixels want;
  };
  // Each line stops one pixel before its end point; the shallow (0,0)-(6,2) case takes one pixel
  // per column, and a zero-length line draws nothing.
  const Case cases[] = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {5, 5, 5, 5, {}},
      {-3, 2, 2, 2, {{0, 2}, {1, 2}}}, // parts outside the image are left out
      {18, 8, 25, 8, {{18, 8}, {19, 8}}},
  };
  for (const Case& k : cases) {
    // Shrinking to 1 × 1 and growing back gives a fresh black image, so each case's red pixels are
    // only its own.
    c.SetSize(1, 1);
    c.SetSize(20, 10); // a fresh black image
    c.MoveTo(k.x0, k.y0);
    c.LineTo(k.x1, k.y1);
    EXPECT_EQ(PixelsOf(c.Image(), kRed), k.want) << k.x0 << "," << k.y0 << " " << k.x1;
  }
}

TEST(ImageCanvas, RectanglesHaveExclusiveRightAndBottomEdges) {
  TImageCanvas c;
  c.SetSize(20, 10);
  c.SetPenColor(TRendererRGB{255, 0, 0});
  c.SetBrushColor(TRendererRGB{0, 0, 255});
  // The red pen draws the outline of Box(2, 1, 7, 5) and the blue brush fills the inside Box(3, 2,
  // 6, 4).
  c.Rectangle(2, 1, 7, 5);
  Pixels border = Box(2, 1, 7, 5);
  const Pixels inside = Box(3, 2, 6, 4);
  for (const auto& p : inside)
    border.erase(p);
  EXPECT_EQ(PixelsOf(c.Image(), kRed), border);
  EXPECT_EQ(PixelsOf(c.Image(), 0xFF0000FFu), inside);
  // Empty and reversed rectangles draw nothing; one off the image is cut.
  c.SetBrushColor(TRendererRGB{255, 0, 0});
  c.SetSize(1, 1);
  c.SetSize(20, 10);
  c.Rectangle(5, 5, 5, 9);
  c.Rectangle(8, 5, 6, 9);
  EXPECT_TRUE(PixelsOf(c.Image(), kRed).empty());
  c.Rectangle(18, 8, 30, 30);
  EXPECT_EQ(PixelsOf(c.Image(), kRed), Box(18, 8, 20, 10));
}

// A software renderer drawing into an image for a viewer of that size.
struct TImageFixture {
  // The show callback stores the image handed over at EndScene in shown, so a test can compare
  // what was shown with the canvas.
  TImageFixture(int w, int h) : viewer(w, h) {
    TestApp();
    renderer = CreateSoftwareRenderer(&viewer, [this](const QImage& img) { shown = img; });
  }
  const QImage& Image() { return ImageCanvasOf(*renderer).Image(); }
  test::TFakeViewer viewer;
  std::unique_ptr<TSFTRenderer> renderer;
  QImage shown;
};

TEST(SoftwareRendererImage, SceneIsClearedAndOutlinedWithTheLastPen) {
  TImageFixture f(40, 30);
  TSFTRenderer& r = *f.renderer;
  // Index 2 is the clear colour: BeginScene fills with (0, 0, 64) and outlines the image with the
  // pen, which is still grey because index 0 was never set.
  r.SetColor(2, 0, 0, 64);
  r.BeginScene();
  const QImage& img = f.Image();
  // The pen is still the grey of creation.
  EXPECT_EQ(img.pixel(0, 0), qRgb(127, 127, 127));
  EXPECT_EQ(img.pixel(39, 29), qRgb(127, 127, 127));
  EXPECT_EQ(img.pixel(39, 10), qRgb(127, 127, 127));
  EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 64));
  EXPECT_EQ(img.pixel(38, 28), qRgb(0, 0, 64));
  r.EndScene();
  // EndScene hands the canvas image to the callback and presents the viewer once.
  EXPECT_EQ(f.shown, f.Image());
  EXPECT_EQ(f.viewer.presented, 1);
}

TEST(SoftwareRendererImage, VertexSquaresAndLinesInTheSettingsColours) {
  ResetSettings();
  TImageFixture f(200, 100);
  TSFTRenderer& r = *f.renderer;
  r.SetCamZAxis(0, 0, 1);
  r.SetCamXAxis(1, 0, 0);
  r.SetColor(2, 0, 0, 0);
  r.SetColor(0, 0, 0, 0);
  r.BeginScene();
  // Splits a colour ref into the red, green and blue bytes that SetColor takes for the pen, index
  // 0.
  const auto set = [&](int32_t c) {
    r.SetColor(0, static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
               static_cast<uint8_t>((c >> 16) & 0xFF));
  };
  clVertex = 0x0000FF;
  clMapGeo = 0x00FF00;
  set(clVertex);
  r.SetPointSize(1);
  // With these axes the origin is pixel (100, 50), one unit is 16 pixels and y points up: (1, 2)
  // gives (100 + 16, 50 - 32) = (116, 18).
  r.DrawVertex(1, 2, 0); // pixel (116, 18)
  r.SetPointSize(3);
  r.DrawVertex(-2, 2, 0); // (68, 18): 5 × 5
  r.SetPointSize(4);
  r.DrawVertex(0, -2, 0); // (100, 82): 4 × 4
  Pixels want = Box(116, 18, 117, 19);
  // Point size 3 gives a square from two pixels before to two after its centre; size 4 gives one
  // from two before to one after, so (100, 82) covers 98..101 by 80..83.
  want.merge(Box(66, 16, 71, 21));
  want.merge(Box(98, 80, 102, 84));
  EXPECT_EQ(PixelsOf(f.Image(), Rgb(clVertex)), want);

  set(clMapGeo);
  TVertex a, b;
  a.x = -1;
  b.x = 1; // pixels 84 .. 116 on row 50, the last one left out
  r.DrawLine(a, b);
  EXPECT_EQ(PixelsOf(f.Image(), Rgb(clMapGeo)), Box(84, 50, 116, 51));
  ResetSettings();
}

TEST(SoftwareRendererImage, GridAxesInTheirColours) {
  ResetSettings();
  TImageFixture f(200, 100);
  TSFTRenderer& r = *f.renderer;
  r.SetCamZAxis(0, 0, 1);
  r.SetCamXAxis(1, 0, 0);
  // The grid's normal and X axis match the camera's, so the grid lies flat in the view.
  r.SetGridNormal(0, 0, 1);
  r.SetGridXAxis(1, 0, 0);
  r.BeginScene();
  r.SetColor(0, 255, 255, 255);
  r.SetPointSize(1);
  r.DrawGrid();
  const QImage& img = f.Image();
  // At 16 pixels a unit, the X axis runs right from the origin through pixel 179 and leaves out
  // 180, five units away.
  EXPECT_EQ(img.pixel(101, 50), Rgb(clGridX));
  EXPECT_EQ(img.pixel(179, 50), Rgb(clGridX));
  EXPECT_EQ(img.pixel(180, 50), qRgb(255, 255, 255)); // the axis leaves out its end
  EXPECT_EQ(img.pixel(100, 50), Rgb(clGridY));        // the Y axis starts at the origin
  EXPECT_EQ(img.pixel(100, 49), Rgb(clGridY));
  EXPECT_EQ(img.pixel(84, 50), qRgb(255, 255, 255));  // a grid line on the negative side
  EXPECT_EQ(img.pixel(103, 53), qRgb(255, 255, 255)); // a dot at (0.2, −0.2)
  // No clear colour was set in this test, so the background beside the dot stays black.
  EXPECT_EQ(img.pixel(102, 53), kBlack);
  ResetSettings();
}

// Draws the default cube with the grid as the map does: grid, then edges, then vertices.
QImage DrawCube(bool front) {
  ResetSettings();
  TImageFixture f(320, 240);
  TSFTRenderer& r = *f.renderer;
  test::TTestCube cube;
  if (front) {
    r.SetCamZAxis(0, 1, 0);
    r.SetCamXAxis(-1, 0, 0);
    r.SetGridNormal(0, 1, 0);
    r.SetGridXAxis(-1, 0, 0);
  } else {
    r.SetCamZAxis(0, 0, 1);
    r.SetCamXAxis(1, 0, 0);
    r.SetGridNormal(0, 0, 1);
    r.SetGridXAxis(1, 0, 0);
  }
  // Putting the camera at -0.5 on every axis puts the cube's centre at the image centre (160,
  // 120); at 128 pixels a unit its edges fall at 160 ± 64 and 120 ± 64, that is 96..224 by
  // 56..184.
  r.Scale = 0.125; // 128 pixels per unit
  r.CamX = r.CamY = r.CamZ = -0.5;
  r.GridLine = 0.25;
  r.GridDot = 0.125;
  // GridSize is a settings global; the ResetSettings below puts it back.
  GridSize = 2;
  const auto set = [&](int32_t c) {
    r.SetColor(0, static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
               static_cast<uint8_t>((c >> 16) & 0xFF));
  };
  r.SetColor(2, static_cast<uint8_t>(clMapBack & 0xFF),
             static_cast<uint8_t>((clMapBack >> 8) & 0xFF),
             static_cast<uint8_t>((clMapBack >> 16) & 0xFF));
  r.BeginScene();
  set(clGrid);
  r.SetPointSize(1);
  r.DrawGrid();
  set(clMapGeo);
  r.SetCulling(0);
  r.DrawPolygons(cube.faces);
  set(clVertex);
  r.SetPointSize(4);
  r.DrawVertices(cube.pool);
  r.EndScene();
  // A deep copy, taken before the fixture that holds shown and the renderer is destroyed.
  QImage img = f.shown.copy();
  ResetSettings();
  return img;
}

TEST(SoftwareRendererImage, DefaultCubeInTheTopAndFrontViews) {
  // In both views the cube's outline is the square of pixels 96 .. 224 by 56 .. 184.
  for (bool front : {false, true}) {
    const QImage img = DrawCube(front);
    // The images are written to the current folder so they can be looked at; a folder that cannot
    // be written fails the test here.
    const QString name = QDir::current().filePath(front ? "cube_front.png" : "cube_top.png");
    ASSERT_TRUE(img.save(name)) << name.toStdString();
    EXPECT_EQ(img.pixel(160, 56), Rgb(clMapGeo));
    EXPECT_EQ(img.pixel(96, 120), Rgb(clMapGeo));
    EXPECT_EQ(img.pixel(224, 120), Rgb(clMapGeo));
    EXPECT_EQ(img.pixel(160, 184), Rgb(clMapGeo));
    // Size-4 vertex squares cover two pixels before to one pixel after each corner, so (x + 2, y +
    // 2) lies just outside.
    for (auto [x, y] : {std::pair{96, 56}, {224, 56}, {96, 184}, {224, 184}}) {
      EXPECT_EQ(img.pixel(x - 2, y - 2), Rgb(clVertex));
      EXPECT_EQ(img.pixel(x + 1, y + 1), Rgb(clVertex));
      EXPECT_NE(img.pixel(x + 2, y + 2), Rgb(clVertex));
    }
    EXPECT_EQ(img.pixel(170, 130), Rgb(clMapBack)); // between grid lines and dots
    EXPECT_EQ(img.pixel(176, 136), Rgb(clGrid));    // a grid dot
  }
}

TEST(MapFrame, ShowsTheRenderersFramesAndPaintsTheOverlayInRed) {
  TestApp();
  QWidget host;
  host.resize(60, 40);
  TMapFrame frame(&host);
  // The frame takes its client size from the host, and a renderer made on it gets the same
  // viewport width.
  EXPECT_EQ(frame.ClientWidth(), 60);
  EXPECT_EQ(frame.ClientHeight(), 40);
  auto r = CreateSoftwareRenderer(frame);
  EXPECT_EQ(r->VPWidth, 60);
  r->SetColor(2, 0, 0, 255);
  r->BeginScene();
  r->EndScene();
  ASSERT_EQ(frame.Frame().size(), QSize(60, 40));
  EXPECT_EQ(frame.Frame().pixel(30, 20), qRgb(0, 0, 255));

  // The band is given with its corners reversed, yet its red outline still passes through (10, 5),
  // the right edge x = 40 and the bottom y = 30, while its inside shows the blue frame.
  frame.SetRubberBand(QPoint(40, 30), QPoint(10, 5));
  QImage out(60, 40, QImage::Format_RGB32);
  out.fill(Qt::white);
  {
    QPainter p(&out);
    frame.Paint(p);
  }
  EXPECT_EQ(out.pixel(10, 5), kRed);
  EXPECT_EQ(out.pixel(40, 17), kRed);
  EXPECT_EQ(out.pixel(25, 30), kRed);
  EXPECT_EQ(out.pixel(25, 17), qRgb(0, 0, 255));
  // Clearing the band brings back the frame's blue at (10, 5); the marker line along the top row
  // is painted red instead.
  frame.ClearRubberBand();
  frame.SetMarkers({QLine(0, 0, 59, 0)});
  {
    QPainter p(&out);
    frame.Paint(p);
  }
  EXPECT_EQ(out.pixel(10, 5), qRgb(0, 0, 255));
  EXPECT_EQ(out.pixel(30, 0), kRed);
  // Frames drawn afterwards do not change the frame shown before.
  const QImage before = frame.Frame();
  r->SetColor(2, 0, 255, 0);
  r->BeginScene();
  EXPECT_EQ(before.pixel(30, 20), qRgb(0, 0, 255));
}

} // namespace
} // namespace mox
