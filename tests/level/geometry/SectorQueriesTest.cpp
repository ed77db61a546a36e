#include "level/geometry/SectorQueries.h"

#include "SectorBuilder.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace mox;
using moxtest::AddBox;

namespace {

class SectorQueries : public ::testing::Test {
protected:
  TJKLevel lev;
};

TEST_F(SectorQueries, InsideTestsUseTheirMargins) {
  // Unit cube centred at the origin; the floor plane is z = -0.5.
  TJKSector* s = AddBox(lev, -0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
  struct Case {
    double z;
    bool tolerant;
    bool strict;
  } cases[] = {
      {-0.5, true, false},          // on the plane
      {-0.5 + 0.0005, true, false}, // inside, but not by more than 0.001
      {-0.5 + 0.002, true, true},
      {-0.5 - 0.000005, true, false}, // outside within the tolerance
      {-0.5 - 0.00002, false, false},
      {0.0, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsInSector(s, 0.1, 0.2, c.z), c.tolerant) << c.z;
    EXPECT_EQ(IsInSectorStrict(s, 0.1, 0.2, c.z), c.strict) << c.z;
  }
  EXPECT_FALSE(IsInSector(s, 2, 0, 0));
}

TEST_F(SectorQueries, SectorWithoutSurfacesContainsEveryPoint) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  EXPECT_TRUE(IsInSector(s, 1e6, -1e6, 3));
  EXPECT_TRUE(IsInSectorStrict(s, 1e6, -1e6, 3));
}

TEST_F(SectorQueries, BoxCentreAndRadius) {
  TJKSector* s = AddBox(lev, 0, 1, 2, 2, 4, 3);
  const TSectorBox b = CalcSectorBox(s);
  EXPECT_EQ(b.x1, 0);
  EXPECT_EQ(b.y1, 1);
  EXPECT_EQ(b.z1, 2);
  EXPECT_EQ(b.x2, 2);
  EXPECT_EQ(b.y2, 4);
  EXPECT_EQ(b.z2, 3);
  double cx, cy, cz, r;
  CalcSectorCenterRadius(s, cx, cy, cz, r);
  EXPECT_DOUBLE_EQ(cx, 1);
  EXPECT_DOUBLE_EQ(cy, 2.5);
  EXPECT_DOUBLE_EQ(cz, 2.5);
  EXPECT_DOUBLE_EQ(r, std::sqrt(1 + 2.25 + 0.25));
}

TEST_F(SectorQueries, EmptySectorHasCentreAtOriginAndNoCollideBox) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const TSectorBox b = CalcSectorBox(s);
  EXPECT_EQ(b.x1, 999999999999.0);
  EXPECT_EQ(b.x2, -999999999999.0);
  double cx = 7, cy = 7, cz = 7, r = 7;
  CalcSectorCenterRadius(s, cx, cy, cz, r);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(cz, 0);
  EXPECT_EQ(r, 0);
  TSectorBox cb;
  cb.x1 = 42;
  EXPECT_FALSE(CalcCollideBox(s, b, cx, cy, cz, cb));
  EXPECT_EQ(cb.x1, 42);
}

TEST_F(SectorQueries, CollideBoxStopsAtTheLastFittingStep) {
  // Steps are 4% of the centre-to-face distance, so every face stops after 24 steps (96%): the
  // 25th would put it on the wall.
  TJKSector* s = AddBox(lev, 0, 0, 0, 2, 1, 4);
  double cx, cy, cz;
  CalcSectorCenter(s, cx, cy, cz);
  TSectorBox cb;
  ASSERT_TRUE(CalcCollideBox(s, CalcSectorBox(s), cx, cy, cz, cb));
  EXPECT_NEAR(cb.x1, 0.04, 1e-9);
  EXPECT_NEAR(cb.y1, 0.02, 1e-9);
  EXPECT_NEAR(cb.z1, 0.08, 1e-9);
  EXPECT_NEAR(cb.x2, 1.96, 1e-9);
  EXPECT_NEAR(cb.y2, 0.98, 1e-9);
  EXPECT_NEAR(cb.z2, 3.92, 1e-9);
}

