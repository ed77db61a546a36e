#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/geometry/DFSectors.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include "../../DFLevelChecks.h"
#include "../../DFLevelText.h"
#include "../../FileFixtures.h"
#include "../../FuzzSeeds.h"
#include "../../MessageFixtures.h"
#include "../../RefusedImport.h"
#include "../../TextureCoordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace mox;
using moxtest::RecordedLines;
using moxtest::Square;
using moxtest::TDFLevText;

namespace {

constexpr char kNoObjects[] = "O 1.1\r\nLEVELNAME TEST\r\nOBJECTS 0\r\n";

class DFImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
    ResetTemplateLib();
    Progress.ResetRecord();
    oldBase = BaseDir;
    BaseDir = dir.Path() + "/prog/";
    moxtest::WriteBytes(dir / "prog/MoxData/df2jk.lst",
                        "# Dark Forces logics\r\nshield shieldrecharge # the blue one\r\n"
                        "PLAYER\r\nSHIELD later\r\n");
  }
  void TearDown() override {
    BaseDir = oldBase;
    ResetTemplateLib();
    ResetLevel();
    ResetMessages();
    Progress.ResetRecord();
  }

  // Writes name.LEV (and name.O unless objects is empty) and imports the LEV.
  bool Import(const TDFLevText& lev, const std::string& objects = kNoObjects, int mode = 1,
              double scale = 1.0, const std::string& name = "lev") {
    levPath = dir / (name + ".LEV");
    moxtest::WriteBytes(levPath, lev.Text());
    moxtest::KeepFuzzSeed("df_" + name + ".lev", lev.Text());
    if (!objects.empty()) moxtest::WriteBytes(dir / (name + ".O"), objects);
    const bool ok = Level->ImportLEV(levPath, mode, scale);
    if (ok) moxtest::ExpectConvexAndMirrored(*Level);
    return ok;
  }

  // The number of the line of the LEV text that holds `what` (from 1).
  static int LineOf(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
      if (text[i] == '\n') ++line;
    return line;
  }

  moxtest::TempDir dir;
  std::string oldBase;
  std::string levPath;
};

double MinZ(const TJKSurface* s) {
  double z = s->GetVertex(0)->z;
  for (int k = 1; k < s->VertexCount(); ++k)
    z = std::min(z, s->GetVertex(k)->z);
  return z;
}

double MaxZ(const TJKSurface* s) {
  double z = s->GetVertex(0)->z;
  for (int k = 1; k < s->VertexCount(); ++k)
    z = std::max(z, s->GetVertex(k)->z);
  return z;
}

// The wall surfaces of the level that have no adjoin.
int SolidWalls() {
  int n = 0;
  for (const TJKSector* s : Level->sectors)
    for (int k = 2; k < s->surfaces.Count(); ++k)
      if (!s->surfaces[k]->Adjoin) ++n;
  return n;
}

