#include "editor/ops/Lighting.h"

#include "../../level/SectorBuilder.h"
#include "../EditorFixtures.h"
#include "level/base/Progress.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace mox {
namespace {

// Corner light values are singles.
constexpr double kTol = 1e-5;

enum { kFloor = 0, kCeiling = 1, kWallY1 = 2, kWallY2 = 3, kWallX1 = 4, kWallX2 = 5 };

// Room A (0,0,0)-(4,4,4); room B beside it along x, joined by a portal; room C beside it along
// y, behind a solid wall (A's max-y wall and C's min-y wall, not adjoined).
class LightingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLevelHooks();
    Progress.ResetRecord();
    A = moxtest::AddBox(lev, 0, 0, 0, 4, 4, 4);
    B = moxtest::AddBox(lev, 4, 0, 0, 8, 4, 4);
    C = moxtest::AddBox(lev, 0, 4, 0, 4, 8, 4);
    LinkAdjoin(A->surfaces[kWallX2], B->surfaces[kWallX1]);
  }
  void TearDown() override {
    ResetLevelHooks();
    Progress.ResetRecord();
  }
  TMoxLight* AddLight(double x, double y, double z, double range, double intensity) {
    TMoxLight* l = lev.Lights.Add(lev.NewLight());
    l->X = x;
    l->Y = y;
    l->Z = z;
    l->Range = range;
    l->Intensity = intensity;
    l->RGBIntensity = 2.0f;
    l->R = 1.0f;
    l->G = 0.5f;
    l->B = 0.25f;
    return l;
  }
  // The texture vertex of the surface's corner at p.
  static TTXVertex& At(TJKSector* s, int face, TVector p) {
    TJKSurface* sf = s->surfaces[face];
    for (int i = 0; i < sf->VertexCount(); ++i) {
      const TVertex* v = sf->Vertices->GetItem(i);
      if (v->x == p.x && v->y == p.y && v->z == p.z) return *sf->TXVertices->GetItem(i);
    }
    throw std::runtime_error("no such corner");
  }
  static float Light(TJKSector* s, int face, TVector p) { return At(s, face, p).Intensity; }

  TJKLevel lev;
  TJKSector* A = nullptr;
  TJKSector* B = nullptr;
  TJKSector* C = nullptr;
};

