// The Placed Cogs window's Qt form under real mouse clicks and keys: its controls, the list and
// the value grid of the selected COG, a value typed into the grid and accepted by Enter or by
// leaving the grid for the list, the resource picker of "Add Cog...", and Go to of a COG.

#include "windows/cogs/CogForm.h"

#include "../../editor/FakeMainView.h"
#include "../../level/FileFixtures.h"
#include "../pickers/PickerFixtures.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "platform/QtText.h"
#include "windows/common/FieldGrid.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <array>

namespace mox {
namespace {

class CogFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    ResetMessages();
    ResetLevelHooks();
    ResetLevel();
    saved_ = ResContainers;
    ResContainers = {};
    SetProjectDir(tmp_.Path() + "/");
    moxtest::WriteBytes(tmp_ / "cog/lift.cog", "symbols\nint floors=2\nflex speed=1\nend\n");
    for (const char* name : {"a.cog", "b.cog"}) {
      TCOG* cog = Level->Cogs.Add(std::make_unique<TCOG>());
      cog->FileName = name;
      TCOGValue* v = cog->vals.Add(std::make_unique<TCOGValue>());
      v->Name = "n";
      v->cogtype = ctInt;
      v->vtype = vtInteger;
      v->Int = 1;
    }
    main = std::make_unique<TMoxMain>(mainView);
    form = std::make_unique<TCogForm>(*main);
    form->resize(600, 300);
    form->show();
    form->activateWindow();
    QTest::qWait(10);
  }
  void TearDown() override {
    form.reset();
    main.reset();
    SetProjectDir("");
    ResContainers = saved_;
    ResetLevel();
    ResetLevelHooks();
    ResetMessages();
  }
  void ClickRow(int row) {
    QTreeWidgetItem* item = form->LVCOGs->topLevelItem(row);
    const QRect r = form->LVCOGs->visualItemRect(item);
    QTest::mouseClick(form->LVCOGs->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }

  moxtest::TempDir tmp_;
  std::array<std::string, kResContainerCount> saved_;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TCogForm> form;
};

TEST_F(CogFormTest, ControlsAndTheListOfTheLevel) {
  EXPECT_EQ(form->objectName(), "CogForm");
  EXPECT_EQ(form->LVCOGs->headerItem()->text(0), "Cog");
  EXPECT_EQ(form->LVCOGs->headerItem()->text(1), "Parameters");
  EXPECT_EQ(form->LVCOGs->columnWidth(0), 128);
  EXPECT_EQ(form->SGVals->columnWidth(0), 120);
  QStringList captions;
  for (QPushButton* b :
       {form->BNAdd, form->BNDelete, form->BNRefresh, form->BNEdit, form->BNGetSel})
    captions << b->text();
  EXPECT_EQ(captions, (QStringList{"&Add Cog...", "&Delete Cog", "&Refresh", "&Edit Cog",
                                   "&Get selected item"}));
  EXPECT_EQ(form->BNGetSel->toolTip(),
            "Assigns the currently selected sectors/surface or thing to the COG slot");
  // Created on a level with COGs: they are listed and the first one is shown.
  ASSERT_EQ(form->LVCOGs->topLevelItemCount(), 2);
  EXPECT_EQ(form->LVCOGs->topLevelItem(1)->text(0), "b.cog");
  EXPECT_EQ(form->LVCOGs->topLevelItem(1)->text(1), " n=1");
  EXPECT_EQ(form->SelectedRow(), 0);
  EXPECT_EQ(form->windowTitle(), "Placed Cogs - COG 0: a.cog");
  EXPECT_EQ(form->SGVals->Cell(0, 0), "n (int)");

  ClickRow(1);
  EXPECT_EQ(form->SelectedRow(), 1);
  EXPECT_EQ(form->windowTitle(), "Placed Cogs - COG 1: b.cog");
}

TEST_F(CogFormTest, TypedValuesAreAcceptedByEnterOrByLeavingTheGrid) {
  QLineEdit* ed = form->SGVals->Editor();
  ASSERT_NE(ed, nullptr);
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, "5");
  QTest::keyClick(ed, Qt::Key_Return);
  EXPECT_EQ(Level->Cogs[0]->vals[0]->Int, 5);
  EXPECT_EQ(form->LVCOGs->topLevelItem(0)->text(1), " n=5");
  EXPECT_TRUE(main->Changed);

  // Typed, then the user clicks the other COG: the value goes to the COG it was typed for.
  ed = form->SGVals->Editor();
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, "8");
  form->LVCOGs->setFocus();
  ClickRow(1);
  EXPECT_EQ(Level->Cogs[0]->vals[0]->Int, 8);
  EXPECT_EQ(Level->Cogs[1]->vals[0]->Int, 1);
  EXPECT_EQ(form->SGVals->Cell(1, 0), "1");

  // A bad text: the Error, and the old text is back.
  ed = form->SGVals->Editor();
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, "x");
  QTest::keyClick(ed, Qt::Key_Return);
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Invalid value for int: x"});
  EXPECT_EQ(ed->text(), "1");
}

TEST_F(CogFormTest, AddCogChoosesAScriptWithTheResourcePicker) {
  TPickerDialogs pickers(form.get());
  SetPickers(&pickers);
  TResPicker& picker = pickers.ResPicker();
  std::vector<std::string> cogGroup;
  moxtest::WhenShown(picker, [&] {
    // The project's "cog" folder is one of the groups: the user clicks its script and OK.
    for (QTreeWidgetItem* node :
         picker.TVGroups->findItems("cog\\", Qt::MatchExactly | Qt::MatchRecursive)) {
      picker.TVGroups->setCurrentItem(node);
      for (int i = 0; i < picker.ResList->count(); ++i)
        cogGroup.push_back(FromQString(picker.ResList->item(i)->text()));
    }
    if (picker.ResList->count() > 0)
      moxtest::ClickRow(picker.ResList, picker.ResList->model()->index(0, 0));
    picker.BNOK->click();
  });
  QTest::mouseClick(form->BNAdd, Qt::LeftButton);
  SetPickers(nullptr);
  EXPECT_EQ(cogGroup, std::vector<std::string>{"lift.cog"});
  ASSERT_EQ(Level->Cogs.Count(), 3);
  EXPECT_EQ(Level->Cogs[2]->FileName, "lift.cog");
  EXPECT_EQ(form->LVCOGs->topLevelItem(2)->text(1), " floors=2 speed=1");
  EXPECT_EQ(form->SelectedRow(), 2);
  EXPECT_TRUE(main->Changed);

  // Cancelled: nothing is added.
  moxtest::WhenShown(picker, [&] { picker.BNCancel->click(); });
  SetPickers(&pickers);
  form->BNAdd->click();
  SetPickers(nullptr);
  EXPECT_EQ(Level->Cogs.Count(), 3);
}

TEST_F(CogFormTest, GotoCogShowsTheWindowWithTheCogSelected) {
  form->hide();
  main->Parts.GotoCog(1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->SelectedRow(), 1);
  EXPECT_EQ(form->windowTitle(), "Placed Cogs - COG 1: b.cog");
  form->BNDelete->click();
  EXPECT_EQ(form->LVCOGs->topLevelItemCount(), 1);
  EXPECT_EQ(Level->Cogs[0]->FileName, "a.cog");
}

} // namespace
} // namespace mox
