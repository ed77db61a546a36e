#include "level/geometry/TextureMapping.h"

#include "SectorBuilder.h"
#include "TextureCoordinates.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Sector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace mox;

namespace {

using moxtest::ExpectUVs;
using moxtest::UV;
using moxtest::UVs;

void SetUV(TJKSurface* s, int i, float u, float v) {
  s->TXVertices->GetItem(i)->u = u;
  s->TXVertices->GetItem(i)->v = v;
}

void ExpectVec(const TVector& a, double x, double y, double z) {
  EXPECT_NEAR(a.x, x, 1e-9);
  EXPECT_NEAR(a.y, y, 1e-9);
  EXPECT_NEAR(a.z, z, 1e-9);
}

bool Mirrored(const TJKSurface* s) {
  return (s->SurfFlags & kSurfTexMirrored) != 0;
}

// Records the undo calls with the surface coordinates of the recorded sector at that moment.
class RecordingUndo : public IUndoRecorder {
public:
  void StartUndo(const std::string&) override {}
  void SaveUndoForSector(TJKSector* sector, int kind, int what) override {
    calls.push_back({sector, kind, what});
    if (watch) seen = UVs(watch);
  }
  void SaveUndoForThing(TThing*, int) override {}
  void SaveUndoForLight(TMoxLight*, int) override {}
  void ClearUndoBuffer() override {}

  struct Call {
    TJKSector* sector;
    int kind;
    int what;
  };
  std::vector<Call> calls;
  const TJKSurface* watch = nullptr;
  std::vector<UV> seen;
};

class TextureMapping : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLevel();
    Level->PPU = 1.0;
  }
  void TearDown() override {
    ResetLevelHooks();
    ResetLevel();
  }

  // A floor square of the given size at z = 0 (normal +z) in a sector of its own.
  TJKSurface* Floor(double x0, double y0, double size) {
    TJKSector* s = moxtest::AddPolySector(
        *Level, {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}},
        {{0, 1, 2, 3}}, false);
    return s->surfaces[0];
  }
};

TEST_F(TextureMapping, StraightenSquaresToTheEdgeAndSetsTheMirrorFlag) {
  TJKSurface* f = Floor(0, 0, 1);
  ExpectVec(f->normal, 0, 0, 1);
  StraightenTexture(f, 0);
  ExpectUVs(UVs(f), {{0, 0}, {1, 0}, {1, -1}, {0, -1}});
  EXPECT_TRUE(IsTextureMirrored(f));
  EXPECT_TRUE(Mirrored(f));

  // A recalculation after the straighten keeps the texture exactly as it is.
  const std::vector<UV> straight = UVs(f);
  f->RecalcAll();
  EXPECT_EQ(UVs(f), straight);
  // After a corner moved the square's corners settle no mapping (any of the four could have
  // moved), so they keep their coordinates; the moves of the editing operations know which
  // corner moved and keep the texture in place.
  f->GetVertex(2)->x = 2;
  f->RecalcAll();
  EXPECT_EQ(UVs(f), straight);
}

TEST_F(TextureMapping, StraighteningTwiceGivesWhatOnceGives) {
  TJKSurface* f = Floor(0, 0, 1);
  StraightenTexture(f, 0);
  const std::vector<UV> once = UVs(f);
  StraightenTexture(f, 0);
  EXPECT_EQ(UVs(f), once);
  EXPECT_TRUE(Mirrored(f));
  // A mirror flag left from elsewhere does not flip the result either.
  f->SurfFlags |= kSurfTexMirrored;
  StraightenTexture(f, 0);
  EXPECT_EQ(UVs(f), once);
  f->SurfFlags &= ~kSurfTexMirrored;
  StraightenTexture(f, 0);
  EXPECT_EQ(UVs(f), once);
}

TEST_F(TextureMapping, EveryFaceOfANewCubeIsStraightenedTheSameWay) {
  // Each face runs counter-clockwise about its inward normal with corner 0 at (0, 0): the edge
  // from corner 0 to corner 1 is +u, the next one runs along -v, and every face is mirrored.
  TJKSector s(nullptr);
  CreateCubeSector(&s, TVector{0, 0, 1}, TVector{1, 0, 0}, 0, 0, 0);
  ASSERT_EQ(s.surfaces.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TJKSurface* face = s.surfaces[i];
    ExpectUVs(UVs(face), {{0, 0}, {1, 0}, {1, -1}, {0, -1}});
    EXPECT_TRUE(Mirrored(face));
    EXPECT_TRUE(IsTextureMirrored(face));
  }
}

