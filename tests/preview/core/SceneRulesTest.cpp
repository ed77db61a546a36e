/*
 * Checks the preview's scene rules against a one-box level: which sector surfaces and model faces
 * are drawn, how a polygon's corners are capped and ordered, vertex colours, 8-bit channels and
 * rounding, texel coordinates, gamma on palettes and the camera's view axes. SetUp builds a unit
 * box sector and keeps its first surface, and each test sets that sector's or surface's fields
 * before calling a rule. SetUp and TearDown both reset the settings and FullyLit, so a test that
 * turns on FullyLit or P3DColored cannot change the outcome of the next one.
 */
#include "../../level/SectorBuilder.h"

#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"
#include "preview/core/PreviewCamera.h"
#include "preview/core/SceneRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mox {
namespace {

class SceneRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSettings();
    FullyLit = false;
    sector = moxtest::AddBox(level, 0, 0, 0, 1, 1, 1);
    surface = sector->surfaces[0];
  }
  void TearDown() override {
    FullyLit = false;
    ResetSettings();
  }
  TJKLevel level;
  TJKSector* sector = nullptr;
  TJKSurface* surface = nullptr;
};

// With flags 0, a surface is hidden if Geo is 0 or the material is empty. The top flag bit draws
// it even with both, and Geo 1 under flag 1 is still drawn.
TEST_F(SceneRulesTest, WhichSurfacesAreDrawn) {
  const struct {
    int flags, geo;
    const char* material;
    bool drawn;
  } cases[] = {
      {0, 4, "dflt.mat", true},        {0, 0, "dflt.mat", false}, {0, 4, "", false},
      {int(0x80000000u), 0, "", true}, {0x1, 1, "x.mat", true},
  };
  for (const auto& c : cases) {
    sector->Flags = c.flags;
    surface->Geo = c.geo;
    surface->Material = c.material;
    EXPECT_EQ(IsSurfaceDrawn(*sector, *surface), c.drawn) << c.flags << " " << c.geo;
  }
}

TEST_F(SceneRulesTest, ModelFacesNeedGeometryAndMaterial) {
  T3DO model;
  model.Mats.Add("A.MAT");
  T3DOFace face;
  face.Geo = 4;
  face.Mat = 0;
  EXPECT_TRUE(IsFaceDrawn(model, face));
  face.Mat = 3; // outside the list: no material name
  EXPECT_FALSE(IsFaceDrawn(model, face));
  face.Mat = 0;
  face.Geo = 0;
  EXPECT_FALSE(IsFaceDrawn(model, face));
}

// The count is capped at 24 and smaller counts pass unchanged, down to 2. Reversed, index i of n
// becomes n - 1 - i, so 0 of 5 gives 4 and 4 gives 0.
TEST_F(SceneRulesTest, CornerCutAndOrder) {
  EXPECT_EQ(PreviewCornerCount(30), 24);
  EXPECT_EQ(PreviewCornerCount(24), 24);
  EXPECT_EQ(PreviewCornerCount(5), 5);
  EXPECT_EQ(PreviewCornerCount(2), 2);
  EXPECT_EQ(PreviewCorner(0, 5, false), 0);
  EXPECT_EQ(PreviewCorner(0, 5, true), 4);
  EXPECT_EQ(PreviewCorner(4, 5, true), 0);
}

TEST_F(SceneRulesTest, VertexColour) {
  TTXVertex corner;
  corner.Intensity = 0.25f;
  corner.R = 0.5f;
  corner.G = 0.75f;
  corner.B = 1.0f;
  sector->ExtraLight = 0.125;
  surface->ExtraLight = 0.125;
  auto colour = [&](bool mots) {
    const TPreviewColor c = SurfaceVertexColor(*sector, *surface, corner, mots);
    return std::array<float, 3>{c.R, c.G, c.B};
  };
  // Grey is Intensity 0.25 plus the sector's and the surface's 0.125 each, giving 0.5. The
  // coloured case adds the same 0.25 to R, G and B instead, so 0.5, 0.75 and 1.0 become 0.75, 1
  // and 1.25, with no clipping above 1.
  const std::array<float, 3> white{1, 1, 1}, grey{0.5f, 0.5f, 0.5f}, coloured{0.75f, 1, 1.25f};
  EXPECT_EQ(colour(false), grey);
  EXPECT_EQ(colour(true), coloured);
  // With P3DColored off, the coloured request falls back to the intensity result.
  P3DColored = false;
  EXPECT_EQ(colour(true), grey);
  P3DColored = true;
  // The white cases.
  surface->Light = 0;
  EXPECT_EQ(colour(true), white);
  surface->Light = 3;
  for (int sky : {0x200, 0x400}) {
    surface->SurfFlags = sky;
    EXPECT_EQ(colour(true), white);
  }
  surface->SurfFlags = 0;
  sector->Flags = int(0x80000000u);
  EXPECT_EQ(colour(false), white);
  sector->Flags = 0;
  FullyLit = true;
  EXPECT_EQ(colour(false), white);
}

