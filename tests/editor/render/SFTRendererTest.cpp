/*
 * Checks the software renderer TSFTRenderer against a fake canvas whose calls are logged as
 * strings such as "MoveTo", "LineTo", "Rect" and "Pixel". TSFTFixture gives a 200×100 viewport.
 * Its top view maps one world unit to 16/Scale pixels, puts the world origin at pixel (100,50) and
 * flips y so world y grows upward. Projection, unprojection, plane intersection, clipped and
 * culled drawing, and picking within a pixel tolerance are each checked with worked pixel values.
 * Picks collect IDs in FSelected in the order they hit.
 */
#include "RendererFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mox {
namespace {

using test::TSFTFixture;
using test::TTestCube;
using test::V;

// Returns the log entries from index `from` on, so a test compares only what one call added;
// `from` must not exceed the log size.
std::vector<std::string> Tail(const std::vector<std::string>& log, std::size_t from) {
  return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
}

TEST(SFTRenderer, CreationBindsTheCanvasAndSetsTheColours) {
  TSFTFixture f(200, 100);
  // Creation sizes the canvas to the viewport and sets a black brush, then each of the first two
  // colours sets both the pen and the brush.
  const std::vector<std::string> want = {"Size 200 100",    "Brush 0,0,0",
                                         "Pen 255,255,255", "Brush 255,255,255",
                                         "Pen 127,127,127", "Brush 127,127,127"};
  EXPECT_EQ(f.log, want);
  EXPECT_EQ(f.renderer->CenterX, 100);
  // ClipLeft is minus half the width, held as a float.
  EXPECT_EQ(f.renderer->ClipLeft, -100.0f);
  // An odd size shows the split: CenterX = 201/2 = 100 and CenterY = 51/2 = 25 in integers, while
  // the clip bounds keep the half, 100.5 and −25.5.
  f.renderer->SetViewPort(0, 0, 201, 51);
  EXPECT_EQ(f.renderer->CenterX, 100);
  EXPECT_EQ(f.renderer->CenterY, 25);
  EXPECT_EQ(f.renderer->ClipRight, 100.5f);
  EXPECT_EQ(f.renderer->ClipTop, -25.5f);
  EXPECT_EQ(f.log.back(), "Size 201 51");
}

TEST(SFTRenderer, ProjectPointGivesThePixelsOfTheViewTransform) {
  struct Case {
    const char* view;
    double scale, camX, x, y, z;
    int sx, sy;
  };
  // Top view at scale 1: (1,2) → 100 + 16 = 116 and 50 − 32 = 18, with no effect from z. Scale 2
  // halves the factor, giving 108, 34, and CamX −1 brings x 1 to the centre. Pixel offsets round
  // half to even. In the front view x runs left and z up, so (1, any y, 1) → 84, 34.
  const Case cases[] = {
      {"top", 1, 0, 1, 2, 0, 116, 18},         {"top", 1, 0, 1, 2, -50, 116, 18},
      {"top", 2, 0, 1, 2, 0, 108, 34},         {"top", 1, -1, 1, 0, 0, 100, 50},
      {"top", 1, 0, -0.5 / 16, 0, 0, 100, 50}, // −0.5 → 0
      {"top", 1, 0, 0.5 / 16, 0, 0, 100, 50},  // 0.5 → 0, halves to even
      {"top", 1, 0, 1.5 / 16, 0, 0, 102, 50},  // 1.5 → 2
      {"top", 1, 0, 2.5 / 16, 0, 0, 102, 50},  // 2.5 → 2
      {"front", 1, 0, 1, 0, 1, 84, 34},        {"front", 1, 0, 1, 70, 1, 84, 34},
  };
  for (const Case& c : cases) {
    TSFTFixture f(200, 100);
    if (std::string(c.view) == "top")
      f.TopView(c.scale);
    else
      f.FrontView(c.scale);
    f.renderer->CamX = c.camX;
    int sx = 0, sy = 0;
    f.renderer->ProjectPoint(c.x, c.y, c.z, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.view << " " << c.x;
    EXPECT_EQ(sy, c.sy) << c.view << " " << c.x;
  }
}

TEST(SFTRenderer, UnProjectPointSpansTheViewRay) {
  TSFTFixture f(200, 100);
  // With CamX −10, pixel 108 is 8 pixels, or 1 unit, right of centre, so x = 1 + 10 = 11. Pixel 34
  // is 16 pixels up, so y = 2.
  f.TopView(2); // 8 pixels per unit
  TSFTRenderer& r = *f.renderer;
  r.CamX = -10;
  double x, y, z;
  r.UnProjectPoint(108, 34, 0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 11);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_DOUBLE_EQ(z, 0);
  // Depth 1 lies 1000 pixels' worth farther along the view (down the z axis here).
  r.UnProjectPoint(108, 34, 1, x, y, z);
  EXPECT_DOUBLE_EQ(x, 11);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_DOUBLE_EQ(z, -125);
  int sx, sy;
  // Projecting the far point lands on the same pixel, so depth moves only along the view ray.
  r.ProjectPoint(x, y, z, sx, sy);
  EXPECT_EQ(sx, 108);
  EXPECT_EQ(sy, 34);
}

TEST(SFTRenderer, GetXYZonPlaneAtMeetsThePlane) {
  TSFTFixture f(200, 100);
  f.FrontView();
  TSFTRenderer& r = *f.renderer;
  double x, y, z;
  // The front plane y = 4 under pixel (84, 34): world x 1, z 1.
  ASSERT_TRUE(r.GetXYZonPlaneAt(84, 34, TVector{0, 1, 0}, 0, 4, 0, x, y, z));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 4);
  EXPECT_DOUBLE_EQ(z, 1);
  // Results are rounded to 4 decimals.
  ASSERT_TRUE(r.GetXYZonPlaneAt(101, 50, TVector{0, 1, 0}, 0, 0, 0, x, y, z));
  // Pixel 101 is one pixel right of centre, and the front view's x runs left, so x = −1/16 =
  // −0.0625, which is exact at 4 decimals.
  EXPECT_DOUBLE_EQ(x, -0.0625);
  ASSERT_TRUE(r.GetXYZonPlaneAt(100, 50, TVector{0, 1, 0}, 0, 1.0 / 3, 0, x, y, z));
  // 1/3 comes back as 0.3333.
  EXPECT_DOUBLE_EQ(y, 0.3333);
}

TEST(SFTRenderer, GetXYZonPlaneAtFailsForParallelRaysAndFarPoints) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  double x = 7, y = 7, z = 7;
  // A vertical ray and the vertical plane x = 0: parallel, and at the centre column it lies in
  // the plane.
  EXPECT_FALSE(r.GetXYZonPlaneAt(150, 50, TVector{1, 0, 0}, 0, 0, 0, x, y, z));
  EXPECT_FALSE(r.GetXYZonPlaneAt(100, 50, TVector{1, 0, 0}, 0, 0, 0, x, y, z));
  // A zero normal defines no plane and fails as well.
  EXPECT_FALSE(r.GetXYZonPlaneAt(100, 50, TVector{0, 0, 0}, 0, 0, 0, x, y, z));
  // A failing call leaves the outputs as they were.
  EXPECT_EQ(x, 7);
  // A turned view whose axes are inexact in single precision: a plane holding the view direction
  // gives no point (neither NaN nor an arbitrary one).
  r.SetCamZAxis(1, 2, 3);
  r.SetCamXAxis(3, 0, -1);
  EXPECT_FALSE(r.GetXYZonPlaneAt(100, 50, r.CamXAxis, 0, 0, 0, x, y, z));
  EXPECT_FALSE(r.GetXYZonPlaneAt(130, 20, r.CamYAxis, 0, 0, 0, x, y, z));
  EXPECT_EQ(x, 7);
  // A plane met 20000 units or more away on some axis.
  f.TopView();
  r.CamX = -19999;
  // At CamX −19999 the centre pixel meets z = 0 at x 19999, which is still accepted. One unit
  // farther (pixel 116, x 20000) fails, and so does a plane through z 20000.
  EXPECT_TRUE(r.GetXYZonPlaneAt(100, 50, TVector{0, 0, 1}, 0, 0, 0, x, y, z));
  EXPECT_DOUBLE_EQ(x, 19999);
  EXPECT_FALSE(r.GetXYZonPlaneAt(116, 50, TVector{0, 0, 1}, 0, 0, 0, x, y, z));
  r.CamX = 0;
  EXPECT_FALSE(r.GetXYZonPlaneAt(100, 50, TVector{0, 0, 1}, 0, 0, 20000, x, y, z));
  r.CamX = std::numeric_limits<double>::quiet_NaN();
  // A NaN camera offset makes the intersection fail instead of returning NaN.
  EXPECT_FALSE(r.GetXYZonPlaneAt(100, 50, TVector{0, 0, 1}, 0, 0, 0, x, y, z));
}