TEST_F(SectorQueries, CollideBoxOfSlopedSectorFitsAndCannotGrow) {
  // A wedge: the ceiling slopes down towards +x, so the faces limit one another.
  TJKSector* s = moxtest::AddPolySector(
      lev, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 3}, {4, 0, 1}, {4, 2, 1}, {0, 2, 3}},
      {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}});
  double cx, cy, cz;
  CalcSectorCenter(s, cx, cy, cz);
  const TSectorBox bb = CalcSectorBox(s);
  TSectorBox cb;
  ASSERT_TRUE(CalcCollideBox(s, bb, cx, cy, cz, cb));
  const double x[2] = {cb.x1, cb.x2}, y[2] = {cb.y1, cb.y2}, z[2] = {cb.z1, cb.z2};
  for (double a : x)
    for (double b : y)
      for (double c : z)
        EXPECT_TRUE(IsInSectorStrict(s, a, b, c));
  // One more step of any face puts a corner of the box outside.
  const double steps[6] = {(bb.x1 - cx) * 0.04, (bb.x2 - cx) * 0.04, (bb.y1 - cy) * 0.04,
                           (bb.y2 - cy) * 0.04, (bb.z1 - cz) * 0.04, (bb.z2 - cz) * 0.04};
  for (int face = 0; face < 6; ++face) {
    double f[6] = {cb.x1, cb.x2, cb.y1, cb.y2, cb.z1, cb.z2};
    f[face] += steps[face];
    bool allInside = true;
    for (int a : {0, 1})
      for (int b : {2, 3})
        for (int c : {4, 5})
          allInside = allInside && IsInSectorStrict(s, f[a], f[b], f[c]);
    EXPECT_FALSE(allInside) << face;
  }
  // The sloped ceiling stops the high X and high Z faces before the box walls do.
  EXPECT_LT(cb.z2, 2.0);
  EXPECT_LT(cb.x2, 3.9);
  EXPECT_GT(cb.x2, cx);
  EXPECT_GT(cb.z2, cz);
}

TEST_F(SectorQueries, CollideBoxGrowsAtMost25Passes) {
  // Vertices but no surfaces: every point is inside, so only the pass limit stops the faces at
  // centre + 26 steps.
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  for (double x : {0.0, 1.0}) {
    TJKVertex* v = s->NewVertex();
    v->x = x;
    v->y = x;
    v->z = x;
  }
  TSectorBox cb;
  ASSERT_TRUE(CalcCollideBox(s, CalcSectorBox(s), 0.5, 0.5, 0.5, cb));
  EXPECT_NEAR(cb.x1, 0.5 - 26 * 0.02, 1e-9);
  EXPECT_NEAR(cb.z2, 0.5 + 26 * 0.02, 1e-9);
}

// The collide box by its rule alone: every corner of a grown face tested against every plane,
// each pass.
bool ReferenceCollideBox(const TJKSector* s, const TSectorBox& bb, double cx, double cy, double cz,
                         TSectorBox& box) {
  const double step[6] = {(bb.x1 - cx) * 0.04, (bb.x2 - cx) * 0.04, (bb.y1 - cy) * 0.04,
                          (bb.y2 - cy) * 0.04, (bb.z1 - cz) * 0.04, (bb.z2 - cz) * 0.04};
  double f[6] = {cx + step[0], cx + step[1], cy + step[2],
                 cy + step[3], cz + step[4], cz + step[5]};
  auto fits = [&] {
    for (int a : {0, 1})
      for (int b : {2, 3})
        for (int c : {4, 5})
          if (!IsInSectorStrict(s, f[a], f[b], f[c])) return false;
    return true;
  };
  if (!fits()) return false;
  bool growing[6] = {true, true, true, true, true, true};
  for (int pass = 0; pass < 25; ++pass)
    for (int i = 0; i < 6; ++i) {
      if (!growing[i]) continue;
      f[i] += step[i];
      if (!fits()) {
        f[i] -= step[i];
        growing[i] = false;
      }
    }
  box = {f[0], f[2], f[4], f[1], f[3], f[5]};
  return true;
}

