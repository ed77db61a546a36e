#pragma once
// Test support of the editing operations: the level's consistency rules, small synthetic levels,
// and a table of commands that each run over a fixture inside an undo record, keep the rules,
// and come back exactly with Undo.

#include "../level/CubeSector.h"
#include "EditorFixtures.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mox::test {

// What breaks the level's structure, one line per fault: a sector without vertices or surfaces,
// a corner, vertex or surface that does not belong to its sector, a surface of fewer than 3
// corners or one that repeats a corner, an adjoin that does not point back, a thing in a sector
// that is not in the level, a COG value naming an object that is not in the level. Empty for a
// sound level.
std::vector<std::string> LevelStructureProblems(const TJKLevel& lev);
// The structure's faults and those of the shapes: a vertex that no surface uses or that lies on
// another, a surface of more than 24 corners, one that is not planar or convex by the
// consistency checker's rules or faces out of its sector, an adjoin that is not a mirror, a thing
// that is not inside its sector.
std::vector<std::string> LevelProblems(const TJKLevel& lev);

// The fixtures. Positions are fixed, so commands can name their items.
// Sector 0: a 2 × 2 × 2 cube from the origin, with the values and texture data of a real one.
void BuildCube(TJKLevel& lev);
// BuildTwoRooms, with a thing standing in room 0 that carries two frame values, a light, and a
// placed COG whose values name room 1, the portal surface of room 0 and the thing.
void BuildTwoRoomsWithItems(TJKLevel& lev);
// Two unit cubes stacked on the z axis, adjoined through the lower one's ceiling (surface 1)
// and the upper one's floor (surface 0), a thing standing in the upper one, and a third cube
// beside the upper one, adjoined to its x = 1 wall.
void BuildStackedCubes(TJKLevel& lev);
// The generated level of the game's shapes (GameShapedLevel.h): a hall of 17 wall corners, many
// in line, with side rooms and a round room of 50 vertices.
void BuildGameShaped(TJKLevel& lev);
// BuildTwoRooms with the portal pair unlinked (both sides with the unadjoined flags).
void BuildUnlinkedRooms(TJKLevel& lev);
// A 2 × 1 × 1 box from the origin whose floor is two unit quads (surfaces 0 and 1) sharing the
// edge x = 1; the two long walls carry the edge's ends as straight-edge corners.
void BuildSplitFloorBox(TJKLevel& lev);
// BuildSplitFloorBox over a box below it whose ceiling is split the same way, each floor quad
// adjoined to the ceiling quad beneath it.
void BuildSplitFloorOverSplitCeiling(TJKLevel& lev);
// A unit box whose edge between floor and the y = 0 wall has a ninth vertex (8) in its middle,
// a corner of both surfaces.
void BuildBoxWithEdgeVertex(TJKLevel& lev);
// A unit box whose floor (surface 0, stored normal (0, 0, 1) through its corner 0 at z = 0) has
// corner 2, vertex (1, 1), raised to z = 0.5 without the normals being recalculated.
void BuildBoxWithRaisedFloorCorner(TJKLevel& lev);

// One command of the table: it is built on a fixture, runs inside an open undo record, and then
// its own check (when there is one) looks at the result.
struct TLevelCommand {
  TLevelCommand(std::string aname, std::function<void(TJKLevel&)> abuild,
                std::function<void(TJKLevel&)> arun, bool achanges = true,
                std::function<void(TJKLevel&)> acheck = {})
      : name(std::move(aname)), build(std::move(abuild)), run(std::move(arun)), changes(achanges),
        check(std::move(acheck)) {}

  std::string name;
  std::function<void(TJKLevel&)> build;
  std::function<void(TJKLevel&)> run;
  // The command is expected to change the level (false: a refusal that must leave it as it was).
  bool changes;
  std::function<void(TJKLevel&)> check;
  // The fixture keeps every rule of LevelProblems (false: it is broken on purpose, for a command
  // that mends it).
  bool soundFixture = true;
  // What LevelProblems finds after a command that changes the level: nothing, but for a command
  // whose purpose is a surface facing out of its sector (inverting one, or building one of
  // vertices picked clockwise).
  std::vector<std::string> resultProblems;
};

// The command with a fixture that is broken on purpose.
inline TLevelCommand WithBrokenFixture(TLevelCommand c) {
  c.soundFixture = false;
  return c;
}
// The command with the problems its result is meant to have.
inline TLevelCommand WithResultProblems(TLevelCommand c, std::vector<std::string> problems) {
  c.resultProblems = std::move(problems);
  return c;
}

inline std::ostream& operator<<(std::ostream& os, const TLevelCommand& c) {
  return os << c.name;
}
// The test name of a table entry (its name with every character that is not a letter or digit
// turned into '_').
std::string CommandTestName(const ::testing::TestParamInfo<TLevelCommand>& info);

// A fresh global level with the undo buffer (enabled) and a recording notification sink
// installed, and the message log recording; everything is put back afterwards.
class TLevelCommandTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  TJKLevel& L() { return *Level; }
  // Builds the fixture, runs the command in an undo record, checks the consistency rules and
  // the command's own check, undoes it and compares the whole level (COGs included) with the
  // state before.
  void RunCommand(const TLevelCommand& c);

  TRecordingNotify notify;

private:
  bool savedUndoEnabled_ = true;
};

// The table-driven form: one test per entry of the instantiated table.
class TLevelCommandTableTest : public TLevelCommandTest,
                               public ::testing::WithParamInterface<TLevelCommand> {};

} // namespace mox::test