TEST(SFTRenderer, GetGridAtUsesTheGridPlane) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  r.SetGridNormal(0, 0, 1);
  r.SetGridXAxis(1, 0, 0);
  r.GridZ = 3;
  double x, y, z;
  // GetGridAt meets the grid plane, here z = GridZ = 3 with normal (0,0,1), so pixel (116,18)
  // gives x 1 and y 2 as in ProjectPoint.
  ASSERT_TRUE(r.GetGridAt(116, 18, x, y, z));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_DOUBLE_EQ(z, 3);
  // The grid plane seen edge-on gives no point.
  r.SetGridNormal(0, 1, 0);
  EXPECT_FALSE(r.GetGridAt(116, 18, x, y, z));
}

TEST(SFTRenderer, BeginSceneClearsWithTheBackgroundAndOutlinesWithThePen) {
  TSFTFixture f(200, 100);
  TSFTRenderer& r = *f.renderer;
  r.SetColor(2, 1, 2, 3);
  // Slot 2 sets the background brush at once.
  EXPECT_EQ(f.log.back(), "Brush 1,2,3");
  const std::size_t n = f.log.size();
  r.BeginScene();
  // BeginScene fills the whole 200×100 canvas with the background brush.
  const std::vector<std::string> want = {"Brush 1,2,3", "Rect 0 0 200 100"};
  EXPECT_EQ(Tail(f.log, n), want);
  r.EndScene();
  // EndScene presents through the viewer, which counts each present once.
  EXPECT_EQ(f.log.back(), "Present");
  EXPECT_EQ(f.viewer.presented, 1);
}

