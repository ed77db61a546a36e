// The find searches on the main window's logic (with a recording view): a search goes to its
// first match or changes the multiselection of its kind, Find Next steps through the matches
// from the current item in the mode's order, and the user is told when nothing is found.

#include "FindFixture.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "windows/find/FindCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mox {
namespace {

class FindCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    test::BuildFindLevel(*Level);
    main = std::make_unique<TMoxMain>(view);
  }
  void TearDown() override {
    main.reset();
    test::ReleaseLevelGlobals();
  }
  std::vector<std::string> Boxes() const { return RecordedMessages().boxes; }
  std::pair<int, int> CurSurface() const { return {main->CurSC, main->CurSF}; }

  TFakeMainView view;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(FindCommandsTest, FocusedGoesToTheFirstMatchInItsMode) {
  main->SetMapMode(1);
  TSectorFindInfo sectors;
  sectors.Surfaces = {5, foEqual};
  EXPECT_TRUE(RunFind(*main, sectors, TFindResult::Focus));
  EXPECT_EQ(main->MapMode, 0);
  EXPECT_EQ(main->CurSC, 2);

  TSurfFindInfo surfaces;
  surfaces.Material = {"WALL", foContains};
  EXPECT_TRUE(RunFind(*main, surfaces, TFindResult::Focus));
  EXPECT_EQ(main->MapMode, 1);
  EXPECT_EQ(CurSurface(), std::make_pair(0, 2));

  TThingFindInfo things;
  things.Sector = {-1, foEqual};
  EXPECT_TRUE(RunFind(*main, things, TFindResult::Focus));
  EXPECT_EQ(main->MapMode, 3);
  EXPECT_EQ(main->CurTH, 2);
  EXPECT_TRUE(Boxes().empty());

  // Every operator empty matches everything: the first item.
  EXPECT_TRUE(RunFind(*main, TThingFindInfo{}, TFindResult::Focus));
  EXPECT_EQ(main->CurTH, 0);
}

TEST_F(FindCommandsTest, AddedAndSubtractedChangeTheMultiselection) {
  EXPECT_TRUE(RunFind(*main, TSectorFindInfo{}, TFindResult::Add));
  EXPECT_EQ(main->SCSel.Count(), 3);
  TSectorFindInfo flags;
  flags.Flags = {8, foContains};
  EXPECT_TRUE(RunFind(*main, flags, TFindResult::Subtract));
  ASSERT_EQ(main->SCSel.Count(), 2);
  EXPECT_EQ(main->SCSel.FindSC(0), -1);
  // The match is no longer selected, yet it is a hit.
  EXPECT_TRUE(RunFind(*main, flags, TFindResult::Subtract));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(main->CurSC, 0);

  TSurfFindInfo unadjoined;
  unadjoined.AdjSector = {-1, foEqual};
  EXPECT_TRUE(RunFind(*main, unadjoined, TFindResult::Add));
  EXPECT_EQ(main->SFSel.Count(), 6 + 6 + 5 - 2);
  EXPECT_EQ(main->SFSel.FindSF(0, 5), -1);
  TThingFindInfo crate;
  crate.Name = {"crate", foEqual};
  EXPECT_TRUE(RunFind(*main, crate, TFindResult::Add));
  ASSERT_EQ(main->THSel.Count(), 1);
  EXPECT_EQ(main->THSel.GetTH(0), 1);
}

TEST_F(FindCommandsTest, NothingFoundSaysNoHitsAndChangesNothing) {
  main->SetCurSC(1);
  TSectorFindInfo none;
  none.Num = {9, foEqual};
  for (TFindResult mode : {TFindResult::Add, TFindResult::Subtract, TFindResult::Focus})
    EXPECT_FALSE(RunFind(*main, none, mode));
  TSurfFindInfo noSurface;
  noSurface.Geo = {7, foEqual};
  EXPECT_FALSE(RunFind(*main, noSurface, TFindResult::Focus));
  TThingFindInfo noThing;
  noThing.Layer = {"nowhere", foEqual};
  EXPECT_FALSE(RunFind(*main, noThing, TFindResult::Add));
  EXPECT_EQ(Boxes(), std::vector<std::string>(5, "No hits!"));
  EXPECT_EQ(RecordedMessages().boxCaptions.back(), "MOX");
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->MapMode, 0);
  EXPECT_EQ(main->SCSel.Count() + main->SFSel.Count() + main->THSel.Count(), 0);
}

TEST_F(FindCommandsTest, FindNextStepsThroughTheMatchesOfTheMode) {
  TSectorFindInfo sectors;
  sectors.Flags = {0, foNotEqual};
  TSurfFindInfo surfaces;
  surfaces.AdjSector = {-1, foNotEqual};
  TThingFindInfo things;

  main->SetMapMode(1);
  main->SetCurSF(0, 0);
  // The rest of the current sector, then the following sectors from their first surface.
  std::vector<std::pair<int, int>> steps;
  while (RunFindNextOfMode(*main, sectors, surfaces, things))
    steps.push_back(CurSurface());
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 5}, {1, 4}}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"No more hits!"});
  // The last match stays the current item.
  EXPECT_EQ(CurSurface(), std::make_pair(1, 4));
  EXPECT_EQ(main->MapMode, 1);

  main->SetMapMode(0);
  main->SetCurSC(0);
  EXPECT_TRUE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(main->CurSC, 2);
  EXPECT_FALSE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(main->CurSC, 2);

  main->SetMapMode(3);
  main->SetCurTH(0);
  EXPECT_TRUE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(main->CurTH, 1);
  EXPECT_TRUE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(main->CurTH, 2);
  EXPECT_FALSE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(main->CurTH, 2);
  EXPECT_EQ(Boxes().size(), 3u);

  // Other modes have nothing to find.
  main->SetMapMode(2);
  EXPECT_FALSE(RunFindNextOfMode(*main, sectors, surfaces, things));
  EXPECT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(main->MapMode, 2);
}

} // namespace
} // namespace mox