TEST_F(SectorQueries, CollideBoxFollowsItsRuleOnRandomSectors) {
  // Turned boxes, some with corners cut off by planes in any direction, some measured about a
  // point away from their centre: the quick tests of the search give the boxes of the rule.
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1, 1);
  int boxes = 0;
  for (int t = 0; t < 600; ++t) {
    TJKLevel l;
    const double sx = 0.5 + 10 * std::fabs(u(rng)), sy = 0.5 + 10 * std::fabs(u(rng)),
                 sz = 0.2 + 5 * std::fabs(u(rng));
    const double turn = t % 3 == 0 ? 0.0 : u(rng) * 3.1, c = std::cos(turn), sn = std::sin(turn);
    const double ox = u(rng) * 100, oy = u(rng) * 100, oz = u(rng) * 20;
    std::vector<TVector> pts;
    for (int k = 0; k < 8; ++k) {
      const double x = (k & 1) * sx, y = ((k >> 1) & 1) * sy, z = (k >> 2) * sz;
      pts.push_back({ox + c * x - sn * y, oy + sn * x + c * y, oz + z});
    }
    TJKSector* s = moxtest::AddPolySector(
        l, pts,
        {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
    const TVector mid{ox + c * sx / 2 - sn * sy / 2, oy + sn * sx / 2 + c * sy / 2, oz + sz / 2};
    for (int k = 0; k < t % 5; ++k) {
      // A plane through a corner, facing the middle.
      TVector n{u(rng), u(rng), u(rng)};
      const double len = std::sqrt(DotProduct(n, n));
      n = {n.x / len, n.y / len, n.z / len};
      TJKVertex* v = s->vertices[static_cast<int>(rng() % 8)];
      if ((mid.x - v->x) * n.x + (mid.y - v->y) * n.y + (mid.z - v->z) * n.z < 0)
        n = {-n.x, -n.y, -n.z};
      TJKSurface* cut = s->surfaces.Add(s->NewSurface());
      cut->AddVertex(v);
      cut->normal = n;
    }
    const TSectorBox bb = CalcSectorBox(s);
    double cx, cy, cz, r;
    CalcSectorCenterRadius(s, cx, cy, cz, r);
    if (t % 4 == 1) cx += u(rng) * sx * 0.3;
    TSectorBox got, expected;
    const bool has = CalcCollideBox(s, bb, cx, cy, cz, got);
    ASSERT_EQ(has, ReferenceCollideBox(s, bb, cx, cy, cz, expected)) << t;
    if (!has) continue;
    ++boxes;
    EXPECT_EQ(got.x1, expected.x1) << t;
    EXPECT_EQ(got.y1, expected.y1) << t;
    EXPECT_EQ(got.z1, expected.z1) << t;
    EXPECT_EQ(got.x2, expected.x2) << t;
    EXPECT_EQ(got.y2, expected.y2) << t;
    EXPECT_EQ(got.z2, expected.z2) << t;
  }
  EXPECT_GT(boxes, 200);
}

TEST_F(SectorQueries, SliverGetsNoCollideBox) {
  TJKSector* s = AddBox(lev, 0, 0, 0, 1, 1, 0.0015);
  double cx, cy, cz;
  CalcSectorCenter(s, cx, cy, cz);
  TSectorBox cb;
  EXPECT_FALSE(CalcCollideBox(s, CalcSectorBox(s), cx, cy, cz, cb));
}

TEST_F(SectorQueries, DartSurfaceIsNotConvex) {
  TJKSector* s =
      moxtest::AddPolySector(lev, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0.8, 0.8, 0}},
                             {{0, 1, 2, 3}, {0, 1, 4, 3}}, false);
  EXPECT_TRUE(IsSurfaceConvex(s->surfaces[0]));
  EXPECT_FALSE(IsSurfaceConvex(s->surfaces[1]));
}

// A floor of a long hall: the wall at y = 0 runs 258 units with corners in line on it; the one
// at x = 129 lies `off` inside the line.
TJKSurface* LongWallFloor(TJKLevel& lev, double off) {
  TJKSector* s = moxtest::AddPolySector(
      lev,
      {{0, 0, 0}, {86, 0, 0}, {129, off, 0}, {172, 0, 0}, {258, 0, 0}, {258, 64, 0}, {0, 64, 0}},
      {{0, 1, 2, 3, 4, 5, 6}}, false);
  return s->surfaces[0];
}

