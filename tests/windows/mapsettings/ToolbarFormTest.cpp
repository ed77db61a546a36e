// The Map Settings window under real keystrokes and clicks: its pages and boxes, typing and
// leaving a step box, "Snap to Grid", the layer list's buttons, double click, caption edit and
// drop, and its placement in the settings.

#include "windows/mapsettings/ToolbarForm.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/Shapes.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace mox {
namespace {

class ToolbarFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    InitShapes();
    for (const char* n : {"Walls", "Doors", "Things"})
      Level->Layers.Add(n);
    main = std::make_unique<TMoxMain>(mainView);
    toolbar = std::make_unique<TToolbar>(*main);
    form = std::make_unique<TToolbarForm>(*toolbar);
    form->show();
    form->activateWindow();
    QTest::qWait(10);
  }
  void TearDown() override {
    form.reset();
    toolbar.reset();
    main.reset();
    FreeShapes();
    test::ReleaseLevelGlobals();
  }
  QTreeWidgetItem* Row(int i) { return form->LVLayers->topLevelItem(i); }
  // Types the text into the step box as the user does, replacing what it held.
  static void TypeInto(QComboBox* box, const char* text) {
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
  }
  QString Marks() {
    QString m;
    for (int i = 0; i < form->LVLayers->topLevelItemCount(); ++i)
      m += Row(i)->text(1).isEmpty() ? QString("-") : Row(i)->text(1);
    return m;
  }
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TToolbar> toolbar;
  std::unique_ptr<TToolbarForm> form;
};

TEST_F(ToolbarFormTest, ShowsItsPagesBoxesAndLayers) {
  EXPECT_EQ(form->windowTitle(), "Map Settings");
  QStringList pages;
  for (int i = 0; i < form->PGStuff->count(); ++i)
    pages << form->PGStuff->tabText(i);
  EXPECT_EQ(pages, (QStringList{"&Grid", "&Texturing", "Other", "&Shapes"}));
  QComboBox* grid = form->StepCombo(TStepBox::GridStep);
  EXPECT_EQ(grid->objectName(), "CBGridStep");
  EXPECT_EQ(grid->currentText(), "0.2");
  EXPECT_EQ(grid->count(), 21);
  EXPECT_EQ(form->StepCombo(TStepBox::GridMove)->count(), 26);
  EXPECT_EQ(form->StepCombo(TStepBox::GridMove)->currentText(), "0.001");
  EXPECT_EQ(form->BNSave->toolTip(), "Sets current map settings as defualt ones");
  ASSERT_GE(form->CBShapes->count(), 1);
  EXPECT_EQ(form->CBShapes->itemText(0), "Cube");
  ASSERT_EQ(form->LVLayers->topLevelItemCount(), 3);
  EXPECT_EQ(Row(1)->text(0), "Doors");
  EXPECT_EQ(Marks(), "XXX");
  EXPECT_EQ(form->LVLayers->headerItem()->text(1), "Visible?");
}

TEST_F(ToolbarFormTest, TypingAndLeavingAStepBox) {
  form->PGStuff->setCurrentIndex(2);
  QComboBox* size = form->StepCombo(TStepBox::GridSize);
  TypeInto(size, "25");
  EXPECT_DOUBLE_EQ(GridSize, 25);
  EXPECT_GT(mainView.invalidates, 0);
  size->lineEdit()->selectAll();
  QTest::keyClicks(size, "200");
  EXPECT_DOUBLE_EQ(GridSize, 20);
  size->clearFocus();
  EXPECT_EQ(size->currentText(), "20");
  // Picking from the list counts as typing.
  QComboBox* perp = form->StepCombo(TStepBox::PerpStep);
  perp->setCurrentIndex(perp->findText("0.125"));
  EXPECT_DOUBLE_EQ(PerpStep, 0.125);
  // Enter in a box never adds its text to the choices.
  TypeInto(perp, "0.33");
  QTest::keyClick(perp, Qt::Key_Return);
  EXPECT_EQ(perp->count(), 22);
  EXPECT_DOUBLE_EQ(PerpStep, 0.33);

  // A comma typed, as under a locale with a decimal comma, is the decimal point: "2,5" is 2.5,
  // never the 2 typed before it; leaving the box shows it with its point.
  form->PGStuff->setCurrentIndex(1);
  QComboBox* shift = form->StepCombo(TStepBox::TxStep);
  TypeInto(shift, "2,5");
  EXPECT_DOUBLE_EQ(TxStep, 2.5);
  shift->clearFocus();
  EXPECT_EQ(shift->currentText(), "2.5");

  // "Snap to Grid" sets the main window's snapping and enables "Snap every:".
  form->CBGrid->click();
  EXPECT_FALSE(main->GridSnap);
  EXPECT_FALSE(form->StepCombo(TStepBox::GridStep)->isEnabled());
  form->CBGrid->click();
  EXPECT_TRUE(main->GridSnap);
}

TEST_F(ToolbarFormTest, LayerButtonsDoubleClickRenameAndDrop) {
  Row(0)->setSelected(true);
  Row(2)->setSelected(true);
  QTest::mouseClick(form->BNHide, Qt::LeftButton);
  EXPECT_EQ(Marks(), "-X-");
  EXPECT_FALSE(hooks::IsLayerVisible(2));
  form->LVLayers->clearSelection();
  Row(1)->setSelected(true);
  const QRect r = form->LVLayers->visualItemRect(Row(1));
  QTest::mouseClick(form->LVLayers->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QTest::mouseDClick(form->LVLayers->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(Marks(), "---");
  QTest::mouseClick(form->BNShow, Qt::LeftButton);
  EXPECT_EQ(Marks(), "-X-");

  // A caption edit renames, unless a layer has the name already.
  Row(1)->setText(0, "walls");
  EXPECT_EQ(Row(1)->text(0), "Doors");
  EXPECT_FALSE(main->Changed);
  Row(1)->setText(0, "Gates");
  EXPECT_EQ(Level->Layers[1], "Gates");
  EXPECT_TRUE(main->Changed);

  // Dropping the selected rows below the last moves them to the end, visibility with them.
  form->LVLayers->clearSelection();
  Row(0)->setSelected(true);
  Row(1)->setSelected(true);
  form->DropOnRow(3);
  EXPECT_EQ(Row(0)->text(0), "Things");
  EXPECT_EQ(Row(2)->text(0), "Gates");
  EXPECT_EQ(Marks(), "--X");
}

TEST_F(ToolbarFormTest, PlacementAndStayOnTopAreKept) {
  form->move(120, 140);
  form->resize(300, 500);
  QTest::qWait(10);
  form->CBOnTop->click();
  EXPECT_TRUE(TbOnTop);
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  form->FormDestroy();
  EXPECT_EQ(TBarPos.Width, form->width());
  EXPECT_EQ(TBarPos.Height, form->height());
  EXPECT_TRUE(TbOnTop);
  form.reset();
  // The next window takes the placement, never smaller than its controls.
  TBarPos.Width = 40;
  TBarPos.Height = 40;
  form = std::make_unique<TToolbarForm>(*toolbar);
  EXPECT_TRUE(form->CBOnTop->isChecked());
  EXPECT_GE(form->width(), form->minimumSizeHint().width());
  EXPECT_GT(form->height(), 40);
}

} // namespace
} // namespace mox
