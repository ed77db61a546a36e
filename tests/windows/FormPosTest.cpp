/*
 * Tests the window placement helpers on plain QWidgets: saving and restoring a position and size,
 * the stay-on-top flag, the preview size presets and the preset read back from a width, default
 * places beside the main window or in a map corner, and conversion between colour refs and QColor.
 * The fixture starts the shared test application before each test, because widgets need one. The
 * default-place cases are pure rectangle arithmetic on a fixed screen layout, so their expected
 * points can be worked by hand.
 */
#include "windows/FormPos.h"
#include "QtApp.h"
#include "platform/ColorRef.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace mox;

namespace {

class FormPosTest : public ::testing::Test {
protected:
  void SetUp() override { TestApp(); }
};

} // namespace

TEST_F(FormPosTest, PlacementRoundTripsAndUnsavedPlacementIsIgnored) {
  QWidget w;
  w.move(40, 50);
  w.resize(300, 200);
  TFormPos pos;
  // The saved placement is the widget's x, y, width and height as set.
  GetFormPos(w, pos);
  EXPECT_EQ(pos.Left, 40);
  EXPECT_EQ(pos.Top, 50);
  EXPECT_EQ(pos.Width, 300);
  EXPECT_EQ(pos.Height, 200);

  QWidget other;
  other.move(1, 1);
  other.resize(100, 100);
  SetFormPos(other, pos);
  EXPECT_EQ(other.x(), 40);
  EXPECT_EQ(other.y(), 50);
  EXPECT_EQ(other.width(), 300);
  EXPECT_EQ(other.height(), 200);

  // Left or top 0: no placement saved yet, nothing is applied.
  SetFormPos(other, TFormPos{0, 70, 500, 500});
  SetFormPos(other, TFormPos{70, 0, 500, 500});
  EXPECT_EQ(other.x(), 40);
  EXPECT_EQ(other.width(), 300);

  // A size below 32 moves without sizing.
  SetFormPos(other, TFormPos{60, 70, 31, 500});
  EXPECT_EQ(other.x(), 60);
  EXPECT_EQ(other.y(), 70);
  EXPECT_EQ(other.width(), 300);
  EXPECT_EQ(other.height(), 200);
}

// The client area is only 15 wide, so left and top are updated but the previously saved 640 x 480
// is kept.
TEST_F(FormPosTest, ATinyClientAreaKeepsTheSavedSize) {
  QWidget w;
  w.move(10, 20);
  w.resize(15, 200);
  TFormPos pos{0, 0, 640, 480};
  GetFormPos(w, pos);
  EXPECT_EQ(pos.Left, 10);
  EXPECT_EQ(pos.Top, 20);
  EXPECT_EQ(pos.Width, 640);
  EXPECT_EQ(pos.Height, 480);
}

TEST_F(FormPosTest, StayOnTopIsSetAndAVisibleWindowStaysVisible) {
  QWidget w;
  w.show();
  EXPECT_FALSE(IsStayOnTop(w));
  // Turning the flag on or off leaves a shown window visible, and setting it on a hidden window
  // does not show it.
  SetStayOnTop(w, true);
  EXPECT_TRUE(IsStayOnTop(w));
  EXPECT_TRUE(w.isVisible());
  SetStayOnTop(w, false);
  EXPECT_FALSE(IsStayOnTop(w));
  EXPECT_TRUE(w.isVisible());

  QWidget hidden;
  SetStayOnTop(hidden, true);
  EXPECT_TRUE(IsStayOnTop(hidden));
  EXPECT_FALSE(hidden.isVisible());
}

