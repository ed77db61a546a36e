/*
 * Tests the consistency checker's window: the buttons' labels, that a check shows the window and
 * lists its findings with the first row selected, that Go to and activating a line send the item
 * to the goto target, and that Recheck, Close and Check Resources update the list and the Go to
 * button. Before each test the fixture rebuilds the global Level as the clean level and clears
 * recorded messages, and the form's goto target records each sector number it is sent in `gone`.
 */
#include "QtApp.h"

#include "ConsistencyFixture.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "windows/consistency/ConsistencyWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace mox {
namespace {

class ConsistencyWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevel();
    test::BuildCleanLevel(*Level);
    TConsistencyGoto target;
    // Only sector targets are set, and every line these tests go to names a sector.
    target.GotoSector = [this](int sc) { gone.push_back(sc); };
    form.SetGotoTarget(target);
  }
  void TearDown() override {
    ResetLevel();
    ResetMessages();
  }
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < form.Errors->count(); ++i)
      lines << form.Errors->item(i)->text();
    return lines;
  }
  // Members are built in declaration order, so the application exists before the widget is made.
  QApplication& app_ = TestApp(); // before the form
  TConsistencyForm form;
  std::vector<int> gone;
};

TEST_F(ConsistencyWindowTest, FormAndButtons) {
  EXPECT_EQ(form.windowTitle(), "Consistency Checker");
  EXPECT_EQ(form.BNClose->text(), "&Close");
  EXPECT_EQ(form.BNGoto->text(), "&Go to");
  EXPECT_TRUE(form.BNGoto->isDefault());
  EXPECT_EQ(form.BNCheck->text(), "&Recheck");
  EXPECT_EQ(form.BNOptions->text(), "&Options...");
  EXPECT_EQ(form.BNCheckRes->text(), "Check &Resources");
  EXPECT_EQ(form.SBHelp->toolTip(), "Help");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ConsistencyWindowTest, CheckListsSelectsAndGoesToTheItem) {
  Level->sectors[0]->ColorMap = "";
  Level->sectors[1]->ColorMap = "";
  form.Check();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Lines(), (QStringList{"No colormap set for sector!; sector 0",
                                  "No colormap set for sector!; sector 1"}));
  EXPECT_EQ(form.Errors->currentRow(), 0);
  EXPECT_TRUE(form.BNGoto->isEnabled());
  form.Errors->setCurrentRow(1);
  form.BNGoto->click();
  // Activating a line (a double click, or Enter) is Go to too.
  emit form.Errors->itemActivated(form.Errors->item(0));
  // The button went to row 1 (sector 1), then activating row 0 went to sector 0.
  EXPECT_EQ(gone, (std::vector<int>{1, 0}));

  // Recheck after the level was mended: nothing is listed and Go to is not usable.
  Level->sectors[0]->ColorMap = "dflt.cmp";
  Level->sectors[1]->ColorMap = "dflt.cmp";
  form.BNCheck->click();
  EXPECT_EQ(form.Errors->count(), 0);
  EXPECT_FALSE(form.BNGoto->isEnabled());
  form.BNClose->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ConsistencyWindowTest, ResourceCheckLineWithoutItemHasNoGoto) {
  // Nothing is found in a game that is not there: the first line is the master colormap's.
  Level->MasterCMP = "master.cmp";
  form.BNCheckRes->click();
  // More than one line is required because the test reads item(1) below.
  ASSERT_GT(form.Errors->count(), 1);
  EXPECT_EQ(form.Errors->item(0)->text(), "Level's Master CMP is not found");
  EXPECT_EQ(form.Errors->currentRow(), 0);
  // The master colormap line names no item, so Go to is off while it is current.
  EXPECT_FALSE(form.BNGoto->isEnabled());
  EXPECT_EQ(form.Errors->item(1)->text(), "Colormap not found; sector 0");
  form.Errors->setCurrentRow(1);
  EXPECT_TRUE(form.BNGoto->isEnabled());
}

} // namespace
} // namespace mox
