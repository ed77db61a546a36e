// The mirror tests, the adjoin searches and the merge rules: corner filtering and tolerance,
// candidates that are adjoined already, one-sided adjoins, the 24-corner limit and the edge
// refusals.

#include "editor/ops/AdjoinMerge.h"

#include "../../level/TextureCoordinates.h"
#include "LevelCommandTable.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/TextureMapping.h"

#include <cmath>

namespace mox::test {
namespace {

class AdjoinMergeTest : public TLevelCommandTest {
protected:
  // A surface of sector s with corners at these points: s's vertices there (within 1e-4) when
  // shared, else new ones.
  TJKSurface* Poly(TJKSector* s, const std::vector<TVector>& pts, bool shared = true) {
    TJKSurface* f = s->surfaces.Add(s->NewSurface());
    for (const TVector& p : pts) {
      TJKVertex* v = shared ? s->AddVertex(p.x, p.y, p.z) : s->NewVertex();
      v->x = p.x;
      v->y = p.y;
      v->z = p.z;
      f->AddVertex(v);
    }
    f->ReCalc();
    s->Renumber();
    return f;
  }
  TJKSector* NewSector() {
    TJKSector* s = L().sectors.Add(L().NewSector());
    L().RenumSecs();
    return s;
  }
  const std::string& LastBox() { return RecordedMessages().boxes.back(); }
};

TEST_F(AdjoinMergeTest, MirrorTestsFilterStraightEdgeCornersAndUseTheTolerance) {
  TJKSector* s = NewSector();
  TJKSector* t = NewSector();
  const TJKSurface* quad = Poly(s, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  struct Case {
    const char* what;
    std::vector<TVector> mirror;
    bool match, exact;
  } cases[] = {
      {"mirror", {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, true, true},
      {"mirror from another corner", {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, true, true},
      {"extra corner mid-edge",
       {{0, 1, 0}, {1, 1, 0}, {1, 0.5, 0}, {1, 0, 0}, {0, 0, 0}},
       true,
       false},
      {"off by 0.00005", {{0, 1, 0}, {1, 1, 0.00005}, {1, 0, 0}, {0, 0, 0}}, true, true},
      {"off by 0.0002", {{0, 1, 0}, {1, 1, 0.0002}, {1, 0, 0}, {0, 0, 0}}, false, false},
      {"same direction", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, false},
      {"triangle", {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, false, false},
  };
  for (const Case& c : cases) {
    const TJKSurface* m = Poly(t, c.mirror, false);
    EXPECT_EQ(SurfacesMatch(quad, m), c.match) << c.what;
    EXPECT_EQ(SurfacesMatch(m, quad), c.match) << c.what;
    EXPECT_EQ(SurfacesMatchExact(quad, m), c.exact) << c.what;
  }
  EXPECT_FALSE(SurfacesMatch(quad, nullptr));
}

TEST_F(AdjoinMergeTest, AdjoinSkipsCandidatesThatAreAdjoinedAlready) {
  BuildTwoRooms(L()); // room 0's x = 1 wall and room 1's x = 1 wall are a pair
  TJKSector* twin = AddCubeSector(L(), 0, 0, 0);
  TJKSurface* free = twin->surfaces[5];
  const std::string before = DumpLevel(L());
  StartUndo("Adjoin");
  EXPECT_FALSE(AdjoinSurface(free));
  EXPECT_FALSE(AdjoinSurfaceFrom(free, 0));
  EXPECT_EQ(DumpLevel(L()), before);
  EXPECT_EQ(CurUndoRec->scvchanges.Count(), 0);
  // Once the pair is taken apart, room 1's wall is free to take.
  UnadjoinSurface(L().sectors[0]->surfaces[5]);
  EXPECT_TRUE(AdjoinSurface(free));
  EXPECT_EQ(free->Adjoin, L().sectors[1]->surfaces[4]);
}

TEST_F(AdjoinMergeTest, UnadjoiningAOneSidedAdjoinClearsOnlyThisSide) {
  BuildTwoRooms(L());
  TJKSurface* s = L().sectors[0]->surfaces[5];
  TJKSurface* t = L().sectors[1]->surfaces[4];
  t->Adjoin = nullptr;
  s->Material = "";
  t->Material = "brick.mat";
  EXPECT_TRUE(UnadjoinSurface(s));
  EXPECT_EQ(RecordedMessages().lines.back(), "Warning: Incorrect reverse adjoin SC 0 SF 5");
  EXPECT_EQ(s->Adjoin, nullptr);
  EXPECT_EQ(s->Material, "dflt.mat");
  EXPECT_EQ(s->SurfFlags, 4);
  EXPECT_EQ(s->FaceFlags, 4);
  EXPECT_EQ(s->Geo, 4);
  EXPECT_EQ(t->Geo, 0); // the other side is left alone
  EXPECT_FALSE(UnadjoinSurface(s));
}

TEST_F(AdjoinMergeTest, SectorsJoinedByTwoPairsAdjoinAndUnadjoinBoth) {
  BuildSplitFloorOverSplitCeiling(L());
  TJKSector* top = L().sectors[0];
  TJKSector* below = L().sectors[1];
  EXPECT_TRUE(UnadjoinSectors(top, below));
  EXPECT_EQ(top->surfaces[0]->Adjoin, nullptr);
  EXPECT_EQ(top->surfaces[1]->Adjoin, nullptr);
  EXPECT_FALSE(UnadjoinSectors(top, below));
  EXPECT_TRUE(AdjoinSectors(below, top));
  EXPECT_EQ(top->surfaces[0]->Adjoin, below->surfaces[0]);
  EXPECT_EQ(top->surfaces[1]->Adjoin, below->surfaces[1]);
  EXPECT_EQ(top->surfaces[1]->AdjoinFlags, 7);
  EXPECT_FALSE(AdjoinSectors(below, top));
}

// The adjoin defaults set the game's flags only: the editor's texture-mirror bit stays, so a
// recalculation of a portal's texture (after any move) keeps its coordinates instead of
// flipping them.
TEST_F(AdjoinMergeTest, AdjoinAndUnadjoinKeepTheTextureMirrorFlag) {
  L().PPU = 320;
  TJKSector* a = AddCubeSector(L(), 0, 0, 0);
  TJKSector* b = AddCubeSector(L(), 0, 0, 1);
  TJKSurface* wa = a->surfaces[1]; // the ceiling at z = 1
  TJKSurface* wb = b->surfaces[0]; // the floor at z = 1
  wa->NewRecalcAll();
  wb->NewRecalcAll();
  // One side's texture turned over: its v runs the other way.
  for (int i = 0; i < wa->VertexCount(); ++i)
    wa->TXVertices->GetItem(i)->v = -wa->TXVertices->GetItem(i)->v;
  UpdateMirrorFlag(wa);
  ASSERT_NE(IsTextureMirrored(wa), IsTextureMirrored(wb));
  const auto uvs = [](const TJKSurface* s) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < s->VertexCount(); ++i)
      out.emplace_back(s->TXVertices->GetItem(i)->u, s->TXVertices->GetItem(i)->v);
    return out;
  };
  const auto before = std::make_pair(uvs(wa), uvs(wb));
  for (const char* step : {"adjoined", "unadjoined"}) {
    SCOPED_TRACE(step);
    if (step[0] == 'a') {
      ASSERT_TRUE(AdjoinSectors(a, b));
      EXPECT_EQ(wa->SurfFlags & ~kSurfTexMirrored, 0);
    } else {
      ASSERT_TRUE(UnadjoinSectors(a, b));
      EXPECT_EQ(wa->SurfFlags & ~kSurfTexMirrored, 4);
      EXPECT_EQ(wb->SurfFlags & ~kSurfTexMirrored, 4);
    }
    for (TJKSurface* w : {wa, wb}) {
      EXPECT_EQ((w->SurfFlags & kSurfTexMirrored) != 0, IsTextureMirrored(w));
      w->RecalcAll();
    }
    EXPECT_EQ(std::make_pair(uvs(wa), uvs(wb)), before);
  }
}

// Two floor halves of one skewed texture of the game's kind merge into one floor that keeps it:
// the corners the first half had keep their coordinates, the others have the texture's there.
TEST_F(AdjoinMergeTest, MergedFloorKeepsItsTexture) {
  BuildSplitFloorBox(L());
  TJKSector* s = L().sectors[0];
  const moxtest::TGameMapping& skewed = moxtest::GameMappings()[0];
  for (int i : {0, 1})
    moxtest::MapCorners(s->surfaces[i], skewed.gu, skewed.u0, skewed.gv, skewed.v0);
  std::vector<std::pair<TVector, moxtest::UV>> first;
  for (int k = 0; k < 4; ++k)
    first.push_back({s->surfaces[0]->GetVertex(k)->AsVector(), moxtest::UVs(s->surfaces[0])[k]});
  TJKSurface* merged = MergeSurfaces(s->surfaces[0], s->surfaces[1]);
  ASSERT_NE(merged, nullptr);
  int kept = 0;
  for (int k = 0; k < merged->VertexCount(); ++k) {
    const TVector p = merged->GetVertex(k)->AsVector();
    const moxtest::UV got = moxtest::UVs(merged)[static_cast<size_t>(k)];
    const auto was = std::find_if(first.begin(), first.end(),
                                  [&](const auto& c) { return IsCloseVector(c.first, p); });
    if (was != first.end()) {
      EXPECT_EQ(got, was->second) << k;
      ++kept;
    } else {
      EXPECT_NEAR(got.first, skewed.u0 + DotProduct(skewed.gu, p), 0.02) << k;
      EXPECT_NEAR(got.second, skewed.v0 + DotProduct(skewed.gv, p), 0.02) << k;
    }
  }
  EXPECT_GE(kept, 2);
}

// A polygon of n corners on the unit circle in z = 0 and a triangle on its edge from the last
// corner to the first; merged, the result has n + 1 corners.
TEST_F(AdjoinMergeTest, MergeStopsAtTwentyFourCorners) {
  for (int n : {23, 24}) {
    ResetLevel();
    TJKSector* s = NewSector();
    std::vector<TVector> pts;
    for (int i = 0; i < n; ++i) {
      const double a = i * 3.0 / n; // an arc of under 180 degrees
      pts.push_back({std::cos(a), std::sin(a), 0});
    }
    TJKSurface* big = Poly(s, pts);
    const TVector first = pts.front(), last = pts.back();
    TJKSurface* tri = Poly(s, {first, last, {0, -0.5, 0}});
    int ia = 0, ib = 0;
    ASSERT_TRUE(FindCommonEdge(big, tri, ia, ib));
    EXPECT_EQ(ia, n - 1);
    EXPECT_EQ(ib, 0);
    TJKSurface* merged = MergeSurfacesAt(big, tri, ia, ib);
    if (n == 23) {
      ASSERT_EQ(merged, big);
      EXPECT_EQ(big->VertexCount(), 24);
      EXPECT_EQ(s->surfaces.Count(), 1);
    } else {
      EXPECT_EQ(merged, nullptr);
      EXPECT_EQ(LastBox(), "Can't merge surfaces - resulting surface is >24 vertices");
      EXPECT_EQ(s->surfaces.Count(), 2);
      EXPECT_EQ(big->VertexCount(), 24);
    }
  }
}

// Draws the whole level whenever an Error box is up, as the map repainting behind a modal box
// does; under AddressSanitizer a freed vertex still in a surface would be caught.
class TPaintingMessageBox : public IMessageBox {
public:
  int Show(const std::string&, const std::string&, int) override {
    ++shows;
    for (const TJKSector* s : Level->sectors)
      for (const TJKSurface* f : s->surfaces)
        for (int i = 0; i < f->VertexCount(); ++i)
          sum += f->GetVertex(i)->x;
    return IDOK;
  }
  int shows = 0;
  double sum = 0;
};

TEST_F(AdjoinMergeTest, ARefusedPartnerMergeNeverShowsFreedVertices) {
  // a and b share two edges, so merging them leaves b's middle corner (1, 1) as a spike to drop;
  // their partners carry 22 straight-edge corners too many to merge.
  const TVector p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0}, p3{0, 1, 0}, q{2, 2, 0};
  TJKSector* s = NewSector();
  TJKSurface* a = Poly(s, {p0, p1, p2, p3});
  TJKSurface* b = Poly(s, {p3, p2, p1, q});
  TJKSector* t = NewSector();
  std::vector<TVector> mirror = {p3, p2, p1, p0};
  for (int k = 1; k <= 22; ++k)
    mirror.push_back({0, k / 23.0, 0});
  TJKSurface* a2 = Poly(t, mirror);
  TJKSurface* b2 = Poly(t, {q, p1, p2, p3});
  LinkAdjoin(a, a2);
  LinkAdjoin(b, b2);
  TPaintingMessageBox painter;
  SetMessageBox(&painter);
  EXPECT_EQ(MergeSurfaces(a, b), a);
  SetMessageBox(nullptr);
  EXPECT_EQ(painter.shows, 1);
  EXPECT_EQ(RecordedMessages().lines.back(),
            "Error: Can't merge surfaces - resulting surface is >24 vertices");
  EXPECT_EQ(a->VertexCount(), 4);
  EXPECT_EQ(s->surfaces.Count(), 1);
  EXPECT_EQ(s->vertices.Count(), 4);
  // The partners stay apart, and nothing points at a surface it does not match.
  EXPECT_EQ(a->Adjoin, nullptr);
  EXPECT_EQ(a2->Adjoin, nullptr);
  EXPECT_EQ(b2->Adjoin, nullptr);
  EXPECT_EQ(a2->Geo, 4);
  EXPECT_EQ(LevelStructureProblems(L()), std::vector<std::string>{});
}

TEST_F(AdjoinMergeTest, MergeRefusals) {
  BuildSplitFloorBox(L());
  TJKSector* s = L().sectors[0];
  TJKSurface* a = s->surfaces[0];
  TJKSurface* b = s->surfaces[1];
  // One adjoined, the other not.
  TJKSector* other = AddCubeSector(L(), 5, 5, 5);
  a->Adjoin = other->surfaces[0];
  other->surfaces[0]->Adjoin = a;
  const std::string before = DumpLevel(L());
  EXPECT_EQ(MergeSurfaces(a, b), nullptr);
  EXPECT_EQ(LastBox(), "Can't merge - one surface is adjoined, the other isn't");
  EXPECT_EQ(DumpLevel(L()), before);
  // Surfaces of different sectors share no vertex.
  EXPECT_EQ(MergeSurfaces(a, other->surfaces[1]), nullptr);

  // An edge that no other surface has, and one that two others have.
  TJKSector* open = NewSector();
  TJKSurface* lone = Poly(open, {{0, 0, 9}, {1, 0, 9}, {1, 1, 9}});
  EXPECT_FALSE(MergeAtEdge(lone, 0));
  EXPECT_EQ(LastBox(), "The edge belongs to just one surface");
  for (double y : {-1.0, -2.0}) {
    TJKSurface* f = open->surfaces.Add(open->NewSurface());
    f->AddVertex(lone->GetVertex(1));
    f->AddVertex(lone->GetVertex(0));
    f->AddVertex(open->AddVertex(0.5, y, 9));
  }
  EXPECT_FALSE(MergeAtEdge(lone, 0));
  EXPECT_EQ(LastBox(), "The edge is common to more than one surface");
}

TEST_F(AdjoinMergeTest, MergedSectorTakesTheLaterSectorsNumbers) {
  BuildStackedCubes(L());
  TJKSector* third = AddCubeSector(L(), 7, 0, 0);
  TJKSector* a = L().sectors[0];
  TJKSector* b = L().sectors[1];
  const int bID = b->ID;
  EXPECT_EQ(MergeSectors(a, b), a);
  EXPECT_EQ(L().GetSectorByID(bID), -1);
  EXPECT_EQ(third->num, L().sectors.Count() - 1);
  EXPECT_EQ(L().sectors.IndexOf(third), third->num);
  EXPECT_EQ(notify.log.back(), "SC- " + std::to_string(bID));
  // The four shared corners are there once.
  int atOne = 0;
  for (const TJKVertex* v : a->vertices)
    if (v->z == 1.0) ++atOne;
  EXPECT_EQ(atOne, 4);
}

} // namespace
} // namespace mox::test
