// The Qt property grid under real keys and mouse clicks: the editor is always open on the
// current value cell, what is typed is committed by Enter, reverted by Esc and passed to the
// picker by F10 or a double click, and cells the rules refuse are never entered.

#include "windows/common/FieldGrid.h"

#include "ConfirmedModal.h"
#include "QtApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace mox {
namespace {

class FieldGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    grid = std::make_unique<TFieldGrid>();
    grid->resize(300, 200);
    fields = std::make_unique<TFieldEdit>(*grid);
    fields->AddFieldStr("Name", 1, "box");
    fields->AddField("Heading", -1);
    fields->AddFieldFloat("X", 2, 1.5);
    fields->OnDoneEdit = [this](TFieldInfo& f) {
      done.emplace_back(f.id, f.GetS());
      return f.GetS() != "no";
    };
    fields->OnDblClick = [this](TFieldInfo& f) { picked.push_back(f.id); };
    fields->DoneAdding();
    grid->show();
    grid->activateWindow();
    QTest::qWait(10);
  }
  void TearDown() override {
    fields.reset();
    grid.reset();
  }
  // Clicks the centre of a cell.
  void Click(int row, int col) {
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }
  std::unique_ptr<TFieldGrid> grid;
  std::unique_ptr<TFieldEdit> fields;
  std::vector<std::pair<int, std::string>> done;
  std::vector<int> picked;
};

TEST_F(FieldGridTest, EditorOnTheCurrentValueCell) {
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_EQ(grid->Col(), 1);
  ASSERT_NE(grid->Editor(), nullptr);
  EXPECT_EQ(grid->Editor()->text(), "box");
  EXPECT_EQ(grid->Cell(0, 2), "X");
  EXPECT_EQ(grid->Cell(1, 2), "1.5");
  // The owner's writes show in the open editor.
  fields->GetField(0).SetS("crate");
  EXPECT_EQ(grid->Editor()->text(), "crate");
}

TEST_F(FieldGridTest, EnterCommitsEscRevertsF10Picks) {
  QLineEdit* ed = grid->Editor();
  ASSERT_NE(ed, nullptr);
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, "barrel");
  EXPECT_EQ(grid->Cell(1, 0), "barrel");
  QTest::keyClick(ed, Qt::Key_Escape);
  EXPECT_EQ(ed->text(), "box");
  EXPECT_TRUE(done.empty());

  ed->selectAll();
  QTest::keyClicks(ed, "no");
  QTest::keyClick(ed, Qt::Key_Return);
  EXPECT_EQ(done.size(), 1u);
  EXPECT_EQ(ed->text(), "box");
  ed->selectAll();
  QTest::keyClicks(ed, "barrel");
  // Held Shift: the grid does nothing with the key.
  QTest::keyClick(ed, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(done.size(), 1u);
  QTest::keyClick(ed, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1], (std::pair<int, std::string>{1, "barrel"}));
  EXPECT_EQ(fields->GetField(0).s, "barrel");

  QTest::keyClick(ed, Qt::Key_F10);
  QTest::mouseDClick(ed, Qt::LeftButton);
  EXPECT_EQ(picked, (std::vector<int>{1, 1}));
}

TEST_F(FieldGridTest, RefusedCellsAreNotEntered) {
  grid->Editor()->setFocus();
  grid->Editor()->selectAll();
  QTest::keyClicks(grid->Editor(), "crate");
  // The label column is never entered and applies nothing.
  Click(2, 0);
  EXPECT_EQ(grid->Row(), 0);
  EXPECT_TRUE(done.empty());
  // The heading is refused, but the pending edit is applied first.
  Click(1, 1);
  EXPECT_EQ(grid->Row(), 0);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].second, "crate");
  // The arrow keys move between value cells; the editor follows.
  Click(2, 1);
  EXPECT_EQ(grid->Row(), 2);
  ASSERT_NE(grid->Editor(), nullptr);
  EXPECT_EQ(grid->Editor()->text(), "1.5");
  QTest::keyClick(grid->Editor(), Qt::Key_Up);
  EXPECT_EQ(grid->Row(), 2);
  QTest::keyClick(grid->Editor(), Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 2);
  // A double click on a value cell opens its picker.
  const QRect r = grid->visualRect(grid->model()->index(0, 1));
  Click(0, 1);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_FALSE(picked.empty());
  EXPECT_EQ(picked.back(), 1);
}

// A double click as the window system sends it (press, release, press, double click, release),
// on the label or the value cell of a row other than the current one: that row is entered and its
// picker, a modal dialog the user confirms, opens once; a row that is never entered opens none.
TEST_F(FieldGridTest, ADoubleClickOpensTheClickedRowsPickerOnce) {
  fields->OnDblClick = [this](TFieldInfo& f) {
    picked.push_back(f.id);
    test::RunConfirmedModal(*grid);
  };
  const struct {
    int row, col;
    std::vector<int> picked;
    int current;
  } cases[] = {
      {2, 0, {2}, 2},
      {2, 1, {2}, 2},
      {1, 0, {}, 0}, // the heading
      {1, 1, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    Click(0, 1);
    ASSERT_EQ(grid->Row(), 0);
    picked.clear();
    const QRect r = grid->visualRect(grid->model()->index(c.row, c.col));
    QTest::mouseDClick(grid->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       grid->viewport()->mapTo(grid.get(), r.center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(picked, c.picked);
    EXPECT_EQ(grid->Row(), c.current);
  }
}

TEST_F(FieldGridTest, ResetAndRefill) {
  fields->Reset();
  fields->AddFieldHex("Flags", 7, 255);
  fields->DoneAdding();
  EXPECT_EQ(grid->rowCount(), 1);
  ASSERT_NE(grid->Editor(), nullptr);
  EXPECT_EQ(grid->Editor()->text(), "FF");
}

} // namespace
} // namespace mox