TEST_F(TextureMapping, StraightenKeepsTheAnchorAndUsesScalesAndPPU) {
  Level->PPU = 2.0;
  TJKSurface* f = Floor(0, 0, 1);
  f->UScale = 0.5f;
  f->VScale = 4.0f;
  SetUV(f, 1, 10, 20);
  StraightenTexture(f, 1); // edge from (1,0) to (1,1): U = +y, V = U x n = +x
  ExpectUVs(UVs(f), {{10, 12}, {10, 20}, {11, 20}, {11, 12}});
  EXPECT_TRUE(Mirrored(f));
  const std::vector<UV> straight = UVs(f);
  f->RecalcAll();
  EXPECT_EQ(UVs(f), straight);
}

TEST_F(TextureMapping, NewRecalcAllStraightensAtCornerZero) {
  TJKSurface* f = Floor(0, 0, 1);
  SetUV(f, 0, 3, 4);
  f->SurfFlags = 0;
  f->NewRecalcAll();
  ExpectUVs(UVs(f), {{3, 4}, {4, 4}, {4, 3}, {3, 3}});
  EXPECT_EQ(f->SurfFlags, kSurfTexMirrored | 1); // floor and mirrored
}

TEST_F(TextureMapping, CoordinatesAreRoundedToThreeDecimals) {
  TJKSurface* f = Floor(0, 0, 1);
  f->GetVertex(1)->x = 1.0 / 3.0;
  f->GetVertex(2)->x = 1.0 / 3.0;
  SetUV(f, 0, 5, 0);
  StraightenTexture(f, 0);
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(1)->u, 5.333f);
  EXPECT_FLOAT_EQ(f->TXVertices->GetItem(0)->u, 5.0f);
}

TEST_F(TextureMapping, AxesRecoveredFromCoordinatesInBothOrientations) {
  TJKSurface* f = Floor(0, 0, 2);
  const double c = std::cos(0.3), s = std::sin(0.3);
  const TVector U{c, s, 0};
  const TVector V = CrossProduct(f->normal, U);
  for (bool mirrored : {false, true}) {
    f->SurfFlags = mirrored ? kSurfTexMirrored : 0;
    CalcUVs(f, U, V, TVector{0.5, 0.5, 0}, 7, -3);
    for (int i = 0; i < 4; ++i) {
      TVector u, v;
      CalcTexAxesAt(f, i, u, v);
      // The coordinates are rounded to 3 decimals, so the axes come back within that.
      EXPECT_NEAR(u.x, U.x, 1e-3) << i;
      EXPECT_NEAR(u.y, U.y, 1e-3) << i;
      EXPECT_NEAR(v.x, V.x, 1e-3) << i;
      EXPECT_NEAR(v.y, V.y, 1e-3) << i;
    }
    EXPECT_EQ(IsTextureMirrored(f), mirrored);
  }
}

TEST_F(TextureMapping, TripleSkipsCoincidentAndCollinearCorners) {
  TJKSector* sec = moxtest::AddPolySector(
      *Level, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}},
      {{0, 1, 2, 3, 4, 5}}, false);
  TJKSurface* f = sec->surfaces[0];
  int j = -1, k = -1;
  ASSERT_TRUE(GetVertexTriple(f, 0, j, k));
  EXPECT_EQ(j, 3);
  EXPECT_EQ(k, 5);
  // From corner 5 the search wraps round.
  ASSERT_TRUE(GetVertexTriple(f, 5, j, k));
  EXPECT_EQ(j, 0);
  EXPECT_EQ(k, 3);
}

