#include "level/geometry/DFSectors.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

#include "../DFLevelChecks.h"
#include "../DFLevelText.h"
#include "../FileFixtures.h"
#include "../MessageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace mox;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// One Dark Forces sector, converted at scale 1 into the global level.
class DFSectorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
    context = std::make_unique<TDFImportContext>(*Level, 1.0, 1);
  }
  void TearDown() override {
    ResetLevel();
    ResetMessages();
  }

  // Appends a cycle through the points (its walls adjoining `adjoin`) to the sector's lists.
  void AddCycle(const TPoints& pts, int adjoin = -1) {
    const int first = static_cast<int>(vertices.size());
    const int n = static_cast<int>(pts.size());
    for (const auto& [x, z] : pts)
      vertices.push_back({x, z});
    for (int i = 0; i < n; ++i)
      walls.push_back(TDFWall{first + i, first + (i + 1) % n, 1, 2, 3, adjoin, 0});
  }

  void Convert(int d = 0) { ConvertDFSector(*context, vertices, walls, header, d); }

  // The area of the floors built (the sectors of flags 0), on the map plane.
  double FloorArea() const {
    double area = 0.0;
    for (const TJKSector* s : Level->sectors) {
      if (s->Flags != 0) continue;
      const TJKSurface* f = s->surfaces[0];
      double a2 = 0.0;
      for (int k = 0; k < f->VertexCount(); ++k) {
        const TVertex* p = f->Vertices->GetItem(k);
        const TVertex* q = f->Vertices->GetItem(f->NextVx(k));
        a2 += p->x * q->y - q->x * p->y;
      }
      area += a2 / 2;
    }
    return area;
  }

  // The walls of the level that adjoin the sector's own parts (mark = d).
  int InnerWalls(int d) const {
    int n = 0;
    for (const TJKSector* s : Level->sectors)
      for (int k = 2; k < s->surfaces.Count(); ++k)
        if (s->surfaces[k]->mark == d) ++n;
    return n;
  }

  std::unique_ptr<TDFImportContext> context;
  TDFVertices vertices;
  std::vector<TDFWall> walls;
  TDFSector header{31, 0.0, -8.0, 0, 1, 0.0, 0, 0, ""};
};

TEST(DFImportContext, CoordinatesAndTextureNames) {
  ResetLevel();
  TDFImportContext c(*Level, 40.0, 1);
  const TVector p = c.DFtoJK(80, -8, -40);
  EXPECT_DOUBLE_EQ(p.x, 2.0);
  EXPECT_DOUBLE_EQ(p.y, -1.0);
  EXPECT_DOUBLE_EQ(p.z, 0.2);
  c.Textures = {"ROCK01.BM", "PLAIN"};
  EXPECT_EQ(c.DFTextureName(0), "ROCK01.mat");
  EXPECT_EQ(c.DFTextureName(1), "PLAIN.mat");
  EXPECT_EQ(c.DFTextureName(2), "DFLT.MAT");
  EXPECT_EQ(c.DFTextureName(-2), "DFLT.MAT");
  EXPECT_EQ(c.DFTextureName(-1), "");
  c.TextureMode = 0;
  EXPECT_EQ(c.DFTextureName(0), "DFLT.MAT");
  EXPECT_EQ(c.DFTextureName(-1), "");
}