TEST_F(SectorQueries, CornersInLineAlongALongWallAreNoTurn) {
  // A millionth off the line turns the corner by a sine of about 2e-8; the cross product of its
  // 43-unit edges is 8.6e-5, and of the game's 258-unit walls more than 1e-4.
  struct Case {
    double off;
    bool convex;
  } cases[] = {{0.0, true}, {1e-6, true}, {-1e-6, true}, {1e-3, true}, {0.5, false}};
  for (const Case& c : cases) {
    TJKLevel l;
    EXPECT_EQ(IsSurfaceConvex(LongWallFloor(l, c.off)), c.convex) << c.off;
  }
  // Along the whole wall: the corner of two 129-unit edges a millionth inside.
  TJKLevel l;
  TJKSector* s =
      moxtest::AddPolySector(l, {{0, 0, 0}, {129, 1e-6, 0}, {258, 0, 0}, {258, 64, 0}, {0, 64, 0}},
                             {{0, 1, 2, 3, 4}}, false);
  EXPECT_TRUE(IsSurfaceConvex(s->surfaces[0]));
  // On short edges the cross product itself decides, as for rounding of small surfaces.
  TJKSector* small = moxtest::AddPolySector(
      l, {{0, 0, 0}, {0.005, 0.002, 0}, {0.01, 0, 0}, {0.01, 0.01, 0}, {0, 0.01, 0}},
      {{0, 1, 2, 3, 4}}, false);
  EXPECT_TRUE(IsSurfaceConvex(small->surfaces[0]));
}

TEST_F(SectorQueries, PlanarityToleratesAMillimetre) {
  for (auto [lift, planar] : {std::pair{0.0005, true}, std::pair{0.002, false}}) {
    TJKLevel l;
    TJKSector* s = AddBox(l, 0, 0, 0, 1, 1, 1);
    TJKSurface* floor = s->surfaces[0];
    floor->GetVertex(2)->z += lift;
    EXPECT_EQ(IsSurfacePlanar(floor), planar) << lift;
    std::vector<TVector> corners;
    for (int i = 0; i < floor->VertexCount(); ++i)
      corners.push_back(floor->GetVertex(i)->AsVector());
    EXPECT_EQ(IsPolygonPlanar(corners, floor->normal), planar) << lift;
  }
}

TEST_F(SectorQueries, SectorConvexityToleratesHalfAMillimetre) {
  for (auto [lift, convex] : {std::pair{0.002, false}, std::pair{0.0005, true}}) {
    TJKLevel l;
    TJKSector* s = AddBox(l, -0.5, -0.5, -0.5, 0.5, 0.5, 0.5);
    EXPECT_TRUE(IsSectorConvex(s));
    // Lift a ceiling corner other than the ceiling's first one through the ceiling plane.
    TJKSurface* ceiling = s->surfaces[1];
    ceiling->GetVertex(2)->z += lift;
    EXPECT_EQ(IsSectorConvex(s), convex) << lift;
  }
}

TEST_F(SectorQueries, SnapToVertexTakesTheLastOfEquallyNearVertices) {
  TJKSector* a = lev.sectors.Add(lev.NewSector());
  TJKSector* b = lev.sectors.Add(lev.NewSector());
  auto put = [](TJKSector* s, double x, double y, double z) {
    TJKVertex* v = s->NewVertex();
    v->x = x;
    v->y = y;
    v->z = z;
  };
  put(a, 1, 0, 0);
  put(a, 5, 5, 5);
  put(b, 0, 1, 0);
  put(b, 0, 0, -3);
  double x, y, z;
  ASSERT_TRUE(SnapToVertex(&lev, 1.0, 0, 0, 0, x, y, z));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(z, 0);

  // Nothing within the radius: the point stays.
  EXPECT_FALSE(SnapToVertex(&lev, 0.5, 0.1, 0.2, 0.3, x, y, z));
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(y, 0.2);
  EXPECT_EQ(z, 0.3);

  // A nearer vertex met earlier beats a farther one met later.
  ASSERT_TRUE(SnapToVertex(&lev, 10.0, 4, 4, 4, x, y, z));
  EXPECT_EQ(x, 5);
}