TEST_F(FormPosTest, PreviewPresetsSizeTheClientArea) {
  const int sizes[6][2] = {{320, 240}, {400, 300}, {512, 384}, {640, 480}, {800, 600}, {1024, 768}};
  QWidget w;
  // Indexes 0 to 5 choose the sizes in the table, and reading back returns the same position and
  // index.
  for (int i = 0; i < 6; ++i) {
    SetPreviewWindow(w, 30, 40, i);
    EXPECT_EQ(w.width(), sizes[i][0]);
    EXPECT_EQ(w.height(), sizes[i][1]);
    int left = 0, top = 0, size = -1;
    GetPreviewWindow(w, left, top, size);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(size, i);
  }
  SetPreviewWindow(w, 0, 90, 7); // neither moved nor sized
  EXPECT_EQ(w.x(), 30);
  EXPECT_EQ(w.width(), 1024);

  struct Case {
    int width;
    int size;
  };
  // Each pair pins the width at which the index steps up: 359 still gives 0 and 360 gives 1, and
  // so on up to 912 for 5.
  const Case cases[] = {{359, 0}, {360, 1}, {457, 1}, {458, 2}, {575, 2},
                        {576, 3}, {719, 3}, {720, 4}, {911, 4}, {912, 5}};
  for (const Case& c : cases) {
    w.resize(c.width, 300);
    int left, top, size;
    GetPreviewWindow(w, left, top, size);
    EXPECT_EQ(size, c.size) << c.width;
  }
}

// Default places on a screen whose free area is 1280 x 860 below a 40 pixel task bar, for a
// main window whose map lies below a 60 pixel menu and tool bar.
TEST(DefaultPlaces, StayClearOfTheMenuAndToolBarsAndWithinTheFreeArea) {
  const QRect free(0, 40, 1280, 860);
  const QRect fullMain(0, 40, 1280, 860), fullMap(0, 100, 1280, 776);
  const QRect smallMain(10, 40, 800, 600), smallMap(10, 100, 800, 516);
  const QSize tall(250, 440), huge(300, 900);
  struct Case {
    const char* name;
    QPoint place, expected;
  };
  // The free area ends at y = 900. Beside a small main window the place is x = 10 + 800 = 810 at
  // the map's top of 100; a full main window gives 1280 - 250 = 1030. A height of 840 would end at
  // 940, so it moves up to 900 - 840 = 60. Bottom right is 100 + 776 - 440 = 436, and bottom left
  // is 100 + 516 - 260 = 356.
  const Case cases[] = {
      {"beside a main window with room on its right",
       BesideMainWindowPlace(smallMain, smallMap, free, tall),
       {810, 100}},
      {"beside a main window that fills the screen: at the map's right",
       BesideMainWindowPlace(fullMain, fullMap, free, tall),
       {1030, 100}},
      {"beside, taller than the room below the map: moved up within the free area",
       BesideMainWindowPlace(smallMain, smallMap, free, QSize(250, 840)),
       {810, 60}},
      {"taller than the free area: never above the map",
       BesideMainWindowPlace(fullMain, fullMap, free, huge),
       {980, 100}},
      {"top left corner", MapCornerPlace(TMapCorner::TopLeft, smallMap, free, tall), {10, 100}},
      {"top right corner", MapCornerPlace(TMapCorner::TopRight, smallMap, free, tall), {560, 100}},
      {"bottom right corner",
       MapCornerPlace(TMapCorner::BottomRight, fullMap, free, tall),
       {1030, 436}},
      {"bottom left corner",
       MapCornerPlace(TMapCorner::BottomLeft, smallMap, free, QSize(320, 260)),
       {10, 356}},
      {"bottom corner, taller than the map: at the map's top",
       MapCornerPlace(TMapCorner::BottomLeft, smallMap, free, huge),
       {10, 100}},
      {"a map partly off the screen: within the free area",
       MapCornerPlace(TMapCorner::TopRight, QRect(1000, 100, 600, 400), free, tall),
       {1030, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.place, c.expected);
  }
}

TEST(ColorRef, KeepsRedInTheLowByte) {
  TestApp();
  // Red sits in the low byte, so (0x12, 0x34, 0x56) packs to 0x563412, and a round trip returns
  // the same value.
  const QColor red = ColorRefToQColor(0x0000FF);
  EXPECT_EQ(red, QColor(255, 0, 0));
  EXPECT_EQ(ColorRefToQColor(0x7F7F00), QColor(0, 127, 127));
  EXPECT_EQ(QColorToColorRef(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(QColorToColorRef(ColorRefToQColor(0x003F7F)), 0x003F7F);
}
