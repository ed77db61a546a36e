#pragma once
// Test support of the imports' refusal of a level that no level file could hold: a small level
// the user has open, and the check that an import refused leaves it exactly as it was.

#include "CubeSector.h"
#include "FileFixtures.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace moxtest {

// The global level becomes a small level of its own: its header, two cubes side by side, a
// thing in the first, a light and a named layer, and a PPU the imports do not give.
inline void OpenSmallLevel() {
  mox::ResetLevel();
  mox::TJKLevel& lev = *mox::Level;
  lev.SetDefaultHeader();
  lev.Gravity = 3.5;
  lev.PPU = 100.0;
  lev.MasterCMP = "dflt.cmp";
  mox::test::AddCubeSector(lev, 0, 0, 0, 2);
  mox::test::AddCubeSector(lev, 2, 0, 0, 2);
  lev.AddLayer("Rooms");
  mox::TThing* t = lev.Things.Add(lev.NewThing());
  t->X = t->Y = t->Z = 1.0;
  t->Sec = lev.sectors[0];
  lev.Lights.Add(lev.NewLight());
  lev.RenumSecs();
  lev.RenumThings();
}

// The global level as its project file writes it.
inline std::string ProjectText(const TempDir& dir) {
  const std::string path = dir / "open-level.mox";
  mox::Level->SaveToMox(path);
  return ReadBytes(path);
}

// Runs the import on the small open level (OpenSmallLevel): it must answer false after the one
// Error box `message`, and leave the level as it was: the same sector objects, the same next ID
// and the same project file text.
inline void ExpectImportRefused(const TempDir& dir, const std::function<bool()>& import,
                                const std::string& message) {
  OpenSmallLevel();
  const std::string before = ProjectText(dir);
  const mox::TJKSector* first = mox::Level->sectors[0];
  const int nextID = mox::Level->NextID;
  mox::ResetMessages();
  EXPECT_FALSE(import());
  EXPECT_EQ(mox::RecordedMessages().boxes, std::vector<std::string>{message});
  ASSERT_EQ(mox::Level->sectors.Count(), 2);
  EXPECT_EQ(mox::Level->sectors[0], first);
  EXPECT_EQ(mox::Level->NextID, nextID);
  EXPECT_EQ(ProjectText(dir), before);
}

// The end of the Error of an import refused.
inline constexpr char kRefusedImportEnd[] =
    " No level file could hold the level it would make, so the open level stays as it is";

} // namespace moxtest