TEST_F(TextureMapping, DegenerateSurfacesGiveZeroAxes) {
  // Two corners: no triple, zero axes, every corner gets the anchor's coordinates.
  TJKSector* sec = moxtest::AddPolySector(*Level, {{0, 0, 0}, {1, 0, 0}}, {}, false);
  auto owned = sec->NewSurface();
  TJKSurface* f = sec->surfaces.Add(std::move(owned));
  f->AddVertex(sec->vertices[0]);
  f->AddVertex(sec->vertices[1]);
  SetUV(f, 0, 2, 3);
  SetUV(f, 1, 9, 9);
  int j, k;
  EXPECT_FALSE(GetVertexTriple(f, 0, j, k));
  TVector U{1, 1, 1}, V{1, 1, 1};
  CalcTexAxesAt(f, 0, U, V);
  ExpectVec(U, 0, 0, 0);
  ExpectVec(V, 0, 0, 0);
  CalcUVsAt(f, 0, U, V);
  ExpectUVs(UVs(f), {{2, 3}, {2, 3}});
  EXPECT_FALSE(IsTextureMirrored(f));

  // Its frame keeps what the two corners say along their line: a corner put between them takes
  // the coordinates half way.
  SetUV(f, 1, 9, 9);
  const TTexFrame fr = SaveTexFrame(f, 1);
  ASSERT_TRUE(fr.Mapped);
  ExpectVec(fr.Map.O, 1, 0, 0);
  EXPECT_NEAR(fr.Map.u0, 9, 1e-9);
  EXPECT_NEAR(fr.Map.Gu.x, 7, 1e-5);
  EXPECT_NEAR(fr.Map.Gv.x, 6, 1e-5);
  EXPECT_NEAR(VectorLength(fr.Map.Gu) + VectorLength(fr.Map.Gv), 13, 1e-5);
  f->InsertVertex(1, sec->AddVertex(0.5, 0, 0));
  RestoreTexFrame(f, fr);
  ExpectUVs(UVs(f), {{2, 3}, {5.5f, 6}, {9, 9}});
  // A corner the surface does not have gives an empty frame, which restores nothing.
  EXPECT_FALSE(SaveTexFrame(f, 3).Mapped);
  RestoreTexFrame(f, SaveTexFrame(f, 3));
  ExpectUVs(UVs(f), {{2, 3}, {5.5f, 6}, {9, 9}});

  // A collinear loop has corners apart but no triangle.
  TJKSector* line =
      moxtest::AddPolySector(*Level, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}}, false);
  EXPECT_FALSE(GetVertexTriple(line->surfaces[0], 0, j, k));
}

TEST_F(TextureMapping, TextureFrameSurvivesACut) {
  TJKSurface* f = Floor(0, 0, 2);
  SetUV(f, 0, 1, 1);
  StraightenTexture(f, 0);
  f->UScale = 2;
  StraightenTexture(f, 0);
  const std::vector<UV> before = UVs(f);
  const TTexFrame fr = SaveTexFrame(f, 2);
  ExpectVec(fr.Map.O, 2, 2, 0);
  EXPECT_NEAR(fr.Map.u0, before[2].first, 1e-6);
  // Cut the square: the new corner at (1, 0) goes between corners 0 and 1.
  TJKVertex* mid = f->sector->AddVertex(1, 0, 0);
  f->InsertVertex(1, mid);
  RestoreTexFrame(f, fr);
  const std::vector<UV> after = UVs(f);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[1]);
  EXPECT_EQ(after[3], before[2]);
  EXPECT_EQ(after[4], before[3]);
  EXPECT_FLOAT_EQ(after[1].first, (before[0].first + before[1].first) / 2);
}

// Surfaces of the game's shapes at the game's PPU, each corner's position and coordinates.
struct TShape {
  const char* name;
  std::vector<TVector> corners;
};
const std::vector<TShape>& GameShapes() {
  const auto ring = [](int n, double r, double tilt) {
    std::vector<TVector> p;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979 * k / n;
      p.push_back({1.5 + r * std::cos(a), -2 + r * std::sin(a), 0.25 + tilt * std::cos(a)});
    }
    return p;
  };
  static const std::vector<TShape> shapes = {
      {"wall", {{0, 0, 0}, {2, 0, 0}, {2, 0, 1.5}, {0, 0, 1.5}}},
      {"sloped pentagon", ring(5, 1.25, 0.4)},
      {"octagon floor", ring(8, 0.8, 0)},
      {"sliver", {{0, 0, 0}, {3, 0.05, 0}, {3, 0.1, 0.02}, {0, 0.05, 0.02}}},
      {"14-corner ceiling", ring(14, 2.5, 0)},
  };
  return shapes;
}

