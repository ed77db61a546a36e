// The texture adjustments on synthetic floor squares, against the coordinates they must give,
// with 1 texture pixel per unit.

#include "editor/ops/Texturing.h"

#include "../../level/SectorBuilder.h"
#include "../../level/TextureCoordinates.h"
#include "../LevelCommandTable.h"
#include "editor/undo/Undo.h"
#include "level/geometry/TextureMapping.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace mox {
namespace {

using moxtest::ExpectUVs;
using moxtest::UV;
using moxtest::UVs;

class TexturingTest : public test::TLevelCommandTest {
protected:
  void SetUp() override {
    TLevelCommandTest::SetUp();
    L().PPU = 1.0;
  }
  // A unit floor square at x0 (normal +z) in a sector of its own, straightened at corner 0:
  // (0, 0), (1, 0), (1, −1), (0, −1), mirrored.
  TJKSurface* Floor(double x0) {
    TJKSector* s = moxtest::AddPolySector(
        L(), {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}}, {{0, 1, 2, 3}}, false);
    TJKSurface* f = s->surfaces[0];
    StraightenTexture(f, 0);
    return f;
  }
};

TEST_F(TexturingTest, ScaleKeepsOrientationAndOriginAndRecordsTheScales) {
  TJKSurface* f = Floor(0);
  {
    TUndoScope undo("Scale texture");
    ScaleSurfaceTexture(f, 2.0);
  }
  EXPECT_FLOAT_EQ(f->UScale, 2.0f);
  EXPECT_FLOAT_EQ(f->VScale, 2.0f);
  ExpectUVs(f, {{0, 0}, {2, 0}, {2, -2}, {0, -2}});
  ScaleSurfaceTexture(f, 0.25);
  ExpectUVs(f, {{0, 0}, {0.5f, 0}, {0.5f, -0.5f}, {0, -0.5f}});
  // Undo of the first scaling brings back the coordinates and the scale values.
  ApplyUndo();
  EXPECT_FLOAT_EQ(f->UScale, 1.0f);
  ExpectUVs(f, {{0, 0}, {1, 0}, {1, -1}, {0, -1}});
}

TEST_F(TexturingTest, ShiftMovesEveryCorner) {
  TJKSurface* f = Floor(0);
  ShiftSurfaceTexture(f, 0.5, -0.25);
  ExpectUVs(f, {{0.5f, -0.25f}, {1.5f, -0.25f}, {1.5f, -1.25f}, {0.5f, -1.25f}});
}

TEST_F(TexturingTest, RotateTurnsAboutTheAnchorCorner) {
  struct Case {
    int corner;
    double degrees;
    std::vector<UV> want;
  } cases[] = {
      {0, 90, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      // About corner 2, which keeps its coordinates.
      {2, 90, {{0, -2}, {0, -1}, {1, -1}, {1, -2}}},
      {0, -90, {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    ResetLevel();
    L().PPU = 1.0;
    TJKSurface* f = Floor(0);
    RotateSurfaceTexture(f, c.corner, c.degrees);
    ExpectUVs(f, c.want);
    // The turned texture survives a recalculation.
    const std::vector<UV> turned = UVs(f);
    f->RecalcAll();
    ExpectUVs(f, turned);
  }
}

TEST_F(TexturingTest, StraightenWithRotate90TwiceTurnsBy180) {
  TJKSurface* f = Floor(0);
  StraightenSurfaceTexture(f, 0, false, false, true);
  ExpectUVs(f, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  StraightenSurfaceTexture(f, 0, false, false, true);
  ExpectUVs(f, {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}});
}

TEST_F(TexturingTest, StraightenZeroesTheAnchorAndSquaresToAnEdge) {
  TJKSurface* f = Floor(0);
  ShiftSurfaceTexture(f, 3, 4);
  StraightenSurfaceTexture(f, 0, false, true, false);
  ExpectUVs(f, {{0, 0}, {1, 0}, {1, -1}, {0, -1}});

  // To the edge from corner 1 to 2: u runs along +y, v (mirrored) along −x, corner 1 keeping
  // its coordinates.
  StraightenSurfaceTexture(f, 1, true, false, false);
  ExpectUVs(f, {{1, 1}, {1, 0}, {2, 0}, {2, 1}});
  // The mirror flag follows, so a recalculation keeps the edge's texture.
  const std::vector<UV> straight = UVs(f);
  f->RecalcAll();
  ExpectUVs(f, straight);
  StraightenSurfaceTexture(f, 1, true, true, true);
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(1)->u, 0.0f);
  f->RecalcAll();
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(1)->u, 0.0f);
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(1)->v, 0.0f);
}

TEST_F(TexturingTest, StitchContinuesTheTextureAndTakesTheMaterial) {
  TJKSurface* a = Floor(0);
  TJKSurface* b = Floor(1);
  a->Material = "wall.mat";
  b->Material = "floor.mat";
  ShiftSurfaceTexture(b, 7, 7);
  {
    TUndoScope undo("Stitch surfaces");
    StitchSurfaces(a, b);
  }
  EXPECT_EQ(b->Material, "wall.mat");
  ExpectUVs(b, {{1, 0}, {2, 0}, {2, -1}, {1, -1}});
  // Undo restores the material as well as the texture.
  ApplyUndo();
  EXPECT_EQ(b->Material, "floor.mat");
  ExpectUVs(b, {{7, 7}, {8, 7}, {8, 6}, {7, 6}});
  // A start without a material leaves the target's.
  a->Material.clear();
  StitchSurfaces(a, b);
  EXPECT_EQ(b->Material, "floor.mat");
}

} // namespace
} // namespace mox