TEST_F(DFImportTest, CoordinatesScaleAndLightFollowTheLevel) {
  TDFLevText lev;
  moxtest::TDFTextSector& s = lev.Add({{80, -40}, {80, 0}, {120, 0}, {120, -40}}, -8, -48);
  s.ambient = 20;
  ASSERT_TRUE(Import(lev, kNoObjects, 1, 40.0));
  EXPECT_DOUBLE_EQ(Level->PPU, 320.0);
  EXPECT_EQ(Level->MasterCMP, "");
  ASSERT_EQ(Level->sectors.Count(), 1);
  const TJKSector* sector = Level->sectors[0];
  const int at = sector->FindVX(2, -1, 0.2);
  ASSERT_GE(at, 0);
  EXPECT_DOUBLE_EQ(sector->vertices[at]->z, 0.2);
  EXPECT_DOUBLE_EQ(sector->Ambient, 20.0 / 31);
  const TTXVertex* tx = sector->surfaces[3]->TXVertices->GetItem(2);
  EXPECT_FLOAT_EQ(tx->Intensity, 20.0f / 31);
  EXPECT_FLOAT_EQ(tx->G, 20.0f / 31);
  // Renumbered and recalculated: the floor's normal points up, into the sector.
  EXPECT_EQ(sector->surfaces[4]->num, 4);
  EXPECT_NEAR(sector->surfaces[0]->normal.z, 1.0, 1e-12);
  EXPECT_EQ(Progress.Recorded().msgs, std::vector<std::string>{"Loading Sectors..."});
  EXPECT_EQ(Progress.Recorded().resets, std::vector<int>{1});
  EXPECT_EQ(Progress.Recorded().steps, 1);
  EXPECT_GE(Progress.Recorded().hides, 1);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(DFImportTest, TextureModesNameTheMaterials) {
  TDFLevText lev;
  moxtest::TDFTextSector& s = lev.Add(Square(0, 0, 8));
  s.floorTex = 1;
  s.ceilTex = 9; // no such texture
  s.walls[0].mid = 1;
  s.walls[1].mid = -1;
  ASSERT_TRUE(Import(lev, kNoObjects, 1));
  const TJKSector* keep = Level->sectors[0];
  EXPECT_EQ(keep->surfaces[0]->Material, "ROCK01.mat");
  EXPECT_EQ(keep->surfaces[1]->Material, "DFLT.MAT");
  EXPECT_EQ(keep->surfaces[2]->Material, "ROCK01.mat");
  EXPECT_EQ(keep->surfaces[3]->Material, "");
  EXPECT_EQ(keep->surfaces[4]->Material, "DEFAULT.mat");

  ASSERT_TRUE(Import(lev, kNoObjects, 0));
  const TJKSector* dflt = Level->sectors[0];
  for (int k : {0, 1, 2, 4})
    EXPECT_EQ(dflt->surfaces[k]->Material, "DFLT.MAT") << k;
  EXPECT_EQ(dflt->surfaces[3]->Material, "");
}

// Two rooms side by side, the second 2 units higher: the low room's wall becomes a solid step
// with the lower texture and an opening above it; the high room's wall is its mirror.
TEST_F(DFImportTest, StepBetweenTwoRoomsIsSplitAndLinked) {
  TDFLevText lev;
  moxtest::TwoRooms(lev, -2, -8);
  lev.sectors[0].walls[2].bot = 2;
  lev.sectors[0].walls[2].top = 3;
  ASSERT_TRUE(Import(lev));
  ASSERT_EQ(Level->sectors.Count(), 2);
  const TJKSector* low = Level->sectors[0];
  const TJKSector* high = Level->sectors[1];
  ASSERT_EQ(low->surfaces.Count(), 7);
  ASSERT_EQ(high->surfaces.Count(), 6);
  const TJKSurface* step = low->surfaces[5];
  const TJKSurface* opening = low->surfaces[6];
  EXPECT_EQ(step->Material, "STEP.mat");
  EXPECT_DOUBLE_EQ(MinZ(step), 0.0);
  EXPECT_DOUBLE_EQ(MaxZ(step), 2.0);
  EXPECT_EQ(step->Adjoin, nullptr);
  EXPECT_DOUBLE_EQ(MinZ(opening), 2.0);
  EXPECT_DOUBLE_EQ(MaxZ(opening), 8.0);
  EXPECT_EQ(opening->Adjoin, high->surfaces[2]);
  EXPECT_EQ(opening->SurfFlags & 0xFF, 0);
  EXPECT_EQ(high->surfaces[2]->Adjoin, opening);
  EXPECT_EQ(SolidWalls(), 7);
}

TEST_F(DFImportTest, StepWithBothPiecesDecodesTheTexturesWithTheirSign) {
  TDFLevText lev;
  moxtest::TwoRooms(lev, -2, -6);
  lev.sectors[0].walls[2] = {2, 3, 1, 3, -1, 1};
  ASSERT_TRUE(Import(lev));
  const TJKSector* low = Level->sectors[0];
  ASSERT_EQ(low->surfaces.Count(), 8);
  EXPECT_EQ(low->surfaces[5]->Material, "");
  EXPECT_DOUBLE_EQ(MaxZ(low->surfaces[5]), 2.0);
  EXPECT_DOUBLE_EQ(MinZ(low->surfaces[6]), 2.0);
  EXPECT_DOUBLE_EQ(MaxZ(low->surfaces[6]), 6.0);
  EXPECT_EQ(low->surfaces[6]->Material, "ROCK01.mat");
  EXPECT_NE(low->surfaces[6]->Adjoin, nullptr);
  EXPECT_EQ(low->surfaces[7]->Material, "TOP.mat");
  EXPECT_DOUBLE_EQ(MinZ(low->surfaces[7]), 6.0);
  // The high room's wall lies inside the low room's range: it is not split.
  EXPECT_EQ(Level->sectors[1]->surfaces.Count(), 6);
}

TEST_F(DFImportTest, NeighbourAboveTheCeilingLeavesTheWallWhole) {
  TDFLevText lev;
  moxtest::TwoRooms(lev, -10, -16);
  ASSERT_TRUE(Import(lev));
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 6);
  EXPECT_EQ(Level->sectors[1]->surfaces.Count(), 6);
  EXPECT_EQ(SolidWalls(), 8);
}

// A 40 by 40 room with two 10 by 10 pillars that meet at a corner, each with a vertex of its own
// there, is imported with all of its 1,400 square units of floor and nothing inside a pillar.
TEST_F(DFImportTest, PillarsThatMeetAtACornerLeaveTheRoomWhole) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 40))
      .Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}})
      .Polygon({{20, 20}, {30, 20}, {30, 30}, {20, 30}});
  ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, "pillars"));
  double area = 0;
  for (const TJKSector* s : Level->sectors) {
    const TJKSurface* floor = s->surfaces[0];
    for (int k = 0; k < floor->VertexCount(); ++k) {
      const TJKVertex* p = floor->GetVertex(k);
      const TJKVertex* q = floor->GetVertex(floor->NextVx(k));
      area += (p->x * q->y - q->x * p->y) / 2;
    }
    EXPECT_FALSE(IsInSector(s, 15, 15, 4));
    EXPECT_FALSE(IsInSector(s, 25, 25, 4));
  }
  EXPECT_NEAR(area, 1400, 1e-6);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// Two walls that name each other as adjoins but differ in length, or lie apart, make no adjoin:
// each stays solid, and the designer is told which sectors they join and where they are.
TEST_F(DFImportTest, AdjoiningWallsThatDoNotMatchAreSolidAndWarned) {
  struct TCase {
    const char* name;
    std::vector<std::pair<double, double>> second; // the second room's corners
  };
  const std::vector<TCase> cases = {
      {"shorter", {{8, 0}, {8, 6}, {16, 6}, {16, 0}}},
      {"longer", {{8, -2}, {8, 8}, {16, 8}, {16, -2}}},
      {"apart", {{9, 0}, {9, 8}, {16, 8}, {16, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TDFLevText lev;
    lev.Add(Square(0, 0, 8)).name = "HALL";
    lev.Add(c.second);
    lev.sectors[0].walls[2].adjoin = 1;
    lev.sectors[1].walls[0].adjoin = 0;
    ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, c.name));
    EXPECT_EQ(SolidWalls(), 8);
    EXPECT_EQ(RecordedLines("Warning: "),
              (std::vector<std::string>{
                  "A wall of sector 0 (HALL) adjoins sector 1, whose walls there differ from it in "
                  "length or place: no adjoin joins them, and the wall is solid (surface 4 of "
                  "sector 0 in the level)",
                  "A wall of sector 1 adjoins sector 0 (HALL), whose walls there differ from it in "
                  "length or place: no adjoin joins them, and the wall is solid (surface 2 of "
                  "sector 1 in the level)"}));
  }
  // Walls of the same ends are joined in silence.
  ResetMessages();
  TDFLevText lev;
  moxtest::TwoRooms(lev, 0, -8);
  ASSERT_TRUE(Import(lev));
  EXPECT_EQ(SolidWalls(), 6);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// The middle of three rooms is left out for each reason the import has: the walls of its
// neighbours towards it stay one solid wall each, neither split by its heights nor joined.
TEST_F(DFImportTest, WallsTowardsASectorLeftOutStayWhole) {
  struct TCase {
    const char* name;
    std::function<void(moxtest::TDFTextSector&)> spoil;
    std::vector<std::string> warnings;
    std::vector<std::string> boxes; // beside the name of the LEV
    int sectors;
  };
  const std::vector<TCase> cases = {
      {"upside_down",
       [](moxtest::TDFTextSector& b) {
         // Both its heights lie between the neighbours' floor and ceiling.
         b.floor = -6;
         b.ceiling = -2;
       },
       {"The ceiling of sector 1 lies below its floor. Sector ignored"},
       {},
       2},
      {"not_a_number",
       [](moxtest::TDFTextSector& b) { b.vertices[1].first = std::nan(""); },
       {"Sector 1 has a value out of range. Sector ignored"},
       {},
       2},
      {"huge",
       [](moxtest::TDFTextSector& b) { b.vertices[1].second = 1e300; },
       {"Sector 1 has a value out of range. Sector ignored"},
       {},
       2},
      {"cycles",
       [](moxtest::TDFTextSector& b) {
         for (int k = 0; k < kMaxDFCycles; ++k)
           b.Polygon(Square(8.5 + 0.3 * (k % 7), 1 + 2 * (k / 7), 0.1));
       },
       {"Sector 1 has more than 21 wall cycles. Sector ignored"},
       {},
       2},
      {"inside_out",
       [](moxtest::TDFTextSector& b) {
         for (moxtest::TDFTextWall& w : b.walls)
           std::swap(w.v1, w.v2);
       },
       {"The sector is all inside out 1"},
       {},
       2},
      {"open",
       [](moxtest::TDFTextSector& b) { b.walls.pop_back(); },
       {"Icomplete cycle in sector 1"},
       {},
       2},
      // A wall of a vertex the sector lacks ends the reading: the third room is never read.
      {"missing_vertex",
       [](moxtest::TDFTextSector& b) { b.walls[3].v2 = 9; },
       {},
       {"Vertex Index is out of bounds: 9"},
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TDFLevText lev;
    // Its heights would split both neighbours' walls into three pieces.
    moxtest::ThreeRooms(lev, -2, -6);
    c.spoil(lev.sectors[1]);
    ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, c.name));
    ASSERT_EQ(Level->sectors.Count(), c.sectors);
    for (const TJKSector* s : Level->sectors) {
      EXPECT_EQ(s->surfaces.Count(), 6) << "sector " << s->num;
      for (const TJKSurface* sf : s->surfaces)
        EXPECT_EQ(sf->Adjoin, nullptr) << "sector " << s->num << " surface " << sf->num;
    }
    EXPECT_EQ(SolidWalls(), 4 * c.sectors);
    EXPECT_EQ(RecordedLines("Warning: "), c.warnings);
    EXPECT_EQ(RecordedMessages().boxes, c.boxes);
  }
}

// A corner repeated at the same point under another vertex index (a wall of no length) is left
// out of its sector, whose cycle closes over it: the room is built and joined to its neighbours.
TEST_F(DFImportTest, RepeatedCornerIsLeftOutAndTheRoomKept) {
  struct TCase {
    const char* name;
    std::vector<moxtest::TDFTextWall> walls; // of the middle room, beside vertex 4
    std::pair<double, double> repeated;      // vertex 4
  };
  const std::vector<TCase> cases = {
      // Its corner (16, 8) twice, as vertices 2 and 4.
      {"middle",
       {{0, 1, 0, 0, 0, 0},
        {1, 2, 0, 0, 0, -1},
        {2, 4, 0, 0, 0, -1},
        {4, 3, 0, 0, 0, 2},
        {3, 0, 0, 0, 0, -1}},
       {16, 8}},
      // Its first corner (8, 0) twice, the wall of no length last in the list.
      {"wrapping",
       {{0, 1, 0, 0, 0, 0},
        {1, 2, 0, 0, 0, -1},
        {2, 3, 0, 0, 0, 2},
        {3, 4, 0, 0, 0, -1},
        {4, 0, 0, 0, 0, -1}},
       {8, 0}},
      // A wall from a vertex back to itself (vertex 4 unused).
      {"self",
       {{0, 1, 0, 0, 0, 0},
        {1, 1, 0, 0, 0, -1},
        {1, 2, 0, 0, 0, -1},
        {2, 3, 0, 0, 0, 2},
        {3, 0, 0, 0, 0, -1}},
       {0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TDFLevText lev;
    moxtest::ThreeRooms(lev, -2, -6);
    moxtest::TDFTextSector& middle = lev.sectors[1];
    middle.vertices.push_back(c.repeated);
    middle.walls = c.walls;
    ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, c.name));
    ASSERT_EQ(Level->sectors.Count(), 3);
    EXPECT_EQ(Level->sectors[1]->surfaces.Count(), 6);
    // Each outer room's wall towards the middle one is split into a step, an opening and a
    // lintel; the openings are joined to the middle room's walls.
    for (const int k : {0, 2})
      EXPECT_EQ(Level->sectors[k]->surfaces.Count(), 8) << k;
    int adjoined = 0;
    for (const TJKSurface* sf : Level->sectors[1]->surfaces)
      if (sf->Adjoin) ++adjoined;
    EXPECT_EQ(adjoined, 2);
    EXPECT_TRUE(RecordedMessages().lines.empty());
  }
}

// A closed door (a sector whose floor is at its ceiling) between two rooms is kept, with walls of
// no area; the rooms' walls towards it get no opening of no height, and the door is named in
// one warning.
TEST_F(DFImportTest, ClosedDoorIsKeptWithoutOpeningsAndWarned) {
  for (const char* name : {"DOOR1", ""}) {
    SCOPED_TRACE(name);
    ResetMessages();
    TDFLevText lev;
    moxtest::ThreeRooms(lev, -4, -4);
    lev.sectors[1].name = name;
    ASSERT_TRUE(Import(lev));
    ASSERT_EQ(Level->sectors.Count(), 3);
    for (const TJKSector* s : Level->sectors) {
      EXPECT_EQ(s->surfaces.Count(), 6) << "sector " << s->num;
      for (const TJKSurface* sf : s->surfaces)
        EXPECT_EQ(sf->Adjoin, nullptr) << "sector " << s->num << " surface " << sf->num;
    }
    const TJKSector* door = Level->sectors[1];
    EXPECT_DOUBLE_EQ(MinZ(door->surfaces[2]), 4.0);
    EXPECT_DOUBLE_EQ(MaxZ(door->surfaces[2]), 4.0);
    const std::string named = *name ? std::string(" (") + name + ")" : std::string();
    EXPECT_EQ(RecordedLines("Warning: "),
              std::vector<std::string>{
                  "Sector 1" + named +
                  " has its floor at its ceiling (a closed door). Its walls have no area: the "
                  "consistency check lists them as \"Incorrect normal - surface must be "
                  "invalid!\" in sector 1"});
  }

  // A door that is cut into parts names every sector it became.
  ResetMessages();
  TDFLevText lev;
  lev.Add({{0, 0}, {0, 8}, {4, 8}, {4, 4}, {8, 4}, {8, 0}}, -2, -2).name = "LDOOR";
  ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, "ldoor"));
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{
                "Sector 0 (LDOOR) has its floor at its ceiling (a closed door). Its walls have no "
                "area: the consistency check lists them as \"Incorrect normal - surface must be "
                "invalid!\" in sectors 0, 1"});
}

