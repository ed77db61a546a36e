#include "../editor/ui/QtApp.h"
#include "../level/SectorBuilder.h"

#include "level/model/Level.h"
#include "preview/PreviewImageControl.h"
#include "preview/core/WireframeRenderer.h"

#include <gtest/gtest.h>

#include <QImage>

namespace mox {
namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Every pixel white or black; the count of white ones.
int WhitePixels(const QImage& image) {
  int white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      EXPECT_TRUE(p == kWhite || p == kBlack) << x << "," << y;
      white += p == kWhite;
    }
  return white;
}

TEST(WireframeImage, WhiteOutlinesOnBlackFramedByTheClientArea) {
  TestApp();
  TJKLevel level;
  // A wall two units ahead and a room around the eye, seen through a 320 x 240 control.
  TJKSector* wall = moxtest::AddPolySector(
      level, {{-0.5, 2, -0.5}, {0.5, 2, -0.5}, {0.5, 2, 0.5}, {-0.5, 2, 0.5}}, {{0, 1, 2, 3}},
      false);
  TPreviewImageControl control(320, 240);
  T3DFXPRenderer r(control);
  r.AddSector(wall);
  r.Redraw();
  const QImage& image = control.Image();
  ASSERT_EQ(image.size(), QSize(320, 240));
  // The frame, the square's corners and sides; the inside stays black.
  EXPECT_EQ(image.pixel(0, 0), kWhite);
  EXPECT_EQ(image.pixel(319, 239), kWhite);
  EXPECT_EQ(image.pixel(120, 160), kWhite);
  EXPECT_EQ(image.pixel(200, 80), kWhite);
  EXPECT_EQ(image.pixel(160, 80), kWhite);
  EXPECT_EQ(image.pixel(120, 120), kWhite);
  EXPECT_EQ(image.pixel(160, 120), kBlack);
  EXPECT_EQ(image.pixel(10, 10), kBlack);
  // The frame (2 x 320 + 2 x 238) and the square's 4 x 80 pixels.
  EXPECT_EQ(WhitePixels(image), 2 * 320 + 2 * 238 + 4 * 80);

  // A room seen from inside: its near-plane cuts reach far outside the picture, which keeps
  // its size and its two colours.
  moxtest::AddBox(level, -1, -1, -1, 1, 1, 1);
  r.AddSector(level.sectors[1]);
  r.Yaw = 30;
  r.Pitch = 20;
  r.Redraw();
  EXPECT_GT(WhitePixels(control.Image()), 2 * 320 + 2 * 238 + 4 * 80);
}

} // namespace
} // namespace mox
