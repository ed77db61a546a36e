#include "level/geometry/TextureMapping.h"

#include "SectorBuilder.h"
#include "TextureCoordinates.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Sector.h"

#include <gtest/gtest.h>

#include <cmath>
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
  // So does one after a corner moved: the texture follows the new position.
  f->GetVertex(2)->x = 2;
  f->RecalcAll();
  ExpectUVs(UVs(f), {{0, 0}, {1, 0}, {2, -1}, {0, -1}});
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

  const TTexFrame fr = SaveTexFrame(f, 1);
  ExpectVec(fr.U, 0, 0, 0);
  ExpectVec(fr.O, 0, 0, 0);
  EXPECT_EQ(fr.u, 0);
  EXPECT_EQ(fr.v, 0);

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
  f->RecalcAll();
  const std::vector<UV> before = UVs(f);
  const TTexFrame fr = SaveTexFrame(f, 2);
  ExpectVec(fr.O, 2, 2, 0);
  EXPECT_EQ(fr.u, before[2].first);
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