TEST_F(SectorQueries, FindSectorTakesTheFirstSectorHoldingThePoint) {
  // Two rooms side by side along x, sharing the wall x = 1.
  AddBox(lev, 0, 0, 0, 1, 1, 1);
  AddBox(lev, 1, 0, 0, 2, 1, 1);
  struct Case {
    double x, y, z;
    int sector;
  } cases[] = {
      {0.5, 0.5, 0.5, 0},
      {1.5, 0.5, 0.5, 1},
      {1.0, 0.5, 0.5, 0},         // on the shared wall: the first in level order
      {1.000005, 0.5, 0.5, 0},    // just past the wall, within the tolerance
      {1.5, 0.5, 1.0 + 1e-3, -1}, // above both
      {-3, 0, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindSectorAt(&lev, c.x, c.y, c.z), c.sector) << c.x << " " << c.z;
    std::unique_ptr<TThing> t = lev.NewThing();
    t->X = c.x;
    t->Y = c.y;
    t->Z = c.z;
    EXPECT_EQ(FindSectorForThing(t.get()), c.sector) << c.x << " " << c.z;
  }
}

TEST_F(SectorQueries, FindSectorWithoutLevelOrSectorsFindsNone) {
  EXPECT_EQ(FindSectorAt(&lev, 0, 0, 0), -1);
  EXPECT_EQ(FindSectorAt(nullptr, 0, 0, 0), -1);
  EXPECT_EQ(FindSectorForThing(nullptr), -1);
  AddBox(lev, 0, 0, 0, 1, 1, 1);
  TThing orphan; // made outside any level
  orphan.X = orphan.Y = orphan.Z = 0.5;
  EXPECT_EQ(FindSectorForThing(&orphan), -1);
}

// Vertices of one sector that lie apart within 1e-4 of each other on every axis are one vertex in
// the JKL; a pair farther apart on any axis, two at one place (which stay where they are), or a
// coordinate that is not a number, joins none; nor does a vertex that no surface uses, which the
// JKL does not keep.
TEST_F(SectorQueries, VerticesTheJklWouldJoinArePaired) {
  struct Case {
    const char* what;
    TVector moved; // where vertex 1 of the unit box goes (vertex 0 is at the origin)
    std::vector<std::pair<int, int>> pairs;
    bool added = false; // a vertex 8 that no surface uses goes there, and vertex 1 stays
  } cases[] = {
      {"a vertex no surface uses beside vertex 0", {1e-5, 0, -1e-5}, {}, true},
      {"a vertex no surface uses on vertex 0", {0, 0, 0}, {}, true},
      {"apart", {1, 0, 0}, {}},
      {"a hundred-thousandth off", {1e-5, 0, -1e-5}, {{0, 1}}},
      {"at the tolerance", {1e-4, 1e-4, 0}, {{0, 1}}},
      {"just past it on one axis", {1e-5, 1.1e-4, 0}, {}},
      {"on vertex 4, above the origin", {0, 0, 1}, {}},
      {"next to vertex 4", {0, 1e-5, 1}, {{1, 4}}},
      {"not a number", {std::nan(""), 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TJKLevel l;
    TJKSector* s = AddBox(l, 0, 0, 0, 1, 1, 1);
    TJKVertex* v = c.added ? s->NewVertex() : s->vertices.GetItem(1);
    v->x = c.moved.x;
    v->y = c.moved.y;
    v->z = c.moved.z;
    std::vector<char> kept(8, 1);
    if (c.added) kept.push_back(0);
    EXPECT_EQ(KeptVertices(s), kept);
    EXPECT_EQ(JoinedVertexPairs(s), c.pairs);
    if (c.added) {
      EXPECT_TRUE(JoinedVertexPairs(s, true).empty());
    }
    int a = -1, b = -1;
    EXPECT_EQ(FindJoinedVertices(s, a, b), !c.pairs.empty());
    if (!c.pairs.empty()) {
      EXPECT_EQ(std::make_pair(a, b), c.pairs.front());
    }
  }
  // A box shrunk to a point: every pair of its eight vertices.
  TJKSector* s = AddBox(lev, 0, 0, 0, 1e-5, 1e-5, 1e-5);
  EXPECT_EQ(JoinedVertexPairs(s).size(), 28u);
}

} // namespace