TEST_F(LightingTest, CornersGetTheLightOfTheirDistance) {
  // At the centre of A every corner of A is sqrt(12) away; with a range of 8:
  // f = ((8 - 3.4641016) / 8)^2 = 0.3214746.
  AddLight(2, 2, 2, 8, 8);
  CalculateLights(lev, false);
  const TTXVertex& a = At(A, kFloor, {0, 0, 0});
  EXPECT_NEAR(a.Intensity, 2.5717968, kTol);
  EXPECT_NEAR(a.R, 0.6429492, kTol); // f * RGBIntensity * R
  EXPECT_NEAR(a.G, 0.3214746, kTol);
  EXPECT_NEAR(a.B, 0.1607373, kTol);
  EXPECT_NEAR(Light(A, kCeiling, {4, 4, 4}), 2.5717968, kTol);
  // Through the portal: B's far corner is sqrt(44) away, f = 0.0291876.
  EXPECT_NEAR(Light(B, kFloor, {8, 0, 0}), 0.2335008, kTol);
  EXPECT_NEAR(Light(B, kWallX2, {8, 0, 0}), 0.2335008, kTol);
  // Behind the wall: shadowed.
  EXPECT_EQ(Light(C, kFloor, {0, 8, 0}), 0.0f);
  // C's corner on the wall itself: the segment meets the wall only at the corner, which does not
  // count; C's wall there faces away from the light.
  EXPECT_NEAR(Light(C, kFloor, {0, 4, 0}), 2.5717968, kTol);
  EXPECT_EQ(Light(C, kWallY1, {0, 4, 0}), 0.0f);
  // Every corner of A has the same light, which is above the surfaces' extra light.
  EXPECT_NEAR(A->Ambient, 2.5717968, kTol);
  EXPECT_EQ(Progress.Recorded().msgs, std::vector<std::string>{"Calculating lights"});
  EXPECT_EQ(Progress.Recorded().resets, std::vector<int>{3});
  EXPECT_EQ(Progress.Recorded().steps, 3);
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

TEST_F(LightingTest, RangeAndHalfRange) {
  const double d = std::sqrt(12.0);
  AddLight(2, 2, 2, d, 8);     // exactly at Range from every corner of A: nothing
  AddLight(2, 2, 2, 2 * d, 4); // at half the range: a quarter of its intensity
  CalculateLights(lev, false);
  EXPECT_NEAR(Light(A, kFloor, {4, 0, 0}), 1.0, kTol);
  EXPECT_NEAR(At(A, kFloor, {4, 0, 0}).R, 0.5, kTol); // 0.25 * 2 * 1
}

TEST_F(LightingTest, ALightOnAPlaneDoesNotLightIt) {
  AddLight(2, 2, 0.0005, 8, 8);
  CalculateLights(lev, false);
  EXPECT_EQ(Light(A, kFloor, {0, 0, 0}), 0.0f);
  EXPECT_GT(Light(A, kWallY1, {0, 0, 0}), 0.0f);
  // 0.0015 in front it does.
  lev.Lights[0]->Z = 0.0015;
  CalculateLights(lev, false);
  EXPECT_GT(Light(A, kFloor, {0, 0, 0}), 0.0f);
}

TEST_F(LightingTest, NoShadowsFromALightThatCastsNone) {
  TMoxLight* l = AddLight(2, 2, 2, 8, 8);
  l->Flags = 1;
  CalculateLights(lev, false);
  EXPECT_NEAR(Light(C, kFloor, {0, 8, 0}), 0.2335008, kTol);
}

TEST_F(LightingTest, NegativeLightEndsAtZeroBeforeTheAmbientMean) {
  const double d = std::sqrt(12.0);
  AddLight(2, 2, 2, 2 * d, -2.4); // -0.6 on every corner of A
  AddLight(2, 2, 2, 2 * d, 1.2);  // +0.3
  for (TJKSurface* s : A->surfaces)
    s->ExtraLight = 0.1;
  CalculateLights(lev, false);
  EXPECT_EQ(Light(A, kFloor, {0, 0, 0}), 0.0f);
  EXPECT_NEAR(A->Ambient, 0.1, kTol);
  // C lies beyond both lights' reach and has extra light 0.5 on every surface.
  for (TJKSurface* s : C->surfaces)
    s->ExtraLight = 0.5;
  lev.Lights[0]->Range = lev.Lights[1]->Range = 1;
  CalculateLights(lev, false);
  EXPECT_NEAR(C->Ambient, 0.5, kTol);
}

TEST_F(LightingTest, HiddenSectorsKeepTheirLightButStillCastShadows) {
  test::TFakeLayers layers;
  LevelHooks().Layers = &layers;
  A->Layer = 1;
  layers.hidden = {1};
  At(A, kFloor, {0, 0, 0}).Intensity = 7.0f;
  A->Ambient = 3.0;
  AddLight(2, 2, 2, 8, 8);
  CalculateLights(lev, true);
  EXPECT_EQ(Light(A, kFloor, {0, 0, 0}), 7.0f);
  EXPECT_EQ(A->Ambient, 3.0);
  EXPECT_EQ(Light(C, kFloor, {0, 8, 0}), 0.0f); // A's wall still shadows it
  EXPECT_NEAR(Light(B, kFloor, {8, 0, 0}), 0.2335008, kTol);
  EXPECT_EQ(Progress.Recorded().steps, 2);
}

TEST_F(LightingTest, ASectorWithoutCornersGetsNoNaN) {
  TJKSector* empty = lev.sectors.Add(lev.NewSector());
  TJKSector* bare = lev.sectors.Add(lev.NewSector());
  bare->surfaces.Add(bare->NewSurface());
  lev.RenumSecs();
  AddLight(2, 2, 2, 8, 8);
  CalculateLights(lev, false);
  EXPECT_EQ(empty->Ambient, 0.0);
  EXPECT_EQ(bare->Ambient, 0.0);
}

TEST(LightingBoxesTest, BoxAndPolygonTests) {
  EXPECT_TRUE(PointInBox({1, 1, 1}, {2, 0, 2}, {0, 2, 0}));
  EXPECT_TRUE(PointInBox({2, 0, 1}, {2, 0, 2}, {0, 2, 0})); // the faces belong to the box
  EXPECT_FALSE(PointInBox({1, 2.001, 1}, {2, 0, 2}, {0, 2, 0}));

  const TSectorBox seg = BoxFromSegment({3, -1, 2}, {1, 4, 0});
  EXPECT_EQ(seg.x1, 1);
  EXPECT_EQ(seg.x2, 3);
  EXPECT_EQ(seg.y1, -1);
  EXPECT_EQ(seg.y2, 4);
  EXPECT_EQ(seg.z1, 0);
  EXPECT_EQ(seg.z2, 2);
  EXPECT_TRUE(BoxesOverlap(seg, BoxFromSegment({3, 4, 2}, {5, 5, 5}))); // touching corners
  EXPECT_FALSE(BoxesOverlap(seg, BoxFromSegment({3.01, 0, 0}, {5, 1, 1})));

  TJKLevel lev;
  TJKSector* s = moxtest::AddBox(lev, 0, 0, 0, 2, 3, 4);
  const TSectorBox floor = SurfaceBox(*s->surfaces[kFloor]);
  EXPECT_EQ(floor.x1, 0);
  EXPECT_EQ(floor.x2, 2);
  EXPECT_EQ(floor.y2, 3);
  EXPECT_EQ(floor.z1, 0);
  EXPECT_EQ(floor.z2, 0);
  const TSectorBox none = SurfaceBox(*s->NewSurface());
  EXPECT_EQ(none.x1, 999999999.0);
  EXPECT_EQ(none.x2, -999999999.0);
  EXPECT_FALSE(BoxesOverlap(none, floor));

  const TJKSurface& f = *s->surfaces[kFloor];
  EXPECT_TRUE(IsPointInsidePolygon(f, {1, 1, 0}));
  // The tolerance applies to the distance times the edge's length (3 for the edge at x = 2).
  EXPECT_TRUE(IsPointInsidePolygon(f, {2.00003, 1, 0}));
  EXPECT_FALSE(IsPointInsidePolygon(f, {2.0002, 1, 0}));
  EXPECT_FALSE(IsPointInsidePolygon(f, {-0.5, 1, 0}));
}

} // namespace
} // namespace mox