// 8-bit channels; halves go to the even neighbour (the gamma test shows it on palette bytes).
TEST_F(SceneRulesTest, EightBitChannelsAndRounding) {
  const struct {
    float c;
    int byte;
  } cases[] = {
      {-0.5f, 0},
      {0.0f, 0},
      {1.0f, 255},
      {2.0f, 255},
      {0.5f, 128},
      {0.25f, 64},
      {0.75f, 191},
      {0.999f, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 255},
  };
  // Channels are scaled by 255 and clamped to 0..255, and NaN gives 0. For example 0.5 gives
  // 127.5, which goes to the even 128; 0.25 gives 63.75, so 64; and 0.75 gives 191.25, so 191.
  for (const auto& c : cases)
    EXPECT_EQ(ColorByte(c.c), c.byte) << c.c;
  // Ties go to the even neighbour, on both signs, and NaN gives 0.
  EXPECT_EQ(PreviewRound(2.5), 2);
  EXPECT_EQ(PreviewRound(3.5), 4);
  EXPECT_EQ(PreviewRound(-2.5), -2);
  EXPECT_EQ(PreviewRound(std::nan("")), 0);
}

TEST_F(SceneRulesTest, TextureCoordinatesInTexels) {
  TTXVertex corner;
  corner.u = 32;
  corner.v = 48;
  float u = -1, v = -1;
  // The texel coordinates are divided by the texture size: 32 / 64 = 0.5 and 48 / 32 = 1.5. A zero
  // width gives u = 0 rather than a division.
  PreviewTexCoords(corner, 64, 32, u, v);
  EXPECT_FLOAT_EQ(u, 0.5f);
  EXPECT_FLOAT_EQ(v, 1.5f);
  PreviewTexCoords(corner, 0, 32, u, v);
  EXPECT_EQ(u, 0.0f);
}

TEST_F(SceneRulesTest, GammaScalesAndClips) {
  TPalette p{};
  p[0] = 100;
  p[1] = 200;
  p[2] = 3;
  // Each palette byte is multiplied and clipped: 100 gives 200, 200 gives 400 which clips to 255,
  // and 3 gives 6.
  const TPalette doubled = ApplyGamma(p, 2.0);
  EXPECT_EQ(doubled[0], 200);
  EXPECT_EQ(doubled[1], 255);
  EXPECT_EQ(doubled[2], 6);
  // 3 x 0.5 = 1.5 rounds to 2, 5 x 0.5 = 2.5 to 2.
  p[3] = 5;
  const TPalette halved = ApplyGamma(p, 0.5);
  EXPECT_EQ(halved[2], 2);
  EXPECT_EQ(halved[3], 2);
  // A NaN or negative gamma sends the bytes to 0.
  EXPECT_EQ(ApplyGamma(p, std::nan(""))[0], 0);
  EXPECT_EQ(ApplyGamma(p, -1.0)[0], 0);
}

// The camera's axes, worked out from the forward direction and the right-hand turn of Yaw.
TEST_F(SceneRulesTest, CameraLooksAlongYawAndPitch) {
  // For each yaw and pitch, a point one unit from the eye at (1, 2, 3) along forward, right or up
  // must land on view Z, X or Y respectively.
  for (double yaw : {0.0, 30.0, 90.0, 200.0}) {
    for (double pitch : {0.0, 20.0, -45.0}) {
      const double p = pitch * M_PI / 180, w = yaw * M_PI / 180;
      const TVector forward{std::cos(p) * std::sin(w), std::cos(p) * std::cos(w), -std::sin(p)};
      const TVector right{std::cos(w), -std::sin(w), 0};
      const TVector up = CrossProduct(right, forward);
      const TPreviewView view = PreviewView(1, 2, 3, pitch, yaw);
      for (const auto& [dir, X, Y, Z] :
           {std::tuple{forward, 0.0, 0.0, 1.0}, std::tuple{right, 1.0, 0.0, 0.0},
            std::tuple{up, 0.0, 1.0, 0.0}}) {
        float vx, vy, vz;
        view.ToView(1 + dir.x, 2 + dir.y, 3 + dir.z, vx, vy, vz);
        EXPECT_NEAR(vx, X, 1e-6) << yaw << " " << pitch;
        EXPECT_NEAR(vy, Y, 1e-6) << yaw << " " << pitch;
        EXPECT_NEAR(vz, Z, 1e-6) << yaw << " " << pitch;
      }
    }
  }
  // A larger Pitch looks further down: a point straight ahead of a level eye appears above.
  float vx, vy, vz;
  PreviewView(0, 0, 0, 10, 0).ToView(0, 1, 0, vx, vy, vz);
  EXPECT_GT(vy, 0.0f);
}

} // namespace
} // namespace mox