// Three rooms in a row along X, the middle one `width` wide, each joined to the next.
void RoomsAroundASliver(TDFLevText& lev, double width) {
  lev.Add(Square(0, 0, 8));
  lev.Add({{8, 0}, {8, 8}, {8 + width, 8}, {8 + width, 0}});
  lev.Add(Square(8 + width, 0, 8));
  for (int k = 0; k < 2; ++k) {
    lev.sectors[static_cast<size_t>(k)].walls[2].adjoin = k + 1;
    lev.sectors[static_cast<size_t>(k) + 1].walls[0].adjoin = k;
  }
}

int Adjoined() {
  int n = 0;
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* sf : s->surfaces)
      if (sf->Adjoin) ++n;
  return n;
}

// A height or a width that the level file cannot hold (its writer takes vertices within 0.0001
// for one) is taken as none. A door whose ceiling is that close to its floor is a closed door,
// and so is a sector that narrow: kept, named, and without openings from its neighbours. A step
// that low is no step, and a second altitude that small no sector below. At scale 200, 0.01 of
// the file is 0.00005 of the level; 0.03 is 0.00015, which the file holds.
TEST_F(DFImportTest, HeightsAndWidthsTheLevelFileCannotHoldAreNone) {
  const std::string closedDoor =
      "Sector 1 has its floor at its ceiling (a closed door), as its ceiling is closer to its "
      "floor than the level file holds (0.0001). Its walls have no area: the consistency check "
      "lists them as \"Incorrect normal - surface must be invalid!\" in sector 1";
  const std::string sliver =
      "Sector 1 is narrower than the level file holds (0.0001), so it is taken as a closed door: "
      "no opening leads into it, and its corners there are put at one place. The consistency "
      "check lists its surfaces of no area as \"Incorrect normal - surface must be invalid!\" in "
      "sector 1";
  struct TCase {
    const char* name;
    std::function<void(TDFLevText&)> build;
    int sectors;
    std::vector<int> surfaces; // of each sector
    int adjoined;
    std::vector<std::string> warnings;
  };
  const std::vector<TCase> cases = {
      {"thin_door",
       [](TDFLevText& l) { moxtest::ThreeRooms(l, -4, -4.01); },
       3,
       {6, 6, 6},
       0,
       {closedDoor}},
      {"low_door", [](TDFLevText& l) { moxtest::ThreeRooms(l, -4, -4.03); }, 3, {8, 6, 8}, 4, {}},
      {"sliver", [](TDFLevText& l) { RoomsAroundASliver(l, 0.01); }, 3, {6, 6, 6}, 0, {sliver}},
      {"narrow", [](TDFLevText& l) { RoomsAroundASliver(l, 0.03); }, 3, {6, 6, 6}, 4, {}},
      {"thin_step", [](TDFLevText& l) { moxtest::TwoRooms(l, -0.01, -8); }, 2, {6, 6}, 2, {}},
      {"low_step", [](TDFLevText& l) { moxtest::TwoRooms(l, -0.03, -8); }, 2, {7, 6}, 2, {}},
      {"thin_second",
       [](TDFLevText& l) { l.Add(Square(0, 0, 8)).second = 0.01; },
       1,
       {6},
       0,
       {"Sector 0 has its second altitude closer to its floor than the level file holds "
        "(0.0001): no sector is made below it"}},
      {"low_second", [](TDFLevText& l) { l.Add(Square(0, 0, 8)).second = 0.03; }, 2, {6, 6}, 2, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    TDFLevText lev;
    c.build(lev);
    ASSERT_TRUE(Import(lev, kNoObjects, 1, 200.0, c.name));
    ASSERT_EQ(Level->sectors.Count(), c.sectors);
    for (int k = 0; k < c.sectors; ++k)
      EXPECT_EQ(Level->sectors[k]->surfaces.Count(), c.surfaces[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(Adjoined(), c.adjoined);
    EXPECT_EQ(RecordedLines("Warning: "), c.warnings);
  }
  // The door's ceiling is put at its floor: its walls have no height at all.
  TDFLevText lev;
  moxtest::ThreeRooms(lev, -4, -4.01);
  ASSERT_TRUE(Import(lev, kNoObjects, 1, 200.0, "thin_door"));
  EXPECT_EQ(MinZ(Level->sectors[1]->surfaces[2]), MaxZ(Level->sectors[1]->surfaces[2]));
}

// A LEV file cut in the middle keeps what it holds, with one warning naming what was read.
TEST_F(DFImportTest, CutLevelIsWarnedWithWhatWasRead) {
  TDFLevText lev;
  moxtest::ThreeRooms(lev, 0, -8);
  const std::string text = lev.Text();
  struct TCase {
    const char* name;
    size_t end; // where the file is cut
    int sectors;
    std::string warning;
  };
  const size_t third = text.find("SECTOR 2");
  const std::vector<TCase> cases = {
      {"textures", text.find(" TEXTURE: STEP"), 0, "after 2 of its 4 textures"},
      {"sectors", third, 2, "after 2 of its 3 sectors"},
      {"header", text.find(" VERTICES", third), 2, "before the vertices of sector 2"},
      {"vertices", text.find("  X: 16.00 Z: 8.00", third), 2,
       "after 1 of the 4 vertices of sector 2"},
      {"walls", text.find("  WALL LEFT: 3", third), 2, "after 3 of the 4 walls of sector 2"},
      // The file ends inside a line: the broken texture, vertex or wall is not read.
      {"inside_texture", text.find("STEP") - 1, 0, "after 2 of its 4 textures"},
      {"inside_vertex", text.find("Z: 8.00", text.find("  X: 16.00", third)) + 2, 2,
       "after 1 of the 4 vertices of sector 2"},
      {"inside_wall", text.find("ADJOIN:", text.find("  WALL LEFT: 3", third)) + 7, 2,
       "after 3 of the 4 walls of sector 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    levPath = dir / (std::string(c.name) + ".LEV");
    moxtest::WriteBytes(levPath, text.substr(0, c.end));
    moxtest::WriteBytes(dir / (std::string(c.name) + ".O"), kNoObjects);
    ASSERT_TRUE(Level->ImportLEV(levPath, 1, 1.0));
    moxtest::ExpectConvexAndMirrored(*Level);
    EXPECT_EQ(Level->sectors.Count(), c.sectors);
    const std::vector<std::string> warnings = RecordedLines("Warning: ");
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0], levPath + ": the file ends " + c.warning);
  }
}

// Rooms that are not convex become convex parts joined to each other: only the room's own walls
// stay solid.
TEST_F(DFImportTest, ShapesBecomeLinkedConvexParts) {
  struct TCase {
    const char* name;
    std::vector<std::vector<std::pair<double, double>>> cycles;
    int walls;
  };
  const std::vector<TCase> cases = {
      {"lshape", {{{0, 0}, {0, 8}, {4, 8}, {4, 4}, {8, 4}, {8, 0}}}, 6},
      {"pillar", {Square(0, 0, 12), {{4, 4}, {8, 4}, {8, 8}, {4, 8}}}, 8},
      {"polygon30", {moxtest::RegularPolygon(30, 0, 0, 20)}, 30},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDFLevText lev;
    moxtest::TDFTextSector& s = lev.Add(c.cycles[0]);
    for (size_t k = 1; k < c.cycles.size(); ++k)
      s.Polygon(c.cycles[k]);
    ASSERT_TRUE(Import(lev, kNoObjects, 1, 1.0, c.name));
    EXPECT_GE(Level->sectors.Count(), 2);
    EXPECT_EQ(SolidWalls(), c.walls);
    for (const TJKSector* sector : Level->sectors) {
      EXPECT_FALSE(IsInSector(sector, 6, 6, 4) && c.cycles.size() > 1);
      EXPECT_LE(sector->surfaces[0]->VertexCount(), 24);
    }
    EXPECT_TRUE(RecordedMessages().lines.empty());
  }
}

TEST_F(DFImportTest, SecondAltitudeSectorIsJoinedBelowTheFloor) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8)).second = 2;
  ASSERT_TRUE(Import(lev));
  ASSERT_EQ(Level->sectors.Count(), 2);
  const TJKSector* water = Level->sectors[1];
  EXPECT_EQ(water->Flags, 2);
  EXPECT_DOUBLE_EQ(MinZ(water->surfaces[0]), -2.0);
  EXPECT_EQ(Level->sectors[0]->surfaces[0]->Adjoin, water->surfaces[1]);
  EXPECT_EQ(water->surfaces[1]->Adjoin, Level->sectors[0]->surfaces[0]);
}