class GameTextures : public TextureMapping {
protected:
  void SetUp() override {
    TextureMapping::SetUp();
    Level->PPU = 320.0;
  }
  TJKSurface* Make(const TShape& shape) {
    std::vector<int> face;
    for (size_t i = 0; i < shape.corners.size(); ++i)
      face.push_back(static_cast<int>(i));
    TJKSurface* f = moxtest::AddPolySector(*Level, shape.corners, {face}, false)->surfaces[0];
    f->ReCalc();
    return f;
  }
};

TEST_F(GameTextures, ARecalculationOfUnmovedCornersGivesBackEveryCoordinate) {
  for (const TShape& shape : GameShapes())
    for (const moxtest::TGameMapping& m : moxtest::GameMappings()) {
      SCOPED_TRACE(std::string(shape.name) + ", " + m.name);
      TJKSurface* f = Make(shape);
      moxtest::MapCorners(f, m.gu, m.u0, m.gv, m.v0);
      UpdateMirrorFlag(f);
      const std::vector<UV> read = UVs(f);
      f->RecalcAll();
      EXPECT_EQ(UVs(f), read);
      // A surface moved whole keeps them too: its corners still agree on one mapping.
      for (int i = 0; i < f->VertexCount(); ++i) {
        TJKVertex* v = f->GetVertex(i);
        const double x = v->x, y = v->y;
        v->x = 4 + 0.6 * x - 0.8 * y;
        v->y = -1 + 0.8 * x + 0.6 * y;
        v->z += 2;
      }
      f->RecalcAll();
      EXPECT_EQ(UVs(f), read);
    }
}

TEST_F(GameTextures, AMovedCornerTakesTheOtherCornersMapping) {
  for (const TShape& shape : GameShapes()) {
    if (shape.corners.size() < 5) continue;
    for (const moxtest::TGameMapping& m : moxtest::GameMappings()) {
      SCOPED_TRACE(std::string(shape.name) + ", " + m.name);
      TJKSurface* f = Make(shape);
      moxtest::MapCorners(f, m.gu, m.u0, m.gv, m.v0);
      const std::vector<UV> read = UVs(f);
      // Corner 2 slides within the surface's plane, towards corner 0.
      TJKVertex* moved = f->GetVertex(2);
      const TVector p0 = f->GetVertex(0)->AsVector(), p2 = moved->AsVector();
      const TVector to{p2.x + 0.3 * (p0.x - p2.x), p2.y + 0.3 * (p0.y - p2.y),
                       p2.z + 0.3 * (p0.z - p2.z)};
      moved->x = to.x;
      moved->y = to.y;
      moved->z = to.z;
      f->RecalcAll();
      const std::vector<UV> got = UVs(f);
      for (int i = 0; i < f->VertexCount(); ++i) {
        if (i == 2) continue;
        EXPECT_EQ(got[static_cast<size_t>(i)], read[static_cast<size_t>(i)]) << i;
      }
      // Within the 2-decimal rounding of the corners it was fitted to.
      EXPECT_NEAR(got[2].first, m.u0 + DotProduct(m.gu, to), 0.02);
      EXPECT_NEAR(got[2].second, m.v0 + DotProduct(m.gv, to), 0.02);
    }
  }
}

