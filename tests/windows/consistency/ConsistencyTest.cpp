#include "windows/consistency/Consistency.h"

#include "ConsistencyFixture.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mox {
namespace {

// A recording Go to target: "sector 0", "surface 1 2", "thing 0", "cog 0".
struct TGotoLog {
  std::vector<std::string> calls;
  TConsistencyGoto Target() {
    TConsistencyGoto t;
    t.GotoSector = [this](int sc) { calls.push_back("sector " + std::to_string(sc)); };
    t.GotoSurface = [this](int sc, int sf) {
      calls.push_back("surface " + std::to_string(sc) + " " + std::to_string(sf));
    };
    t.GotoThing = [this](int th) { calls.push_back("thing " + std::to_string(th)); };
    t.GotoCog = [this](int cog) { calls.push_back("cog " + std::to_string(cog)); };
    return t;
  }
};

class ConsistencyTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    test::BuildCleanLevel(lev);
    // One finding of each kind, in this order: a sector, a surface, a thing, a COG.
    lev.sectors[1]->ColorMap = "";
    lev.sectors[1]->surfaces[2]->FaceFlags = 2;
    lev.Things[0]->Sec = nullptr;
    lev.Cogs[0]->vals[0]->String = "";
    list.Check(lev);
    ASSERT_EQ(list.Count(), 4);
    // A line without an item.
    list.AddError("Level's Master CMP is not found");
  }
  void TearDown() override { ResetMessages(); }

  TJKLevel lev;
  TConsistency list;
  TGotoLog log;
};

TEST_F(ConsistencyTest, LinesNameTheirItems) {
  EXPECT_EQ(test::Texts(list),
            (std::vector<std::string>{
                "No colormap set for sector!; sector 1",
                "Incorrect flags on solid surface; surface 1,2", "Thing not in sector; thing 0",
                "Incorrect file name for parameter ai; Cog 0", "Level's Master CMP is not found"}));
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(list.HasItem(i)) << i;
  EXPECT_FALSE(list.HasItem(4));
  EXPECT_FALSE(list.HasItem(-1));
  EXPECT_FALSE(list.HasItem(5));
}

TEST_F(ConsistencyTest, GotoFindsEachItemWhereItIsNow) {
  for (int i = -1; i <= 5; ++i)
    list.Goto(i, lev, log.Target());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"sector 1", "surface 1 2", "thing 0", "cog 0"}));

  // After sector 0 went, sector 1 is at position 0; a thing added in front moves the thing.
  lev.sectors.Delete(0);
  lev.RenumSecs();
  lev.Things.Insert(0, lev.NewThing());
  lev.RenumThings();
  log.calls.clear();
  for (int i = 0; i < 4; ++i)
    list.Goto(i, lev, log.Target());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"sector 0", "surface 0 2", "thing 1", "cog 0"}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(ConsistencyTest, GotoOfAnItemThatIsGoneSaysSo) {
  lev.sectors[1]->surfaces.Delete(2);
  list.Goto(1, lev, log.Target());
  lev.sectors.Delete(1);
  list.Goto(0, lev, log.Target());
  lev.Things.Delete(0);
  list.Goto(2, lev, log.Target());
  lev.Cogs.Delete(0);
  list.Goto(3, lev, log.Target());
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{"Surface not found", "Sector not found", "Thing not found",
                                      "Cog not found"}));
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>(4, "Error"));
}

TEST_F(ConsistencyTest, SurfaceOfADeletedSectorIsGone) {
  lev.sectors.Delete(1);
  list.Goto(1, lev, log.Target());
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Surface not found"});
}

// A level emptied and filled again numbers its items from the start, so the old lines would take
// Go to to unrelated items: the list empties with the level it was made for, and only with it.
TEST_F(ConsistencyTest, ListEmptiesWhenItsLevelIsReplaced) {
  int cleared = 0;
  list.OnLevelCleared = [&] { ++cleared; };
  TJKLevel other;
  other.Clear();
  EXPECT_EQ(list.Count(), 5);

  lev.Clear();
  test::BuildCleanLevel(lev);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(cleared, 1);
  for (int i = 0; i < 5; ++i)
    list.Goto(i, lev, log.Target());
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  // Checked again, the list follows the new level; a list that has ended hears nothing.
  lev.sectors[0]->ColorMap = "";
  list.Check(lev);
  EXPECT_EQ(list.Count(), 1);
  {
    TConsistency ended;
    ended.Check(lev);
  }
  lev.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(cleared, 2);
}

} // namespace
} // namespace mox
