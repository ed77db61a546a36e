/*
 * Exercises the base renderer's shared state and geometry through TRecordingRenderer, a fake that
 * records its calls in log, vertices, lines and lineColors, plus one check on the software
 * renderer through TSFTFixture. The tests cover construction defaults, the abstract slots, the
 * axis setters that derive perpendicular axes, grid snapping, when DrawGrid draws dots and lines,
 * and the selection rectangle. The test that changes the global grid colours calls ResetSettings
 * before and after, so other tests see the defaults whatever order they run in.
 */
#include "RendererFakes.h"

#include "level/base/Exceptions.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mox {
namespace {

using test::TFakeViewer;
using test::TRecordingRenderer;
using test::TSFTFixture;

// Compares each component within 1e-12, tight enough to catch a missed normalisation but tolerant
// of rounding in the axis arithmetic.
void ExpectVec(const TVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

TEST(Renderer, CreateSetsViewportSpacingsAndColoursInOrder) {
  TFakeViewer viewer(640, 480);
  TRecordingRenderer r(&viewer);
  EXPECT_EQ(r.Viewer, &viewer);
  EXPECT_EQ(r.VPX, 0);
  EXPECT_EQ(r.VPY, 0);
  EXPECT_EQ(r.VPWidth, 640);
  EXPECT_EQ(r.VPHeight, 480);
  EXPECT_EQ(r.Scale, 1.0);
  EXPECT_EQ(r.GridStep, 0.2);
  EXPECT_EQ(r.GridDot, 0.2);
  EXPECT_EQ(r.GridLine, 1.0);
  EXPECT_EQ(r.FSelected.Count(), 0);
  // The log must show Initialize before the colours of slots 0 and 1, in that order, so any
  // reordering in the constructor fails this comparison.
  const std::vector<std::string> want = {"Initialize", "SetColor 0 255,255,255",
                                         "SetColor 1 127,127,127"};
  EXPECT_EQ(r.log, want);
  ExpectVec(r.CamZAxis, 0, 0, 0);
  EXPECT_EQ(r.CamX, 0.0);
}

TEST(Renderer, SlotsTheRendererLacksAreAbstract) {
  TFakeViewer viewer(10, 10);
  TRecordingRenderer r(&viewer);
  TPolygon p;
  EXPECT_THROW(r.Configure(), EAbstractError);
  EXPECT_THROW(r.BeginScene(), EAbstractError);
  EXPECT_THROW(r.IsPolygonFacing(p), EAbstractError);
  double x, y, z;
  EXPECT_THROW(r.GetGridAt(0, 0, x, y, z), EAbstractError);
  EXPECT_THROW(r.HandleWMQueryPal(), EAbstractError);
  // The three slots of the base itself work.
  r.SetViewPort(1, 2, 3, 4);
  // Summing the four fields only checks that 1, 2, 3 and 4 were stored, not which field got which
  // value.
  EXPECT_EQ(r.VPX + r.VPY + r.VPWidth + r.VPHeight, 10);
  // Slot 2 is the background slot: SetColor(2, …) writes BackgroundColor.
  r.SetColor(2, 1, 2, 3);
  EXPECT_EQ(test::Rgb(r.BackgroundColor), "1,2,3");
  // The software renderer leaves Configure abstract.
  TSFTFixture f(10, 10);
  EXPECT_THROW(f.renderer->Configure(), EAbstractError);
}

TEST(Renderer, AxisSettersNormaliseAndIgnoreZeroLength) {
  TFakeViewer viewer(10, 10);
  TRecordingRenderer r(&viewer);
  r.SetGridNormal(0, 0, 5);
  ExpectVec(r.GridNormal, 0, 0, 1);
  // A vector of length 1e-6 counts as zero too, so the normal from the previous call stays.
  r.SetGridNormal(0, 0, 1e-6);
  ExpectVec(r.GridNormal, 0, 0, 1);
  // Setting the grid X axis also derives GridYAxis as normal × X: (0,0,1) × (1,0,0) = (0,1,0).
  r.SetGridXAxis(3, 0, 0);
  ExpectVec(r.GridXAxis, 1, 0, 0);
  ExpectVec(r.GridYAxis, 0, 1, 0);
  r.SetGridXAxis(0, 0, 0);
  ExpectVec(r.GridXAxis, 1, 0, 0);

  r.SetCamZAxis(0, 2, 0);
  ExpectVec(r.CamZAxis, 0, 1, 0);
  r.SetCamZAxis(0, 0, 0);
  ExpectVec(r.CamZAxis, 0, 1, 0);
  r.SetCamXAxis(-1, 0, 0); // the front view
  ExpectVec(r.CamXAxis, -1, 0, 0);
  // CamYAxis follows as Z × X: (0,1,0) × (−1,0,0) = (0,0,1), so z points up in the front view.
  ExpectVec(r.CamYAxis, 0, 0, 1);

  // An axis not perpendicular to Z gives perpendicular axes shorter than 1.
  r.SetCamZAxis(0, 0, 1);
  // The lengths show the vector is normalised before its part along Z is removed: (1,0,1) becomes
  // (√0.5, 0, √0.5), then (√0.5, 0, 0), and Y = Z × X is (0, √0.5, 0).
  r.SetCamXAxis(1, 0, 1);
  EXPECT_NEAR(DotProduct(r.CamXAxis, r.CamZAxis), 0, 1e-12);
  EXPECT_NEAR(DotProduct(r.CamYAxis, r.CamZAxis), 0, 1e-12);
  EXPECT_NEAR(VectorLength(r.CamXAxis), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(VectorLength(r.CamYAxis), std::sqrt(0.5), 1e-12);
}

TEST(Renderer, SnapToGridDropsTheNormalPart) {
  TFakeViewer viewer(10, 10);
  TRecordingRenderer r(&viewer);
  r.SetGridNormal(0, 0, 1);
  r.SetGridXAxis(1, 0, 0);
  r.GridX = 1;
  r.GridY = 1;
  r.GridZ = 2;
  r.GridStep = 0.5;
  double x, y, z;
  // Relative to the origin (1,1,2) the point is (0.3, −0.8, 5). In steps of 0.5 that is 0.6 → 1
  // along X and −1.6 → −2 along Y, giving (1.5, 0). The 5 along the normal is dropped, so z lands
  // on the grid plane at 2.
  r.SnapToGrid(1.3, 0.2, 7.0, x, y, z);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, 0.0, 1e-12);
  EXPECT_NEAR(z, 2.0, 1e-12);
  // Half steps round to the even step.
  r.SnapToGrid(1.25, 1.75, 2, x, y, z);
  EXPECT_NEAR(x, 1.0, 1e-12); // u·r = 0.5 → 0
  EXPECT_NEAR(y, 2.0, 1e-12); // v·r = 1.5 → 2
  // A tilted grid: the front plane y = 3.
  r.SetGridNormal(0, 1, 0);
  // With normal (0,1,0) and X axis (−1,0,0) the derived Y axis is (0,0,1), so the grid's second
  // direction runs up z.
  r.SetGridXAxis(-1, 0, 0);
  r.GridX = r.GridY = r.GridZ = 0;
  r.GridY = 3;
  // Relative to (0,3,0) the point is (0.9, −7, 0.6). Along X it is −0.9, or −1.8 steps → −2, so x
  // = 1. Along Y it is 1.2 steps → 1, so z = 0.5. y snaps to the plane at 3.
  r.SnapToGrid(0.9, -4, 0.6, x, y, z);
  EXPECT_NEAR(x, 1.0, 1e-12);
  EXPECT_NEAR(y, 3.0, 1e-12);
  EXPECT_NEAR(z, 0.5, 1e-12);
}

// The top view centred on (x, 0, 0).
void TopViewAt(TRenderer& r, double x) {
  r.SetCamZAxis(0, 0, 1);
  r.SetCamXAxis(1, 0, 0);
  // CamX holds the negated centre, so CamX = −x puts world x under the viewport centre.
  r.CamX = -x;
  r.SetGridNormal(0, 0, 1);
  r.SetGridXAxis(1, 0, 0);
}

TEST(Renderer, DrawGridDrawsDotsLinesAndAxesInTheirColours) {
  ResetSettings();
  TFakeViewer viewer(400, 400);
  TRecordingRenderer r(&viewer);
  TopViewAt(r, 100);
  r.GridX = 100;
  r.log.clear();
  r.DrawGrid();

  // Dots run from −24 to +24 steps of GridDot 0.2 around the grid origin (100,0,0), which gives 49
  // per row, from the lowest corner to the highest.
  ASSERT_EQ(r.vertices.size(), 49u * 49u);
  ExpectVec(r.vertices.front(), 100 - 24 * 0.2, -24 * 0.2, 0);
  ExpectVec(r.vertices.back(), 100 + 24 * 0.2, 24 * 0.2, 0);
  // Eleven lines per family at GridLine 1.0 spacing from −5 to +5, followed by the two axis lines.
  ASSERT_EQ(r.lines.size(), 11u + 11u + 2u);
  // First family: along Y at x = −5 .. 5.
  ExpectVec(r.lines[0].first, 95, 5, 0);
  ExpectVec(r.lines[0].second, 95, -5, 0);
  ExpectVec(r.lines[10].first, 105, 5, 0);
  // Second family: along X at y = −5 .. 5, from +half to −half.
  ExpectVec(r.lines[11].first, 105, -5, 0);
  ExpectVec(r.lines[11].second, 95, -5, 0);
  ExpectVec(r.lines[21].first, 105, 5, 0);
  // The axes, in the colours of the settings, the last colour staying.
  ExpectVec(r.lines[22].first, 100, 0, 0);
  ExpectVec(r.lines[22].second, 105, 0, 0);
  ExpectVec(r.lines[23].second, 100, 5, 0);
  // Builds the log entry that SetColor writes for a colour int, with red in the low byte, then
  // green, then blue.
  auto colour = [](int32_t c) {
    return "SetColor 0 " + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF);
  };
  clGridX = 0x0000FF; // red
  clGridY = 0x00FF00; // green
  // Clearing the three recordings isolates the second DrawGrid, and the "before" marker stands for
  // whatever colour was current.
  r.lines.clear();
  r.lineColors.clear();
  r.log.clear();
  r.log.push_back("before");
  r.DrawGrid();
  // lineColors holds the log's last entry at the moment each line was drawn, so the grid lines
  // inherit the earlier colour and only the axes switch.
  EXPECT_EQ(r.lineColors[21], "before");
  EXPECT_EQ(r.lineColors[22], colour(clGridX));
  EXPECT_EQ(r.lineColors[23], colour(clGridY));
  EXPECT_EQ(r.log.back(), colour(clGridY));
  // Only two SetColor entries follow the marker, because DrawGrid sets the axis colours and does
  // not put the earlier one back.
  EXPECT_EQ(r.log.size(), 3u);
  // Restores the global colours so later tests see the defaults.
  ResetSettings();
}

TEST(Renderer, DrawGridOnlyWhereItsLinesStandApartAndCanBeSeen) {
  struct Case {
    const char* name;
    double dot, line, scale;
    bool front; // seen edge-on from the front
    size_t dots, lines; // the lines without the two axes
  };
  const Case cases[] = {
      {"the defaults", 0.2, 1.0, 1.0, false, 49 * 49, 22},
      {"dots a pixel apart", 0.05, 1.0, 1.0, false, 0, 22},
      {"a millionth of a unit", 1e-6, 1e-6, 1.0, false, 0, 0},
      // Zoomed in on a tiny spacing: only the rows that reach the 400-pixel view.
      {"zoomed in", 1e-6, 1e-5, 1e-6, false, 25 * 25, 2 * 3},
      // Edge-on the lines along X fall onto one line; the others show as points.
      {"edge-on", 0.2, 1.0, 1.0, true, 0, 11 + 1},
      {"zoomed out", 0.2, 1.0, 1e6, false, 0, 2},
  };
  // Each case uses a fresh 400×400 viewer. Dots and each line family are dropped on their own when
  // their screen spacing is too small, and the two axes are drawn in every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeViewer viewer(400, 400);
    TRecordingRenderer r(&viewer);
    TopViewAt(r, 0);
    if (c.front) {
      r.SetCamZAxis(0, -1, 0);
      r.SetCamXAxis(1, 0, 0);
    }
    r.GridDot = c.dot;
    r.GridLine = c.line;
    r.Scale = c.scale;
    r.DrawGrid();
    EXPECT_EQ(r.vertices.size(), c.dots);
    EXPECT_EQ(r.lines.size(), c.lines + 2);
  }
}