TEST(SFTRenderer, DrawVertexSquaresForEachPointSize) {
  struct Case {
    double size;
    const char* want;
  };
  // Sizes of 1 or less draw one pixel. Larger sizes draw a rect around the projected pixel
  // (116,18): size 2 spans 115..117 and size 4 spans 114..118.
  const Case cases[] = {{1, "Pixel 116 18"},       {0.9, "Pixel 116 18"},
                        {2, "Rect 115 17 117 19"}, {3, "Rect 114 16 119 21"},
                        {4, "Rect 114 16 118 20"}, {5, "Rect 114 16 119 21"}};
  for (const Case& c : cases) {
    TSFTFixture f(200, 100);
    f.TopView();
    f.renderer->BeginScene();
    f.renderer->SetPointSize(c.size);
    f.renderer->DrawVertex(1, 2, 0);
    EXPECT_EQ(f.log.back(), c.want) << c.size;
  }
  // Points far outside the view or not finite draw nothing.
  TSFTFixture f(200, 100);
  f.TopView();
  f.renderer->BeginScene();
  f.renderer->SetPointSize(4);
  const std::size_t n = f.log.size();
  // 1e30 overflows any pixel and NaN has none, while y −20 projects to pixel 50 + 320 = 370, below
  // the 100-pixel view. None of them is drawn.
  f.renderer->DrawVertex(1e30, 0, 0);
  f.renderer->DrawVertex(std::nan(""), 0, 0);
  f.renderer->DrawVertex(0, -20, 0);
  EXPECT_EQ(f.log.size(), n);
}