TEST_F(GameTextures, CornersThatSettleNoMappingKeepTheirCoordinates) {
  // A quadrilateral of which one corner moved: any of the four could be the one.
  TJKSurface* wall = Make(GameShapes()[0]);
  const moxtest::TGameMapping& skewed = moxtest::GameMappings()[0];
  moxtest::MapCorners(wall, skewed.gu, skewed.u0, skewed.gv, skewed.v0);
  wall->GetVertex(2)->x = 2.5;
  const std::vector<UV> read = UVs(wall);
  wall->RecalcAll();
  EXPECT_EQ(UVs(wall), read);
  // Nor do coordinates that follow no mapping at all, or one that is not finite.
  TJKSurface* ring = Make(GameShapes()[2]);
  for (int i = 0; i < ring->VertexCount(); ++i)
    SetUV(ring, i, static_cast<float>(i * i * 7 % 11), static_cast<float>(i * 3 % 5));
  const std::vector<UV> odd = UVs(ring);
  ring->RecalcAll();
  EXPECT_EQ(UVs(ring), odd);
  SetUV(ring, 3, std::numeric_limits<float>::quiet_NaN(), 0);
  ring->GetVertex(5)->x += 0.25;
  ring->RecalcAll();
  const std::vector<UV> after = UVs(ring);
  for (size_t i = 0; i < odd.size(); ++i) {
    if (i == 3) continue;
    EXPECT_EQ(after[i], odd[i]) << i;
  }
  EXPECT_TRUE(std::isnan(after[3].first));
}