TEST_F(DFImportTest, ObjectsBecomeThingsAndLayersAreNamed) {
  TemplateLib->AddFromString("shieldrecharge none thingflags=0x8");
  TemplateLib->AddFromString("ghost none");
  TDFLevText lev;
  lev.Add(Square(0, 0, 400)).layer = 1;
  lev.Add(Square(400, 0, 400)).layer = 0;
  lev.Add(Square(800, 0, 400)).layer = 1;
  const std::string objects =
      "O 1.1\r\nLEVELNAME TEST\r\nPODS 1\r\n POD: NAME= BARREL.3DO\r\nSPRS 1\r\n SPR: "
      "SHIELD.WAX\r\nOBJECTS 4\r\n"
      "CLASS: SAFE DATA: 0 X: 80.00 Y: -8.00 Z: -40.00 PCH: 0.00 YAW: 90.00 ROL: 0.00 DIFF: 1\r\n"
      "CLASS: SPRITE DATA: 0 X: 4.00 Y: 0.00 Z: 4.00 PCH: 0.00 YAW: 0.00 ROL: 0.00 DIFF: 2\r\n"
      " SEQ\r\n  LOGIC: ITEM SHIELD\r\n SEQEND\r\n"
      "CLASS: SPIRIT DATA: 0 X: 1.00 Y: 0.00 Z: 1.00 PCH: 10.00 YAW: 20.00 ROL: 30.00 DIFF: 1\r\n"
      " SEQ\r\n  LOGIC: PLAYER\r\n  TYPE: unknown\r\n SEQEND\r\n"
      "CLASS: FRAME DATA: 0 X: 2.00 Y: 0.00 Z: 2.00 PCH: 0.00 YAW: 0.00 ROL: 0.00 DIFF: -1\r\n"
      "CLASS: SPRITE DATA: 0 X: 3.00 Y: 0.00 Z: 3.00 PCH: 0.00 YAW: 0.00 ROL: 0.00 DIFF: 1\r\n";
  moxtest::KeepFuzzSeed("df_objects.o", objects);
  ASSERT_TRUE(Import(lev, objects, 1, 40.0));
  ASSERT_EQ(Level->Things.Count(), 4);
  const TThing* safe = Level->Things[0];
  EXPECT_EQ(safe->Template, "walkplayer");
  EXPECT_DOUBLE_EQ(safe->X, 2.0);
  EXPECT_DOUBLE_EQ(safe->Y, -1.0);
  EXPECT_DOUBLE_EQ(safe->Z, 0.2);
  EXPECT_DOUBLE_EQ(safe->YAW, 90.0);
  EXPECT_EQ(safe->vals.Count(), 0);
  EXPECT_EQ(safe->Sec, nullptr);
  EXPECT_EQ(safe->layer, 0);
  // The first line of a name in the list counts, whatever its case.
  const TThing* shield = Level->Things[1];
  EXPECT_EQ(shield->Template, "shieldrecharge");
  ASSERT_EQ(shield->vals.Count(), 1);
  EXPECT_EQ(shield->vals[0]->Name, "thingflags");
  EXPECT_EQ(shield->vals[0]->AsString(), "0x1008");
  const TThing* spirit = Level->Things[2];
  EXPECT_EQ(spirit->Template, "walkplayer");
  EXPECT_DOUBLE_EQ(spirit->PCH, 10.0);
  EXPECT_DOUBLE_EQ(spirit->ROL, 30.0);
  // An object without a SEQ block keeps its difficulty.
  const TThing* frame = Level->Things[3];
  EXPECT_EQ(frame->Template, "ghost");
  ASSERT_EQ(frame->vals.Count(), 1);
  EXPECT_EQ(frame->vals[0]->AsString(), "0x6000");
  EXPECT_EQ(frame->num, 3);

  ASSERT_EQ(Level->Layers.Count(), 2);
  EXPECT_EQ(Level->GetLayerName(Level->sectors[0]->Layer), "Layer1");
  EXPECT_EQ(Level->GetLayerName(Level->sectors[1]->Layer), "Layer0");
  EXPECT_EQ(Level->sectors[2]->Layer, Level->sectors[0]->Layer);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(DFImportTest, MissingFilesBesideTheLevelAreReported) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8)).layer = 2;
  // Without the O file the geometry stays, with its numeric layers.
  ASSERT_TRUE(Import(lev, ""));
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->Layer, 2);
  EXPECT_EQ(Level->Layers.Count(), 0);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_NE(RecordedMessages().boxes[0].find(dir / "lev.O"), std::string::npos);
  EXPECT_GE(Progress.Recorded().hides, 1);

  // The O file is found whatever the case of its name; without the mapping list things keep
  // their class's template.
  ResetMessages();
  std::filesystem::remove(dir / "prog/MoxData/df2jk.lst");
  moxtest::WriteBytes(dir / "room.o",
                      "OBJECTS 1\r\nCLASS: SPRITE DATA: 0 X: 1 Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 "
                      "DIFF: 1\r\n SEQ\r\n  LOGIC: ITEM SHIELD\r\n SEQEND\r\n");
  ASSERT_TRUE(Import(lev, "", 1, 1.0, "Room"));
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Things[0]->Template, "ghost");
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{"Can't open file " + dir.Path() + "/prog/MoxData/df2jk.lst"});
}