TEST(SFTRenderer, LinesAreClippedToTheViewport) {
  TSFTFixture f(200, 100);
  f.TopView(16); // one pixel per unit
  TSFTRenderer& r = *f.renderer;
  r.BeginScene();
  struct Case {
    TVertex a, b;
    std::vector<std::string> want;
  };
  // With one pixel per unit, (x,y) maps to (100 + x, 50 − y), so the inside case runs from (90,30)
  // to (110,20). The diagonal goes from pixel (−100,100) to (300,0), falling 1 for every 4 across,
  // so it crosses x 0 at y 75 and x 200 at y 25. The last line runs from (−200,50) to (100,−250)
  // and is at y −150 where it reaches x 0, so it misses the view.
  const Case cases[] = {
      {V(-150, 0, 0), V(-120, 10, 0), {}},                              // both left
      {V(150, 0, 0), V(120, 10, 0), {}},                                // both right
      {V(0, 60, 0), V(10, 70, 0), {}},                                  // both above
      {V(-10, 20, 0), V(10, 30, 0), {"MoveTo 90 30", "LineTo 110 20"}}, // inside
      {V(-2000, 0, 0), V(2000, 0, 0), {"MoveTo 0 50", "LineTo 200 50"}},
      {V(0, -300, 0), V(0, 300, 0), {"MoveTo 100 100", "LineTo 100 0"}}, // y flips
      {V(-200, -50, 0), V(200, 50, 0), {"MoveTo 0 75", "LineTo 200 25"}},
      {V(-300, 0, 0), V(0, 300, 0), {}}, // passes beside the corner
  };
  for (const Case& c : cases) {
    const std::size_t n = f.log.size();
    r.DrawLine(c.a, c.b);
    // Each case must add exactly its expected entries, and a rejected line adds none.
    EXPECT_EQ(Tail(f.log, n), c.want) << c.a.x << "," << c.a.y;
  }
}

TEST(SFTRenderer, PolygonOutlineClosesAndCullsByFacing) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  TTestCube cube;
  TPolygon& floor = *cube.faces.GetItem(0);   // normal up, toward the viewer
  TPolygon& ceiling = *cube.faces.GetItem(1); // normal down: facing
  r.BeginScene();
  // A polygon whose normal points toward the viewer counts as not facing. The ceiling, with its
  // normal down, counts as facing.
  EXPECT_FALSE(r.IsPolygonFacing(floor));
  EXPECT_TRUE(r.IsPolygonFacing(ceiling));
  std::size_t n = f.log.size();
  r.DrawPolygon(floor);
  // Each edge is its own MoveTo/LineTo pair, and the last edge closes from corner 3 back to corner
  // 0. The floor's corners (0,0), (1,0), (1,1), (0,1) project to pixels 100..116 by 50..34.
  const std::vector<std::string> want = {"MoveTo 100 50", "LineTo 116 50", "MoveTo 116 50",
                                         "LineTo 116 34", "MoveTo 116 34", "LineTo 100 34",
                                         "MoveTo 100 34", "LineTo 100 50"};
  EXPECT_EQ(Tail(f.log, n), want);

  // Reports whether DrawPolygon wrote anything under the given culling mode.
  auto drawn = [&](int mode, TPolygon& p) {
    r.SetCulling(mode);
    const std::size_t before = f.log.size();
    r.DrawPolygon(p);
    return f.log.size() > before;
  };
  // Mode 0 draws both, mode 1 only facing polygons, and mode −1 only the others.
  EXPECT_TRUE(drawn(0, floor));
  EXPECT_TRUE(drawn(0, ceiling));
  EXPECT_FALSE(drawn(1, floor));
  EXPECT_TRUE(drawn(1, ceiling));
  EXPECT_TRUE(drawn(-1, floor));
  EXPECT_FALSE(drawn(-1, ceiling));

  // A lone corner closes onto itself: a zero-length line.
  TVertex a = V(1, 2, 0);
  TPolygon one;
  one.AddVertex(&a);
  r.SetCulling(0);
  n = f.log.size();
  r.DrawPolygon(one);
  EXPECT_EQ(Tail(f.log, n), (std::vector<std::string>{"MoveTo 116 18", "LineTo 116 18"}));
  TPolygon none;
  n = f.log.size();
  r.DrawPolygon(none);
  // An empty polygon writes nothing at all.
  EXPECT_EQ(f.log.size(), n);
}

