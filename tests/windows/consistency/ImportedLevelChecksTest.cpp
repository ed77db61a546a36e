#include "windows/consistency/ConsistencyChecks.h"

#include "../../level/DFLevelChecks.h"
#include "../../level/DFLevelText.h"
#include "../../level/FileFixtures.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mox {
namespace {

using moxtest::Square;
using moxtest::TDFLevText;

// The findings about sectors and surfaces: the level's geometry.
class TGeometryFindings : public IConsistencySink {
public:
  void AddError(const std::string& message, const TConsistencyItem& item) override {
    if (item.Kind == TConsistencyKind::Sector || item.Kind == TConsistencyKind::Surface)
      lines.push_back(message + " (sector " + std::to_string(item.Num) + ")");
  }
  std::vector<std::string> lines;
};

std::vector<std::string> GeometryFindings() {
  TGeometryFindings sink;
  RunLevelChecks(*Level, sink);
  return sink.lines;
}

struct TLevelCase {
  const char* name;
  std::function<void(TDFLevText&)> build;
  double scale = 1.0;
};

// Imports the case's level, written with an empty O file into the folder, into a new level.
bool ImportCase(const moxtest::TempDir& dir, const TLevelCase& c) {
  ResetMessages();
  ResetLevel();
  Level->SetDefaultHeader();
  TDFLevText lev;
  c.build(lev);
  const std::string path = dir / (std::string(c.name) + ".lev");
  moxtest::WriteBytes(path, lev.Text());
  moxtest::WriteBytes(dir / (std::string(c.name) + ".o"), "OBJECTS 0\r\n");
  return Level->ImportLEV(path, 1, c.scale);
}

// Writes the level as the game's JKL into the folder and reads it back.
bool ReadBackAsJkl(const moxtest::TempDir& dir, const TLevelCase& c) {
  const std::string jkl = dir / (std::string(c.name) + ".jkl");
  Level->SaveToJKL(jkl);
  ResetLevel();
  return Level->LoadFromJKL(jkl).Complete;
}

// Dark Forces levels of every shape the conversion meets, imported, written as JKL and read
// back: the game's level file passes the geometry checks.
TEST(ImportedLevelChecks, DarkForcesLevelsWrittenAsJklHaveNoGeometryError) {
  const std::vector<TLevelCase> cases = {
      {"step", [](TDFLevText& l) { moxtest::TwoRooms(l, -2, -6); }},
      {"shapes",
       [](TDFLevText& l) {
         l.Add({{0, 0}, {0, 8}, {4, 8}, {4, 4}, {8, 4}, {8, 0}});
         l.Add(Square(20, 0, 12)).Polygon({{24, 4}, {28, 4}, {28, 8}, {24, 8}});
         l.Add(moxtest::RegularPolygon(30, 60, 0, 10));
         l.Add(moxtest::RegularPolygon(60, 100, 0, 30)).second = 2;
         l.Add({{0, 40}, {-4, 46}, {0, 52}, {6, 48}, {12, 52}, {8, 46}, {12, 40}, {6, 44}});
       }},
      {"grid", [](TDFLevText& l) { moxtest::GenerateDFGrid(l, 6, 4); }},
      // Two pillars that touch at a corner, and one that touches the outer wall at a corner.
      {"touching_holes",
       [](TDFLevText& l) {
         l.Add({{0, 0}, {0, 20}, {0, 40}, {40, 40}, {40, 0}})
             .Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}})
             .Polygon({{20, 20}, {30, 20}, {30, 30}, {20, 30}})
             .Polygon({{0, 20}, {5, 15}, {10, 20}, {5, 25}});
       }},
      // The middle room repeats its corner (16, 8) as vertex 4.
      {"repeated_corner",
       [](TDFLevText& l) {
         moxtest::ThreeRooms(l, -2, -6);
         l.sectors[1].vertices.push_back({16, 8});
         l.sectors[1].walls = {{0, 1, 0, 0, 0, 0},
                               {1, 2, 0, 0, 0, -1},
                               {2, 4, 0, 0, 0, -1},
                               {4, 3, 0, 0, 0, 2},
                               {3, 0, 0, 0, 0, -1}};
       }},
  };
  moxtest::TempDir dir;
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ImportCase(dir, c));
    EXPECT_EQ(GeometryFindings(), std::vector<std::string>{});

    const int sectors = Level->sectors.Count();
    ASSERT_TRUE(ReadBackAsJkl(dir, c));
    EXPECT_EQ(Level->sectors.Count(), sectors);
    EXPECT_EQ(GeometryFindings(), std::vector<std::string>{});
    moxtest::ExpectConvexAndMirrored(*Level);
  }
  ResetLevel();
  ResetMessages();
}