TEST_F(DFImportTest, RefusedScaleAndMissingLevelLeaveTheLevel) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  ASSERT_TRUE(Import(lev));
  for (const double scale : {0.0, -40.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
    ResetMessages();
    EXPECT_FALSE(Level->ImportLEV(levPath, 1, scale));
    EXPECT_EQ(Level->sectors.Count(), 1);
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"Can't import " + levPath +
                                       ": the scaling factor must be a positive number"});
  }
  ResetMessages();
  EXPECT_FALSE(Level->ImportLEV(dir / "missing.lev", 1, 40.0));
  EXPECT_EQ(Level->sectors.Count(), 1);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_NE(RecordedMessages().boxes[0].find(dir / "missing.lev"), std::string::npos);
}

// Problems of single values are reported and the reading goes on; a walls' adjoin to no sector
// leaves the wall solid.
TEST_F(DFImportTest, BadValuesAreReportedAndTheRestIsRead) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  lev.Add(Square(8, 0, 8));
  lev.sectors[0].walls[1].adjoin = 7;
  std::string text = lev.Text();
  const auto replace = [&text](const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace(" AMBIENT 31", " AMBIENT bright");
  replace(" FLAGS 0 0 0", " FLAGS -x 0 0");
  replace(" FLOOR ALTITUDE 0.00", " FLOOR ALTITUDE zero");
  levPath = dir / "bad.LEV";
  moxtest::WriteBytes(levPath, text);
  moxtest::WriteBytes(dir / "bad.O", kNoObjects);
  ASSERT_TRUE(Level->ImportLEV(levPath, 1, 1.0));
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_DOUBLE_EQ(Level->sectors[0]->Ambient, 0.0);
  EXPECT_EQ(SolidWalls(), 8);
  moxtest::ExpectConvexAndMirrored(*Level);
  const std::string in = " in file " + levPath;
  const std::vector<std::string> errors = {
      "Invalid integer at line " + std::to_string(LineOf(text, "AMBIENT bright")) + in + ": BRIGHT",
      "Conversion error at line " + std::to_string(LineOf(text, "ALTITUDE zero")) + in,
      "Invalid dword at line " + std::to_string(LineOf(text, "FLAGS -x")) + in + ": -X",
  };
  EXPECT_EQ(RecordedLines("Error: "), errors);
  // One box for the import.
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"3 errors while importing " + levPath +
                                     ", listed in the Messages window. The first:\n" +
                                     errors.front()});
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{
                "A wall of sector 0 adjoins sector 7, which the level does not have. The wall is "
                "solid"});
}