TEST_F(GameTextures, AFrameKeepsEveryCornerAndMapsANewOne) {
  for (const moxtest::TGameMapping& m : moxtest::GameMappings()) {
    SCOPED_TRACE(m.name);
    TJKSurface* f = Make(GameShapes()[1]);
    moxtest::MapCorners(f, m.gu, m.u0, m.gv, m.v0);
    const std::vector<UV> read = UVs(f);
    const TTexFrame frame = SaveTexFrame(f, 0);
    // A point cut into the edge from corner 1 to corner 2.
    const TVector a = f->GetVertex(1)->AsVector(), b = f->GetVertex(2)->AsVector();
    const TVector mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    f->InsertVertex(2, f->sector->AddVertex(mid.x, mid.y, mid.z));
    RestoreTexFrame(f, frame);
    const std::vector<UV> got = UVs(f);
    ASSERT_EQ(got.size(), read.size() + 1);
    for (size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(got[i < 2 ? i : i + 1], read[i]) << i;
    EXPECT_NEAR(got[2].first, m.u0 + DotProduct(m.gu, mid), 0.02);
    EXPECT_NEAR(got[2].second, m.v0 + DotProduct(m.gv, mid), 0.02);
  }
}

TEST_F(GameTextures, TheCoordinatesFollowAChangeOfScaleOrMirrorFlag) {
  struct Case {
    const char* name;
    float uScale, vScale;
    bool mirror;
    double ru, rv; // the factors of the coordinates' differences from corner 0's
  } cases[] = {
      {"u scale doubled", 2, 1, false, 2, 1}, {"v scale halved", 1, 0.5f, false, 1, 0.5},
      {"mirrored", 1, 1, true, 1, -1},        {"both and mirrored", 3, 0.25f, true, 3, -0.25},
      {"nothing", 1, 1, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJKSurface* f = Make(GameShapes()[1]);
    const moxtest::TGameMapping& skewed = moxtest::GameMappings()[0];
    moxtest::MapCorners(f, skewed.gu, skewed.u0, skewed.gv, skewed.v0);
    f->SurfFlags = 4;
    const std::vector<UV> read = UVs(f);
    f->UScale = c.uScale;
    f->VScale = c.vScale;
    if (c.mirror) f->SurfFlags |= kSurfTexMirrored;
    FollowTextureValues(f, 1, 1, false);
    const std::vector<UV> got = UVs(f);
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_NEAR(got[i].first, read[0].first + c.ru * (read[i].first - read[0].first), 1e-3);
      EXPECT_NEAR(got[i].second, read[0].second + c.rv * (read[i].second - read[0].second), 1e-3);
    }
  }
  // From a scale of 0 there is no ratio: the texture is squared with the new scales.
  TJKSurface* f = Make(GameShapes()[1]);
  TJKSurface* g = Make(GameShapes()[1]);
  for (TJKSurface* s : {f, g})
    SetUV(s, 0, 5, 6);
  f->UScale = 2;
  FollowTextureValues(f, 0, 1, false);
  g->UScale = 2;
  SquareTexture(g);
  EXPECT_EQ(UVs(f), UVs(g));
  EXPECT_NE(UVs(f)[1], UVs(f)[0]);
}

TEST_F(TextureMapping, FindVertexAtAndSharedVertex) {
  TJKSurface* a = Floor(0, 0, 1);
  TJKSurface* b = Floor(1, 0, 1);
  EXPECT_EQ(FindVertexAt(TVector{1.00005, 0, 0}, a), 1);
  EXPECT_EQ(FindVertexAt(TVector{1.0002, 0, 0}, a), -1);
  int ia = -1, ib = -1;
  ASSERT_TRUE(FindSharedVertex(a, b, ia, ib));
  EXPECT_EQ(ia, 1);
  EXPECT_EQ(ib, 0);
  TJKSurface* far = Floor(5, 5, 1);
  EXPECT_FALSE(FindSharedVertex(a, far, ia, ib));
}

TEST_F(TextureMapping, StitchOntoCoplanarNeighbourContinuesTheTexture) {
  RecordingUndo undo;
  LevelHooks().Undo = &undo;
  TJKSurface* a = Floor(0, 0, 1);
  TJKSurface* b = Floor(1, 0, 1);
  SetUV(a, 0, 0.25f, 0.5f);
  a->UScale = 2;
  StraightenTexture(a, 0);
  SetUV(b, 0, 40, 50);
  b->SurfFlags = 0x10;
  undo.watch = b;
  const std::vector<UV> bBefore = UVs(b);

  StitchTexture(a, b);

  ASSERT_EQ(undo.calls.size(), 1u);
  EXPECT_EQ(undo.calls[0].sector, b->sector);
  EXPECT_EQ(undo.calls[0].kind, 2);
  EXPECT_EQ(undo.calls[0].what, 12);
  EXPECT_EQ(undo.seen, bBefore); // recorded before b changed

  // The shared corners carry the same coordinates on both sides, and b continues a's mapping.
  const std::vector<UV> ua = UVs(a), ub = UVs(b);
  EXPECT_EQ(ub[0], ua[1]);
  EXPECT_EQ(ub[3], ua[2]);
  EXPECT_EQ(ub[1], (UV{4.25f, 0.5f}));
  EXPECT_EQ(ub[2], (UV{4.25f, -0.5f}));
  EXPECT_EQ(b->UScale, 2.0f);
  EXPECT_EQ(b->SurfFlags, 0x10 | kSurfTexMirrored); // only the mirror flag is taken
}

TEST_F(TextureMapping, StitchFoldsTheAxesOverAnEdge) {
  // The floor and the wall at y = 1 of a box share the edge from (0,1,0) to (1,1,0).
  TJKSector* box = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  TJKSurface* floor = box->surfaces[0];
  TJKSurface* wall = box->surfaces[3];
  SetUV(floor, 0, 3, 7);
  StraightenTexture(floor, 0);
  StitchTexture(floor, wall);
  // Every corner of the wall on the shared edge has the floor's coordinates there.
  int shared = 0;
  for (int i = 0; i < wall->VertexCount(); ++i) {
    const int k = FindVertexAt(wall->GetVertex(i)->AsVector(), floor);
    if (k < 0) continue;
    ++shared;
    EXPECT_FLOAT_EQ(wall->TXVertices->GetItem(i)->u, floor->TXVertices->GetItem(k)->u) << i;
    EXPECT_FLOAT_EQ(wall->TXVertices->GetItem(i)->v, floor->TXVertices->GetItem(k)->v) << i;
  }
  EXPECT_EQ(shared, 2);
  // Up the wall the texture goes on in the floor's v direction, one unit per unit.
  for (int i = 0; i < wall->VertexCount(); ++i) {
    const TJKVertex* p = wall->GetVertex(i);
    EXPECT_FLOAT_EQ(wall->TXVertices->GetItem(i)->u, 3.0f + static_cast<float>(p->x)) << i;
    EXPECT_FLOAT_EQ(wall->TXVertices->GetItem(i)->v, 7.0f - 1.0f - static_cast<float>(p->z)) << i;
  }
}

TEST_F(TextureMapping, StitchWithoutSharedCornerAnchorsAtCornerZero) {
  TJKSurface* a = Floor(0, 0, 1);
  TJKSurface* b = Floor(5, 5, 1);
  StraightenTexture(a, 0);
  SetUV(b, 0, 11, 12);
  StitchTexture(a, b);
  ExpectUVs(UVs(b), {{11, 12}, {12, 12}, {12, 11}, {11, 11}});
}

} // namespace