// A door whose height, or a room whose width, the level file cannot hold is a closed door: the
// JKL holds no opening of no size in its neighbours, and only the surfaces of no area that the
// import names are listed, in the sector it names. At scale 200, 0.01 of the file is 0.00005 of
// the level, which the JKL writer takes for none, and so does the import.
TEST(ImportedLevelChecks, FeaturesThinnerThanTheJklHoldsAreListedOnlyWhereTheImportSays) {
  struct TThinCase {
    TLevelCase level;
    int imported; // the surfaces of sector 1 listed after the import
    int written;  // and after the JKL was written and read back
  };
  const auto sliver = [](TDFLevText& l) {
    l.Add(Square(0, 0, 8));
    l.Add({{8, 0}, {8, 8}, {8.01, 8}, {8.01, 0}});
    l.Add(Square(8.01, 0, 8));
    for (int k = 0; k < 2; ++k) {
      l.sectors[static_cast<size_t>(k)].walls[2].adjoin = k + 1;
      l.sectors[static_cast<size_t>(k) + 1].walls[0].adjoin = k;
    }
  };
  const std::vector<TThinCase> cases = {
      // The door's four walls.
      {{"thin_door", [](TDFLevText& l) { moxtest::ThreeRooms(l, -4, -4.01); }, 200.0}, 4, 4},
      // The sliver's floor, ceiling and short walls, whose corners the import put at one place
      // (the JKL would write them as one).
      {{"sliver", sliver, 200.0}, 4, 4},
      // No step.
      {{"thin_step", [](TDFLevText& l) { moxtest::TwoRooms(l, -0.01, -8); }, 200.0}, 0, 0},
  };
  moxtest::TempDir dir;
  for (const TThinCase& c : cases) {
    SCOPED_TRACE(c.level.name);
    ASSERT_TRUE(ImportCase(dir, c.level));
    const std::string listed = "Incorrect normal - surface must be invalid! (sector 1)";
    EXPECT_EQ(GeometryFindings(),
              std::vector<std::string>(static_cast<size_t>(c.imported), listed));
    ASSERT_TRUE(ReadBackAsJkl(dir, c.level));
    EXPECT_EQ(GeometryFindings(), std::vector<std::string>(static_cast<size_t>(c.written), listed));
  }
  ResetLevel();
  ResetMessages();
}

// A sector left out for any reason leaves its neighbours' walls whole, and a closed door keeps
// its sector without openings of no height in its neighbours: only the door's walls, which have
// no area, are listed, as the import's warning says.
TEST(ImportedLevelChecks, NeighboursOfSectorsLeftOutAndOfClosedDoorsPassTheChecks) {
  const std::vector<TLevelCase> cases = {
      {"upside_down", [](TDFLevText& l) { moxtest::ThreeRooms(l, -6, -2); }},
      {"out_of_range",
       [](TDFLevText& l) {
         moxtest::ThreeRooms(l, -2, -6);
         l.sectors[1].vertices[2].first = 1e300;
       }},
      {"cycles",
       [](TDFLevText& l) {
         moxtest::ThreeRooms(l, -2, -6);
         for (int k = 0; k < 21; ++k)
           l.sectors[1].Polygon(Square(8.5 + 0.3 * (k % 7), 1 + 2 * (k / 7), 0.1));
       }},
      {"door", [](TDFLevText& l) { moxtest::ThreeRooms(l, -4, -4); }},
  };
  moxtest::TempDir dir;
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ImportCase(dir, c));
    moxtest::ExpectConvexAndMirrored(*Level);
    const bool door = std::string(c.name) == "door";
    ASSERT_EQ(Level->sectors.Count(), door ? 3 : 2);
    const std::vector<std::string> doorWalls(
        door ? 4 : 0, "Incorrect normal - surface must be invalid! (sector 1)");
    EXPECT_EQ(GeometryFindings(), doorWalls);

    ASSERT_TRUE(ReadBackAsJkl(dir, c));
    EXPECT_EQ(GeometryFindings(), doorWalls);
  }
  ResetLevel();
  ResetMessages();
}

} // namespace
} // namespace mox