TEST(SFTRenderer, DrawPolygonsAtTurnsAndMovesTheModel) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  r.BeginScene();
  TVertex a = V(0, 0, 0), b = V(1, 0, 0);
  TPolygons polys(ListOwnership::Owns);
  auto* p = new TPolygon;
  p->AddVertex(&a);
  p->AddVertex(&b);
  polys.Add(p);
  // Yaw 90 turns +x into +y; culling does not apply.
  r.SetCulling(1);
  const std::size_t n = f.log.size();
  // Placed at (2,0,0) with the 90 turn, a stays at (2,0,0) → pixel 132,50 and b becomes (2,1,0) →
  // 132,34. The two-corner polygon closes back, drawing two segments.
  r.DrawPolygonsAt(polys, 2, 0, 0, 0, 90, 0);
  const std::vector<std::string> want = {"MoveTo 132 50", "LineTo 132 34", "MoveTo 132 34",
                                         "LineTo 132 50"};
  EXPECT_EQ(Tail(f.log, n), want);
}

TEST(SFTRenderer, PickVertexWithinTwoPixelsDiagonal) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  r.BeginPick(116, 18); // world (1, 2)
  // The tolerance is 2√2 pixels in world units, about 0.177 at 16 pixels per unit.
  EXPECT_NEAR(r.PickTol, 2 * std::sqrt(2.0) / 16, 1e-12);
  r.PickVertex(1, 2, 40, 1);                      // straight below, any depth
  r.PickVertex(1 + 2.0 / 16, 2, 0, 2);            // two pixels off
  r.PickVertex(1 + 2.8 / 16, 2, 0, 3);            // inside 2√2 pixels
  r.PickVertex(1 + 3.0 / 16, 2, 0, 4);            // three pixels off
  // 2,2 pixels off is exactly 2√2 and still hits, so the test is distance ≤ tolerance. (2.1,2.1)
  // is about 2.97 pixels away and misses, which makes the region a circle, not a square.
  r.PickVertex(1 + 2.0 / 16, 2 + 2.0 / 16, 0, 5); // the diagonal itself
  r.PickVertex(1 + 2.1 / 16, 2 + 2.1 / 16, 0, 6);
  r.EndPick();
  // The IDs appear in the order the vertices were picked.
  ASSERT_EQ(r.FSelected.Count(), 4);
  EXPECT_EQ(r.FSelected.GetInt(0), 1);
  EXPECT_EQ(r.FSelected.GetInt(1), 2);
  EXPECT_EQ(r.FSelected.GetInt(2), 3);
  EXPECT_EQ(r.FSelected.GetInt(3), 5);
  // The tolerance is in pixels whatever the zoom.
  f.renderer->Scale = 4;
  r.BeginPick(116, 18);
  // BeginPick clears earlier hits.
  EXPECT_EQ(r.FSelected.Count(), 0);
  EXPECT_NEAR(r.PickTol, 2 * std::sqrt(2.0) / 4, 1e-12);
}

TEST(SFTRenderer, PickLineBesideEndOnAndAcross) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  r.BeginPick(116, 18);                      // world (1, 2)
  // A line hits when its projection passes within the tolerance and the nearest point lies between
  // its ends. Depth plays no part.
  r.PickLine(V(0, 2, 0), V(3, 2, 5), 1);     // passes under the pick point
  r.PickLine(V(0, 2.1, 0), V(3, 2.1, 0), 2); // 1.6 pixels off
  r.PickLine(V(0, 2.3, 0), V(3, 2.3, 0), 3); // 4.8 pixels off
  r.PickLine(V(1, 2, 0), V(1, 2, 10), 4);    // seen end-on
  r.PickLine(V(1.5, 2, 0), V(3, 2, 0), 5);   // beside the first end
  r.PickLine(V(-1, 2, 0), V(0.9, 2, 0), 6);  // beside the second end
  r.PickLine(V(1, 0, 0), V(1, 4, 0), 7);     // across
  EXPECT_EQ(r.FSelected.Count(), 3);
  EXPECT_EQ(r.FSelected.GetInt(0), 1);
  EXPECT_EQ(r.FSelected.GetInt(1), 2);
  EXPECT_EQ(r.FSelected.GetInt(2), 7);
}

