// The property grid's rules on a fake grid: which cells may be entered, when a typed value goes
// to the owner and what happens to the cell then, and Enter, Esc and F10.

#include "windows/common/FieldEdit.h"

#include "FakeFieldGrid.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

class FieldEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    fields.AddFieldStr("Name", 1, "box");
    fields.AddField("Heading", -1);
    fields.AddFieldInt("Count", 2, 7);
    fields.AddFieldFloat("X", 3, -0.5);
    fields.AddFieldHex("Flags", 4, 0x1AF);
    fields.DoneAdding();
    fields.OnDoneEdit = [this](TFieldInfo& f) {
      applied.push_back(f.id);
      if (f.GetS() == "bad") return false;
      // The owner may write the cell in its own form before it answers.
      f.SetS(f.GetS() == "upper" ? "UPPER" : f.GetS());
      return true;
    };
    fields.OnDblClick = [this](TFieldInfo& f) { picked.push_back(f.id); };
  }
  test::TFakeGrid grid;
  TFieldEdit fields{grid};
  std::vector<int> applied, picked;
};

TEST_F(FieldEditTest, AddersFillLabelsValuesAndTheRowCount) {
  EXPECT_EQ(grid.events, &fields);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.refreshes, 1);
  const std::pair<const char*, const char*> expected[] = {
      {"Name", "box"}, {"Heading", ""}, {"Count", "7"}, {"X", "-.5"}, {"Flags", "1AF"}};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(grid.Cell(0, r), expected[r].first);
    EXPECT_EQ(grid.Cell(1, r), expected[r].second);
    EXPECT_EQ(fields.GetField(r).s, expected[r].second);
    EXPECT_EQ(fields.GetField(r).row, r);
  }
  EXPECT_EQ(fields.GetField(4).id, 4);
  EXPECT_THROW(fields.GetField(5), EListError);

  // Reset empties the cells but leaves the row count to the next AddField.
  fields.Reset();
  EXPECT_EQ(fields.Count(), 0);
  EXPECT_EQ(fields.Current(), 0);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.Cell(0, 2), "");
  EXPECT_EQ(grid.Cell(1, 2), "");
  fields.AddFieldInt("Only", 9, -3);
  EXPECT_EQ(grid.rows, 1);
  EXPECT_EQ(grid.Cell(1, 0), "-3");
}

TEST_F(FieldEditTest, CellSelectionRules) {
  grid.Type("crate");
  // Column 0 and rows past the last are refused and nothing else happens.
  EXPECT_FALSE(grid.Move(0, 2));
  EXPECT_FALSE(grid.Move(1, 5));
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(fields.Current(), 0);
  // A heading is refused, but the pending edit of the row entered last is applied first, and
  // the heading counts as entered.
  EXPECT_FALSE(grid.Move(1, 1));
  EXPECT_EQ(applied, (std::vector<int>{1}));
  EXPECT_EQ(fields.GetField(0).s, "crate");
  EXPECT_EQ(fields.Current(), 1);
  EXPECT_EQ(grid.row, 0);
  // An allowed move with nothing pending calls no one.
  EXPECT_TRUE(grid.Move(1, 2));
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(fields.Current(), 2);
}

TEST_F(FieldEditTest, OwnersAnswerDecidesTheCell) {
  grid.Move(1, 2);
  grid.Type("upper");
  fields.ApplyField(2);
  EXPECT_EQ(grid.Cell(1, 2), "UPPER");
  EXPECT_EQ(fields.GetField(2).s, "UPPER");
  grid.Type("bad");
  fields.ApplyField(2);
  EXPECT_EQ(grid.Cell(1, 2), "UPPER");
  EXPECT_EQ(fields.GetField(2).s, "UPPER");
  // Rows that are not there, and an owner without a handler, change nothing.
  fields.ApplyField(7);
  fields.ApplyField(-1);
  EXPECT_EQ(applied.size(), 2u);
  fields.OnDoneEdit = nullptr;
  grid.Type("loose");
  fields.ApplyField(2);
  EXPECT_EQ(fields.GetField(2).s, "UPPER");
}