// A count that is no number, or a wall of a vertex the sector lacks, ends the reading; what was
// read before is finished and the objects are read.
TEST_F(DFImportTest, ErrorsEndTheReadingAndKeepWhatWasRead) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  lev.Add(Square(8, 0, 8));
  lev.Add(Square(16, 0, 8));
  const std::string objects =
      "OBJECTS 1\r\nCLASS: SAFE DATA: 0 X: 1 Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n";
  std::string text = lev.Text();
  const size_t second = text.find("SECTOR 1");
  text.replace(text.find(" VERTICES 4", second), 11, " VERTICES four");
  levPath = dir / "count.LEV";
  moxtest::WriteBytes(levPath, text);
  moxtest::WriteBytes(dir / "count.O", objects);
  ASSERT_TRUE(Level->ImportLEV(levPath, 1, 1.0));
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->Layer, 0);
  EXPECT_EQ(Level->Layers.Count(), 1);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"File " + levPath + ": Error at line " +
                                     std::to_string(LineOf(text, "VERTICES four")) +
                                     ": 'FOUR' is not a valid integer value"});

  ResetMessages();
  lev.sectors[1].walls[3].v2 = 9;
  ASSERT_TRUE(Import(lev, objects));
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Vertex Index is out of bounds: 9"});
}

// An object whose position or angle the level cannot hold ends the reading of the O file at its
// line; the objects before it stay.
TEST_F(DFImportTest, ObjectNumbersTheLevelCannotHoldEndTheReading) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  const std::string good = "CLASS: SAFE DATA: 0 X: 1 Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n";
  struct TCase {
    const char* field;
    const char* value;
  };
  const std::vector<TCase> cases = {{"X", "nan"},     {"Y", "INF"},  {"Z", "-inf"},
                                    {"X", "1e300"},   {"Z", "-2e9"}, {"YAW", "nan"},
                                    {"PCH", "1e300"}, {"ROL", "inf"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    ResetMessages();
    std::string bad = good;
    const std::string field = std::string(c.field) + ": ";
    const size_t at = bad.find(field) + field.size();
    bad.replace(at, bad.find(' ', at) - at, c.value);
    const std::string objects = "O 1.1\r\nOBJECTS 3\r\n" + good + bad + good;
    moxtest::KeepFuzzSeed("df_nan.o", objects);
    ASSERT_TRUE(Import(lev, objects, 1, 1.0, "nan"));
    ASSERT_EQ(Level->Things.Count(), 1);
    EXPECT_DOUBLE_EQ(Level->Things[0]->X, 1.0);
    EXPECT_EQ(Level->Layers.Count(), 1);
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{"File " + dir / "nan.O" + ": Error at line 4: " + c.field +
                                       " is not a number the level can hold"});
  }
}