// A zero spacing must not loop. The test requires DrawGrid to return with no dots and four lines.
TEST(Renderer, DrawGridWithAZeroSpacingEnds) {
  TFakeViewer viewer(10, 10);
  TRecordingRenderer r(&viewer);
  r.GridDot = 0;
  r.GridLine = 0;
  r.DrawGrid();
  EXPECT_TRUE(r.vertices.empty());
  EXPECT_EQ(r.lines.size(), 4u);
}

TEST(Renderer, SelectionRectSelectsStrictlyInsideAtAnyDepthWhateverTheCornerOrder) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  // Pixels 116..148 by 18..34 are world x 1..3, y 2..1 (16 pixels per unit).
  const int corners[4][4] = {
      {116, 18, 148, 34}, {148, 34, 116, 18}, {116, 34, 148, 18}, {148, 18, 116, 34}};
  // Each of the four corner orders must select the same region, and every bounding plane must have
  // a unit normal.
  for (const auto& c : corners) {
    r.SetSelectionRect(c[0], c[1], c[2], c[3]);
    for (const TSelRectPlane& p : r.SelRectPlanes)
      EXPECT_NEAR(VectorLength(p.Normal), 1.0, 1e-9);
    EXPECT_TRUE(r.IsPointInRect(2, 1.5, 0));
    // The rectangle bounds a prism along the view direction, so depths −300 and 40 are inside as
    // well.
    EXPECT_TRUE(r.IsPointInRect(2, 1.5, -300));
    EXPECT_TRUE(r.IsPointInRect(2, 1.5, 40));
    EXPECT_FALSE(r.IsPointInRect(1, 1.5, 0)); // on the left edge: not strictly inside
    EXPECT_FALSE(r.IsPointInRect(3.01, 1.5, 0));
    EXPECT_FALSE(r.IsPointInRect(2, 2.01, 0));
    EXPECT_FALSE(r.IsPointInRect(2, 0.99, 0));
  }
  TVertex a, b;
  a.x = 1.5;
  a.y = 1.5;
  b.x = 2.5;
  b.y = 1.2;
  b.z = 9;
  // A line is inside only when both ends are, so moving b to x 3.5 takes it out.
  EXPECT_TRUE(r.IsLineInRect(a, b));
  b.x = 3.5;
  EXPECT_FALSE(r.IsLineInRect(a, b));
  TPolygon empty;
  // An empty polygon has no corner outside, so it counts as inside. Adding b, which lies outside,
  // makes it fail.
  EXPECT_TRUE(r.IsPolygonInRect(empty));
  TPolygon p;
  p.AddVertex(&a);
  EXPECT_TRUE(r.IsPolygonInRect(p));
  p.AddVertex(&b);
  EXPECT_FALSE(r.IsPolygonInRect(p));
}

TEST(Renderer, SelectionRectInATurnedView) {
  TSFTFixture f(200, 100);
  f.FrontView(0.5); // 32 pixels per unit, x to the left, z up
  TSFTRenderer& r = *f.renderer;
  // At 32 pixels per unit around the centre (100,50), pixel x 36 is (100−36)/32 = 2 units along
  // the leftward x, and pixel y 18 is (50−18)/32 = 1 unit up in z.
  r.SetSelectionRect(36, 18, 100, 50); // world x 2..0, z 1..0
  EXPECT_TRUE(r.IsPointInRect(1, 77, 0.5));
  EXPECT_FALSE(r.IsPointInRect(-0.5, 0, 0.5));
  EXPECT_FALSE(r.IsPointInRect(1, 0, 1.5));
}

} // namespace
} // namespace mox