TEST_F(FieldEditTest, DoneEditAppliesTheGridsRowOnlyWhenItDiffers) {
  grid.Move(1, 3);
  fields.DoneEdit();
  EXPECT_TRUE(applied.empty());
  // The comparison respects case.
  grid.Move(1, 0);
  grid.Type("BOX");
  fields.DoneEdit();
  EXPECT_EQ(applied, (std::vector<int>{1}));
  EXPECT_EQ(fields.GetField(0).s, "BOX");
}

TEST_F(FieldEditTest, Keys) {
  grid.Move(1, 3);
  grid.Type("2.5");
  // Held modifiers: the grid's handler does nothing.
  for (TShiftState shift : {ssShift, ssCtrl, ssAlt})
    EXPECT_FALSE(fields.GridKeyDown(VK_RETURN, shift));
  EXPECT_TRUE(applied.empty());
  // Esc puts the accepted text back without asking the owner.
  EXPECT_TRUE(fields.GridKeyDown(VK_ESCAPE, 0));
  EXPECT_EQ(grid.Cell(1, 3), "-.5");
  EXPECT_TRUE(applied.empty());
  grid.Type("2.5");
  EXPECT_TRUE(fields.GridKeyDown(VK_RETURN, 0));
  EXPECT_EQ(applied, (std::vector<int>{3}));
  EXPECT_EQ(fields.GetField(3).s, "2.5");
  // F10 and a double click on the value column open the row's picker.
  EXPECT_TRUE(fields.GridKeyDown(VK_F10, 0));
  EXPECT_TRUE(fields.GridDblClick());
  grid.col = 0;
  EXPECT_FALSE(fields.GridDblClick());
  EXPECT_EQ(picked, (std::vector<int>{3, 3}));
  EXPECT_FALSE(fields.GridKeyDown('A', 0));
  // Nothing for a grid row beyond the rows.
  grid.col = 1;
  grid.row = 9;
  EXPECT_FALSE(fields.GridKeyDown(VK_F10, 0));
  EXPECT_FALSE(fields.GridDblClick());
  EXPECT_EQ(picked.size(), 2u);
}

// A comma typed in a decimal row reaches the owner as the decimal point, never dropped; the other
// rows get their text as typed.
TEST_F(FieldEditTest, ADecimalRowTakesACommaAsItsPoint) {
  std::vector<std::string> given;
  fields.OnDoneEdit = [&](TFieldInfo& f) {
    given.push_back(f.GetS());
    return true;
  };
  const std::pair<int, const char*> typed[] = {{3, "1,5"}, {3, "-,25"}, {0, "a,b"}, {2, "1,5"}};
  for (const auto& [row, text] : typed) {
    grid.Move(1, row);
    grid.Type(text);
    EXPECT_TRUE(fields.GridKeyDown(VK_RETURN, 0));
  }
  EXPECT_EQ(given, (std::vector<std::string>{"1.5", "-.25", "a,b", "1,5"}));
  EXPECT_EQ(fields.GetField(3).s, "-.25");
  EXPECT_TRUE(fields.GetField(3).decimal);
  EXPECT_FALSE(fields.GetField(2).decimal);
}

TEST_F(FieldEditTest, OwnerMayRefillTheGridWhileApplying) {
  fields.OnDoneEdit = [this](TFieldInfo&) {
    fields.Reset();
    fields.AddFieldStr("Fresh", 5, "new");
    return false;
  };
  grid.Type("crate");
  EXPECT_TRUE(fields.GridKeyDown(VK_RETURN, 0));
  ASSERT_EQ(fields.Count(), 1);
  EXPECT_EQ(fields.GetField(0).s, "new");
  EXPECT_EQ(grid.Cell(1, 0), "new");
}

TEST(FieldEdit, DestructionUnhooksTheGrid) {
  test::TFakeGrid grid;
  {
    TFieldEdit fields(grid);
    fields.AddFieldStr("A", 1, "a");
  }
  EXPECT_EQ(grid.events, nullptr);
  EXPECT_EQ(grid.Cell(0, 0), "");
}

} // namespace
} // namespace mox