TEST(DFImportContext, CornerTurnAndAngle) {
  // Clockwise on the map plane, the outer cycle's corners turn positive at a quarter turn.
  const TDFVertex a{0, 0}, b{0, 1}, c{1, 1};
  EXPECT_GT(DFCornerTurn(a, b, c), 0);
  EXPECT_LT(DFCornerTurn(c, b, a), 0);
  EXPECT_EQ(DFCornerTurn(a, b, TDFVertex{0, 2}), 0);
  EXPECT_NEAR(DFCornerAngle(a, b, c), std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(DFCornerAngle(c, b, a), 3 * std::numbers::pi / 2, 1e-12);
}

TEST_F(DFSectorsTest, ConvexSquareGivesOneSectorOfSixSurfaces) {
  header.Flags = 0x81;
  header.Layer = 3;
  AddCycle(moxtest::Square(0, 0, 4));
  context->Textures = {"FLOOR.BM", "WALL.BM", "TOP.BM", "BOT.BM"};
  header.FloorTex = 0;
  header.CeilTex = 2;
  Convert(5);
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSector* s = Level->sectors[0];
  EXPECT_EQ(s->mark, 5);
  EXPECT_EQ(s->Layer, 3);
  EXPECT_EQ(s->ColorMap, "dflt.cmp");
  ASSERT_EQ(s->surfaces.Count(), 6);
  ASSERT_EQ(s->vertices.Count(), 8);
  const TJKSurface* floor = s->surfaces[0];
  const TJKSurface* ceiling = s->surfaces[1];
  EXPECT_EQ(floor->SurfFlags & 0x201, 0x201);
  EXPECT_EQ(ceiling->SurfFlags & 0x201, 0x200);
  EXPECT_EQ(floor->Material, "FLOOR.mat");
  EXPECT_EQ(ceiling->Material, "TOP.mat");
  EXPECT_EQ(floor->mark, -1);
  // The floor runs the cycle backwards at the floor's height, the ceiling forwards above it.
  EXPECT_DOUBLE_EQ(floor->GetVertex(0)->x, 4.0);
  EXPECT_DOUBLE_EQ(floor->GetVertex(0)->z, 0.0);
  EXPECT_DOUBLE_EQ(ceiling->GetVertex(0)->x, 0.0);
  EXPECT_DOUBLE_EQ(ceiling->GetVertex(0)->z, 8.0);
  for (int i = 2; i < 6; ++i) {
    const TJKSurface* w = s->surfaces[i];
    EXPECT_EQ(w->mark, -1);
    EXPECT_EQ(w->Material, "WALL.mat");
    ASSERT_EQ(w->VertexCount(), 4);
    // Floor at V1, floor at V2, ceiling at V2, ceiling at V1.
    const TDFVertex& v1 = vertices[static_cast<size_t>(walls[static_cast<size_t>(i - 2)].V1)];
    EXPECT_DOUBLE_EQ(w->GetVertex(0)->x, v1.X);
    EXPECT_DOUBLE_EQ(w->GetVertex(0)->y, v1.Z);
    EXPECT_DOUBLE_EQ(w->GetVertex(0)->z, 0.0);
    EXPECT_DOUBLE_EQ(w->GetVertex(3)->x, v1.X);
    EXPECT_DOUBLE_EQ(w->GetVertex(3)->z, 8.0);
    EXPECT_DOUBLE_EQ(w->GetVertex(2)->x, w->GetVertex(1)->x);
  }
  Level->sectors[0]->surfaces[0]->ReCalc();
  Level->sectors[0]->surfaces[1]->ReCalc();
  moxtest::ExpectConvexAndMirrored(*Level);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// Non-convex and large polygons are cut into convex parts that cover the polygon once, joined
// by diagonals marked with the sector's own index, none of more than 24 walls.
struct TShapeCase {
  const char* name;
  TPoints points;
  double area;
  int minSectors;
};

class DFSectorShapes : public DFSectorsTest, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(DFSectorShapes, BecomeConvexPartsCoveringTheShape) {
  const TShapeCase& c = GetParam();
  AddCycle(c.points);
  Convert(0);
  ASSERT_GE(Level->sectors.Count(), c.minSectors);
  EXPECT_NEAR(FloorArea(), c.area, 1e-6);
  for (TJKSector* s : Level->sectors) {
    EXPECT_LE(s->surfaces[0]->VertexCount(), 24);
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
  }
  // Every diagonal has its partner on the other side.
  EXPECT_EQ(InnerWalls(0) % 2, 0);
  EXPECT_EQ(InnerWalls(0) > 0, Level->sectors.Count() > 1);
  moxtest::ExpectConvexAndMirrored(*Level);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TPoints LShape() {
  return {{0, 0}, {0, 8}, {4, 8}, {4, 4}, {8, 4}, {8, 0}};
}

double PolygonArea(int n, double r) {
  return n * r * r * std::sin(2 * std::numbers::pi / n) / 2;
}

INSTANTIATE_TEST_SUITE_P(
    DFShapes, DFSectorShapes,
    ::testing::Values(
        TShapeCase{"LShape", LShape(), 48.0, 2},
        TShapeCase{"Regular30", moxtest::RegularPolygon(30, 0, 0, 10), PolygonArea(30, 10), 2},
        TShapeCase{"Regular60", moxtest::RegularPolygon(60, 0, 0, 10), PolygonArea(60, 10), 3},
        TShapeCase{
            "Star", {{0, 0}, {-4, 6}, {0, 12}, {6, 8}, {12, 12}, {8, 6}, {12, 0}, {6, 4}}, 96.0, 2},
        TShapeCase{"CollinearCorner",
                   {{0, 0}, {0, 4}, {0, 8}, {4, 8}, {4, 4}, {8, 4}, {8, 0}, {4, 0}},
                   48.0,
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DFSectorsTest, PillarIsBridgedAndLeftEmpty) {
  AddCycle(moxtest::Square(0, 0, 12));
  // The pillar's walls face the room: the hole runs the other way round.
  AddCycle({{4, 4}, {8, 4}, {8, 8}, {4, 8}});
  Convert(0);
  ASSERT_GE(Level->sectors.Count(), 2);
  EXPECT_NEAR(FloorArea(), 144.0 - 16.0, 1e-6);
  for (TJKSector* s : Level->sectors) {
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
    EXPECT_FALSE(IsInSector(s, 6, 6, 4)) << "sector " << Level->sectors.IndexOf(s);
  }
  moxtest::ExpectConvexAndMirrored(*Level);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// Holes that touch the outer wall or each other at a point, each with a vertex of its own there:
// the room is built whole around them, and nothing inside a hole.
TEST_F(DFSectorsTest, HolesTouchingAtAPointLeaveOnlyTheHoles) {
  struct TCase {
    const char* name;
    std::vector<TPoints> cycles; // the outer cycle, then the holes
    double area;
    TPoints insideHoles;
  };
  // A square hole from (x, z) of side `side`, running against the outer cycle.
  const auto hole = [](double x, double z, double side) {
    return TPoints{{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}};
  };
  const TPoints diamond = {{0, 20}, {5, 15}, {10, 20}, {5, 25}};
  const std::vector<TCase> cases = {
      {"two holes at a corner",
       {moxtest::Square(0, 0, 40), hole(10, 10, 10), hole(20, 20, 10)},
       1400,
       {{15, 15}, {25, 25}}},
      {"three holes in a chain",
       {moxtest::Square(0, 0, 40), hole(5, 5, 10), hole(15, 15, 10), hole(25, 25, 10)},
       1300,
       {{10, 10}, {20, 20}, {30, 30}}},
      {"three holes at two corners of one",
       {moxtest::Square(0, 0, 40), hole(10, 10, 10), hole(20, 20, 10), hole(20, 5, 5)},
       1375,
       {{15, 15}, {25, 25}, {22, 7}}},
      {"a checkerboard of holes",
       {moxtest::Square(0, 0, 50), hole(10, 10, 10), hole(10, 30, 10), hole(20, 20, 10),
        hole(30, 10, 10), hole(30, 30, 10)},
       2000,
       {{15, 15}, {15, 35}, {25, 25}, {35, 15}, {35, 35}}},
      {"a hole at a vertex of the outer wall",
       {{{0, 0}, {0, 20}, {0, 40}, {40, 40}, {40, 0}}, diamond},
       1550,
       {{5, 20}}},
      {"a hole at the outer wall and one at it",
       {{{0, 0}, {0, 20}, {0, 40}, {40, 40}, {40, 0}}, diamond, hole(10, 20, 10)},
       1450,
       {{5, 20}, {15, 25}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    Level->Clear();
    vertices.clear();
    walls.clear();
    for (const TPoints& cycle : c.cycles)
      AddCycle(cycle);
    Convert(0);
    EXPECT_NEAR(FloorArea(), c.area, 1e-6);
    for (TJKSector* s : Level->sectors) {
      for (TJKSurface* sf : s->surfaces)
        sf->ReCalc();
      for (const auto& [x, z] : c.insideHoles)
        EXPECT_FALSE(IsInSector(s, x, z, 4)) << "sector " << Level->sectors.IndexOf(s);
    }
    moxtest::ExpectConvexAndMirrored(*Level);
    EXPECT_TRUE(RecordedMessages().lines.empty());
  }
}

// The same over rooms with holes in random cells of a grid, touching each other only at corners,
// traced in a random order from a random wall: the room is built whole around the holes, every
// wall of the room and of the holes stands once with its texture, and every wall made inside the
// room has its partner.
TEST_F(DFSectorsTest, RandomHolesTouchingAtCornersLeaveOnlyTheHoles) {
  constexpr int kCells = 7;
  constexpr double kSide = 10;
  std::mt19937 random(67);
  context->Textures = {"MADE.BM", "WALL.BM"};
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ResetMessages();
    Level->Clear();
    vertices.clear();
    walls.clear();
    std::vector<std::vector<bool>> hole(kCells, std::vector<bool>(kCells));
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i + 1 < kCells; ++i)
      for (int k = 1; k + 1 < kCells; ++k) {
        const bool side = hole[i - 1][k] || hole[i][k - 1];
        if (!side && random() % 2) {
          hole[i][k] = true;
          cells.emplace_back(i, k);
        }
      }
    std::shuffle(cells.begin(), cells.end(), random);
    AddCycle(moxtest::Square(0, 0, kCells * kSide));
    for (const auto& [i, k] : cells) {
      TPoints pts = {{i * kSide, k * kSide},
                     {(i + 1) * kSide, k * kSide},
                     {(i + 1) * kSide, (k + 1) * kSide},
                     {i * kSide, (k + 1) * kSide}};
      std::rotate(pts.begin(), pts.begin() + random() % 4, pts.end());
      AddCycle(pts);
    }
    Convert(0);
    EXPECT_NEAR(FloorArea(), kSide * kSide * (kCells * kCells - static_cast<int>(cells.size())),
                1e-6);
    double wallLength = 0;
    for (TJKSector* s : Level->sectors) {
      for (TJKSurface* sf : s->surfaces)
        sf->ReCalc();
      for (const auto& [i, k] : cells)
        EXPECT_FALSE(IsInSector(s, (i + 0.5) * kSide, (k + 0.5) * kSide, 4));
      for (int w = 2; w < s->surfaces.Count(); ++w) {
        const TJKSurface* sf = s->surfaces[w];
        if (sf->mark == 0) {
          bool partner = false;
          for (const TJKSector* o : Level->sectors)
            for (const TJKSurface* of : o->surfaces)
              partner = partner || (of != sf && SurfacesMatchExact(sf, of));
          EXPECT_TRUE(partner) << "sector " << Level->sectors.IndexOf(s) << " wall " << w;
          continue;
        }
        EXPECT_EQ(sf->Material, "WALL.mat");
        wallLength += std::hypot(sf->GetVertex(1)->x - sf->GetVertex(0)->x,
                                 sf->GetVertex(1)->y - sf->GetVertex(0)->y);
      }
    }
    EXPECT_NEAR(wallLength, 4 * kSide * (kCells + static_cast<int>(cells.size())), 1e-6);
    moxtest::ExpectConvexAndMirrored(*Level);
    EXPECT_TRUE(RecordedMessages().lines.empty());
    if (HasFailure()) break;
  }
}

// A rest of the polygon that bounds an area but has no ear to cut (here, where a hole crosses
// the outer wall) is not built, and said so; a rest of corners in line is dropped in silence.
TEST_F(DFSectorsTest, RestWithAreaThatIsNotBuiltIsReported) {
  for (const TPoints& crossing :
       {TPoints{{5, 5}, {15, 5}, {15, 8}, {5, 8}}, TPoints{{2, 2}, {12, 2}, {12, 8}, {2, 8}}}) {
    ResetMessages();
    Level->Clear();
    vertices.clear();
    walls.clear();
    AddCycle(moxtest::Square(0, 0, 10));
    AddCycle(crossing);
    Convert(7);
    EXPECT_EQ(moxtest::RecordedLines("Warning: "),
              std::vector<std::string>{"Sector 7 too complex. Part ignored"});
  }
}

TEST_F(DFSectorsTest, OpenReversedAndCrowdedSectorsAreReported) {
  // An open cycle after a closed one: the closed one is built, the open one reported.
  AddCycle(moxtest::Square(0, 0, 4));
  vertices.push_back({10, 10});
  vertices.push_back({10, 12});
  walls.push_back(TDFWall{4, 5, 0, 0, 0, -1, 0});
  Convert(2);
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"Icomplete cycle in sector 2"});

  ResetMessages();
  Level->Clear();
  vertices.clear();
  walls.clear();
  AddCycle({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  Convert(3);
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"The sector is all inside out 3"});

  // A sector of more cycles than the table holds is left out whole.
  ResetMessages();
  vertices.clear();
  walls.clear();
  AddCycle(moxtest::Square(0, 0, 100));
  for (int k = 0; k < kMaxDFCycles; ++k)
    AddCycle({{2.0 + 4 * k, 2}, {3.0 + 4 * k, 2}, {3.0 + 4 * k, 3}, {2.0 + 4 * k, 3}});
  Convert(4);
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"Sector 4 has more than 21 wall cycles. Sector ignored"});
  // With one cycle less it is built.
  ResetMessages();
  walls.resize(walls.size() - 4);
  Convert(4);
  EXPECT_GT(Level->sectors.Count(), 0);
  EXPECT_TRUE(RecordedMessages().lines.empty());
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
  moxtest::ExpectConvexAndMirrored(*Level);
}

TEST_F(DFSectorsTest, WallNamingAMissingVertexRaisesTheListError) {
  AddCycle(moxtest::Square(0, 0, 4));
  walls[2].V2 = 7;
  EXPECT_EQ(moxtest::ErrorOf([&] { Convert(0); }), "Vertex Index is out of bounds: 7");
  EXPECT_EQ(Level->sectors.Count(), 0);
}

TEST_F(DFSectorsTest, SecondAltitudeAddsAWaterSectorBelow) {
  header.SecondAlt = 2.0;
  AddCycle(moxtest::Square(0, 0, 4));
  Convert(1);
  ASSERT_EQ(Level->sectors.Count(), 2);
  const TJKSector* below = Level->sectors[1];
  EXPECT_EQ(below->Flags, 2);
  EXPECT_EQ(below->mark, 1);
  ASSERT_EQ(below->surfaces.Count(), 6);
  EXPECT_DOUBLE_EQ(below->surfaces[0]->GetVertex(0)->z, -2.0);
  EXPECT_EQ(below->surfaces[0]->SurfFlags & 1, 1);
  EXPECT_DOUBLE_EQ(below->surfaces[1]->GetVertex(0)->z, 0.0);
  EXPECT_EQ(below->surfaces[1]->mark, 1);
  EXPECT_EQ(below->surfaces[2]->mark, -1);
  EXPECT_EQ(below->surfaces[2]->Material, "dflt.mat");
  // Its ceiling mirrors the main floor exactly, for the adjoin linking.
  EXPECT_TRUE(SurfacesMatchExact(below->surfaces[1], Level->sectors[0]->surfaces[0]));
}

TEST_F(DFSectorsTest, SectorsThatCannotBeConvexAreLeftOut) {
  struct TCase {
    const char* name;
    double floor, ceiling, corner;
    const char* warning;
  };
  const std::vector<TCase> cases = {
      {"upside down", -8, 0, 4, "The ceiling of sector 6 lies below its floor. Sector ignored"},
      {"infinite", 0, -8, std::numeric_limits<double>::infinity(),
       "Sector 6 has a value out of range. Sector ignored"},
      {"huge", 0, -1e300, 4, "Sector 6 has a value out of range. Sector ignored"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    vertices.clear();
    walls.clear();
    header.FloorAlt = c.floor;
    header.CeilAlt = c.ceiling;
    AddCycle({{0, 0}, {0, c.corner}, {4, 4}, {4, 0}});
    Convert(6);
    EXPECT_EQ(Level->sectors.Count(), 0);
    EXPECT_EQ(moxtest::RecordedLines("Warning: "), std::vector<std::string>{c.warning});
  }
  // A sector of no height (a closed door) is built.
  ResetMessages();
  vertices.clear();
  walls.clear();
  header.FloorAlt = header.CeilAlt = -2;
  AddCycle(moxtest::Square(0, 0, 4));
  Convert(6);
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(DFSectorsTest, SelfCrossingSectorKeepsOnlyConvexParts) {
  // The wall from (160, 64) to (0, 32) crosses the one from (128, 32) to (128, 64).
  AddCycle({{128, 32}, {128, 64}, {160, 64}, {0, 32}, {160, 0}, {128, 0}});
  Convert(2);
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
  moxtest::ExpectConvexAndMirrored(*Level);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"Sector 2 too complex. Part ignored"});

  // A cycle that turns back on itself along walls of no length, and walls from a vertex back to
  // itself.
  ResetMessages();
  Level->Clear();
  vertices.clear();
  walls.clear();
  AddCycle({{64, 0},
            {64, 0},
            {128, 32},
            {128, 0},
            {64, 0},
            {64, 0},
            {64, 32},
            {64, 64},
            {96, 64},
            {128, 64},
            {128, 32},
            {128, 0},
            {96, 0}});
  walls.insert(walls.begin() + 3, TDFWall{3, 3, 0, 0, 0, -1, 0});
  Convert(2);
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
  moxtest::ExpectConvexAndMirrored(*Level);
}

} // namespace