// The bound holds for the level coordinates, after the scale: a tiny scale makes small numbers of
// the file huge ones of the level. The sectors beyond it are left out (their neighbours' walls
// stay solid), and an object beyond it ends the reading of the O file at its line.
TEST_F(DFImportTest, LevelCoordinatesBeyondTheBoundAfterTheScaleAreRefused) {
  const std::string objects =
      "O 1.1\r\nOBJECTS 1\r\nCLASS: SAFE DATA: 0 X: 12 Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n";
  struct TCase {
    double scale;
    int sectors;
    std::vector<std::string> warnings;
    int things;
  };
  const std::vector<TCase> cases = {
      // The first room reaches 8e8, the second 1.6e9, the object 1.2e9.
      {1e-8, 1, {"Sector 1 has a value out of range. Sector ignored"}, 0},
      {1e-160,
       0,
       {"Sector 0 has a value out of range. Sector ignored",
        "Sector 1 has a value out of range. Sector ignored"},
       0},
      {1e-7, 2, {}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.scale);
    ResetMessages();
    TDFLevText lev;
    moxtest::TwoRooms(lev, 0, -8);
    ASSERT_TRUE(Import(lev, objects, 1, c.scale, "tiny"));
    EXPECT_EQ(Level->sectors.Count(), c.sectors);
    EXPECT_EQ(SolidWalls(), c.sectors == 2 ? 6 : 4 * c.sectors);
    EXPECT_EQ(RecordedLines("Warning: "), c.warnings);
    EXPECT_EQ(Level->Things.Count(), c.things);
    EXPECT_EQ(RecordedMessages().boxes,
              c.things ? std::vector<std::string>{}
                       : std::vector<std::string>{"File " + dir / "tiny.O" +
                                                  ": Error at line 3: X is not a number the level "
                                                  "can hold"});
  }
}

// A level whose sectors the level's files cannot hold is refused whole before the open level
// changes, naming the sector and the Dark Forces sector it comes from. Here a short wall of the
// second room (0.05 long, 0.000125 once scaled by 400) runs past the corner of the first, within
// 0.0001 of both its ends: the JKL's pooling would write both as the first room's corner.
TEST_F(DFImportTest, LevelTheFilesCannotHoldIsRefusedAndTheOpenLevelStays) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  lev.Add({{0, -8}, {0, 0}, {7.98, 0}, {8.03, 0}, {8, -8}}).name = "LEDGE";
  moxtest::ExpectImportRefused(
      dir, [&] { return Import(lev, kNoObjects, 1, 400.0, "ledge"); },
      "Can't import " + dir / "ledge.LEV" +
          ": Sector 1 vertices 1 and 2 would be written as one vertex, as the JKL joins vertices "
          "within 0.0001 of each other. Sector 1 is made from Dark Forces sector 1 (LEDGE)." +
          moxtest::kRefusedImportEnd);
  // A level the files can hold replaces the open one, its header values kept, its PPU its own
  // (8 pixels a Dark Forces unit), and its texture coordinates follow that PPU: the 8 units of a
  // room at scale 8 are one unit of the level and 64 pixels.
  ResetMessages();
  TDFLevText room;
  room.Add(Square(0, 0, 8));
  ASSERT_TRUE(Import(room, kNoObjects, 1, 8.0, "room"));
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_DOUBLE_EQ(Level->Gravity, 3.5);
  EXPECT_DOUBLE_EQ(Level->PPU, 64.0);
  const TJKSurface* floor = Level->sectors[0]->surfaces[0];
  EXPECT_FLOAT_EQ(moxtest::USpan(floor), 64.0f);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

// An O file that ends before its count of objects keeps the objects it holds, with a warning.
TEST_F(DFImportTest, CutObjectFileIsWarnedWithWhatWasRead) {
  TDFLevText lev;
  lev.Add(Square(0, 0, 8));
  std::string objects = "O 1.1\r\nOBJECTS 7\r\n";
  for (int k = 0; k < 4; ++k)
    objects +=
        "CLASS: SPRITE DATA: 0 X: " + std::to_string(k) +
        " Y: 0 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n SEQ\r\n  LOGIC: ITEM SHIELD\r\n SEQEND\r\n";
  ASSERT_TRUE(Import(lev, objects, 1, 1.0, "cut"));
  EXPECT_EQ(Level->Things.Count(), 4);
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{dir / "cut.O" + ": the file ends after 4 of its 7 objects"});

  // The file ending inside an object's line: that object is not read.
  for (const char* end : {"Z: 1", "DIFF: "}) {
    SCOPED_TRACE(end);
    ResetMessages();
    const std::string cut =
        objects + "CLASS: SPRITE DATA: 0 X: 9 Y: 2 Z: 1 PCH: 0 YAW: 0 ROL: 0 DIFF: 1";
    ASSERT_TRUE(Import(lev, cut.substr(0, cut.rfind(end)), 1, 1.0, "cut"));
    EXPECT_EQ(Level->Things.Count(), 4);
    EXPECT_EQ(RecordedLines("Warning: "),
              std::vector<std::string>{dir / "cut.O" + ": the file ends after 4 of its 7 objects"});
    EXPECT_TRUE(RecordedMessages().boxes.empty());
  }
  // Such a line where the file goes on is read as it always was: a line without its DIFF (or
  // its last numbers) is an object, the fields it lacks 0, and not an Error for each object.
  ResetMessages();
  ASSERT_TRUE(Import(lev, objects + "CLASS: SPRITE DATA: 0 X: 9 Y: 2\r\n\r\n", 1, 1.0, "cut"));
  EXPECT_EQ(Level->Things.Count(), 5);
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  // A count that is met is not warned about, whatever follows.
  ResetMessages();
  objects.replace(objects.find("OBJECTS 7"), 9, "OBJECTS 3");
  ASSERT_TRUE(Import(lev, objects, 1, 1.0, "cut"));
  EXPECT_EQ(Level->Things.Count(), 3);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(DFImportTest, GeneratedGridOfStepsPillarsAndNotchesImportsWhole) {
  TDFLevText lev;
  moxtest::GenerateDFGrid(lev, 6, 4);
  ASSERT_EQ(lev.sectors.size(), 32u);
  ASSERT_TRUE(Import(lev, kNoObjects, 1, 8.0, "grid"));
  EXPECT_GT(Level->sectors.Count(), 32);
  int adjoined = 0;
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* sf : s->surfaces)
      if (sf->Adjoin) ++adjoined;
  EXPECT_GT(adjoined, 100);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

} // namespace