TEST(SFTRenderer, PickPolygonOnEdgesAndWithinTheTolerance) {
  TSFTFixture f(200, 100);
  f.TopView();
  TSFTRenderer& r = *f.renderer;
  TTestCube cube;
  const TPolygon& floor = *cube.faces.GetItem(0); // (0,0)-(1,1), pixels 100..116 by 34..50
  struct Case {
    int x, y;
    bool hit;
  };
  // The floor covers pixels 100..116 by 34..50. It is hit inside, on edges and corners, and up to
  // 2 pixels outside (98, 52), but not 3 (97, 53). At (118,32), 2,2 off the corner, the distance
  // is 2√2 and it hits; 4,4 off misses.
  const Case cases[] = {{108, 42, true},  {100, 42, true}, {116, 34, true},
                        {98, 42, true},   {97, 42, false}, {108, 52, true},
                        {108, 53, false}, {118, 32, true}, {120, 30, false}};
  for (const Case& c : cases) {
    r.BeginPick(c.x, c.y);
    r.PickPolygon(floor, 9);
    EXPECT_EQ(r.FSelected.Count(), c.hit ? 1 : 0) << c.x << "," << c.y;
  }
  // A polygon seen edge-on is never met; one of fewer than two corners is never hit.
  r.BeginPick(100, 42);
  r.PickPolygon(*cube.faces.GetItem(4), 1); // the wall x = 0
  TVertex a = V(0.5, 0.5, 0);
  TPolygon one;
  one.AddVertex(&a);
  one.normal = TVector{0, 0, 1};
  // Corner a projects to (108,42), yet a one-corner polygon is not hit even with the pick right on
  // it.
  r.BeginPick(108, 42);
  r.PickPolygon(one, 1);
  EXPECT_EQ(r.FSelected.Count(), 0);
  // Two corners make a strip along their line.
  TVertex b = V(0.9, 0.5, 0);
  one.AddVertex(&b);
  // With b the polygon is a strip from (0.5,0.5) to (0.9,0.5), and the pick sits at its first end.
  r.PickPolygon(one, 2);
  EXPECT_EQ(r.FSelected.Count(), 1);
}

TEST(SFTRenderer, PickPolygonsAddsItsIDOnceAndHitsKeepTheirOrder) {
  TSFTFixture f(200, 100);
  f.FrontView();
  TSFTRenderer& r = *f.renderer;
  TTestCube cube;
  // Pixel (92, 42) is world x 0.5, z 0.5: the walls y = 0 and y = 1 both lie under it.
  r.BeginPick(92, 42);
  r.PickPolygon(*cube.faces.GetItem(3), 30);
  // PickPolygons with ID 10 meets both walls but adds 10 only once. Entries keep the order of the
  // calls, not of depth.
  r.PickPolygons(cube.faces, 10);
  r.PickPolygon(*cube.faces.GetItem(2), 20);
  // The vertex at y 7 is still hit, because depth plays no part.
  r.PickVertex(0.5, 7, 0.5, 40);
  r.EndPick();
  ASSERT_EQ(r.FSelected.Count(), 4);
  EXPECT_EQ(r.FSelected.GetInt(0), 30);
  EXPECT_EQ(r.FSelected.GetInt(1), 10);
  EXPECT_EQ(r.FSelected.GetInt(2), 20);
  EXPECT_EQ(r.FSelected.GetInt(3), 40);
}

} // namespace
} // namespace mox
