// The find dialogs on the real main window (offscreen), registered as the program block does:
// Ctrl+F opens the dialog of the edit mode and its search reaches the map's current item or
// multiselection, Ctrl+G steps to the next match with the last conditions.

#include "MainWindowFixture.h"

#include "../../windows/find/FindFixture.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "windows/find/FindDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>

namespace mox {
namespace {

class FindOnMainWindowTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    sectors = std::make_unique<TFindSectors>(Main(), window.get());
    surfaces = std::make_unique<TFindSurfs>(Main(), window.get());
    things = std::make_unique<TFindThings>(Main(), window.get());
    Main().Parts.FindNext = [this] { FindNextOfMode(Main(), *sectors, *surfaces, *things); };
    window->SetWindow(TMoxWindow::FindSectors, sectors.get());
    window->SetWindow(TMoxWindow::FindSurfaces, surfaces.get());
    window->SetWindow(TMoxWindow::FindThings, things.get());
    Level->Clear();
    test::BuildFindLevel(*Level);
    Main().ResetEditor(true);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Main().Parts.FindNext = nullptr;
    for (TMoxWindow w : {TMoxWindow::FindSectors, TMoxWindow::FindSurfaces, TMoxWindow::FindThings})
      window->SetWindow(w, nullptr);
    things.reset();
    surfaces.reset();
    sectors.reset();
    TShownMainWindowTest::TearDown();
  }
  // Ctrl and the key on the map, which has the focus again once a dialog closed.
  void Key(Qt::Key key) {
    window->activateWindow();
    window->MapArea()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->MapArea());
    QTest::keyClick(window->MapArea(), key, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
  // Ctrl+F, and in the dialog that opens: the row's operator (none: the one typing chooses), the
  // value typed into it, the result mode, Find.
  QWidget* Find(const char* key, const QString& value, QRadioButton* TFindForm::*mode,
                const QString& op = {}) {
    QWidget* shown = nullptr;
    test::WhenModal([&](QWidget* modal) {
      shown = modal;
      auto* form = dynamic_cast<TFindForm*>(modal);
      if (!form) return;
      if (!op.isEmpty()) form->Row(key)->CB->setCurrentText(op);
      QTest::keyClicks(form->Row(key)->EB, value);
      (form->*mode)->setChecked(true);
      form->BNFind->click();
    });
    Key(Qt::Key_F);
    return shown;
  }
  std::pair<int, int> Cur() const { return {window->Main().CurSC, window->Main().CurSF}; }

  std::unique_ptr<TFindSectors> sectors;
  std::unique_ptr<TFindSurfs> surfaces;
  std::unique_ptr<TFindThings> things;
};

TEST_F(FindOnMainWindowTest, CtrlFInSurfaceModeFocusesAMatchAndCtrlGStepsOn) {
  Main().SetMapMode(1);
  EXPECT_TRUE(window->ActionOf("miFind")->isEnabled());
  EXPECT_TRUE(window->ActionOf("miFindNext")->isEnabled());
  EXPECT_EQ(Find("Material", "wall", &TFindForm::RBFocus, "Contains"), surfaces.get());
  EXPECT_EQ(Main().MapMode, 1);
  EXPECT_EQ(Cur(), std::make_pair(0, 2));
  Key(Qt::Key_G);
  EXPECT_EQ(Cur(), std::make_pair(1, 0));
  Key(Qt::Key_G);
  EXPECT_EQ(RecordedMessages().boxes.back(), "No more hits!");
  EXPECT_EQ(Cur(), std::make_pair(1, 0));
}

// A row is on only while its edit holds a value: "Is" chosen with the value cleared waits for a
// value with the row off, so Find does not filter by the hidden old one.
TEST_F(FindOnMainWindowTest, AnOperatorChosenWithoutAValueWaitsForOne) {
  Main().SetMapMode(0);
  Main().SetCurSC(1);
  std::vector<int> shownOps;
  const auto chooseIsWithTheValueCleared = [&](TFindForm* form) {
    const TFindForm::TRow* num = form->Row("Num");
    QTest::keyClicks(num->EB, "7");
    num->EB->selectAll();
    QTest::keyClick(num->EB, Qt::Key_Backspace);
    // "Is" picked from the drop-down with the keyboard, as the user does.
    num->CB->setFocus();
    QTest::keyClick(num->CB, Qt::Key_Down);
    shownOps.push_back(num->CB->currentIndex());
  };
  test::WhenModal([&](QWidget* modal) {
    auto* form = dynamic_cast<TFindForm*>(modal);
    if (!form) return;
    chooseIsWithTheValueCleared(form);
    form->RBFocus->setChecked(true);
    form->BNFind->click();
  });
  const size_t boxes = RecordedMessages().boxes.size();
  Key(Qt::Key_F);
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
  EXPECT_EQ(Cur().first, 0);
  EXPECT_EQ(shownOps, std::vector<int>{0});
  EXPECT_EQ(sectors->Info.Num.Op, foNone);

  // The value typed next turns the row on with the operator chosen.
  test::WhenModal([&](QWidget* modal) {
    auto* form = dynamic_cast<TFindForm*>(modal);
    if (!form) return;
    QTest::keyClicks(form->Row("Num")->EB, "2");
    shownOps.push_back(form->Row("Num")->CB->currentIndex());
    form->BNFind->click();
  });
  Key(Qt::Key_F);
  EXPECT_EQ(Cur().first, 2);
  EXPECT_EQ(shownOps, (std::vector<int>{0, 1}));
  EXPECT_EQ(sectors->Info.Num.Op, foEqual);
}

TEST_F(FindOnMainWindowTest, EachModeHasItsDialog) {
  // Sector mode: the matches join the multiselection.
  EXPECT_EQ(Find("Surfs", "6", &TFindForm::RBAdd), sectors.get());
  ASSERT_EQ(Main().SCSel.Count(), 2);
  EXPECT_EQ(Main().SCSel.GetSC(1), 1);
  // Thing mode: the thing outside every sector.
  Main().SetMapMode(3);
  EXPECT_EQ(Find("Sector", "-1", &TFindForm::RBFocus), things.get());
  EXPECT_EQ(Main().CurTH, 2);
  // Nothing matched: "No hits!", the current thing stays.
  EXPECT_EQ(Find("Num", "7", &TFindForm::RBFocus), things.get());
  EXPECT_EQ(RecordedMessages().boxes.back(), "No hits!");
  EXPECT_EQ(Main().CurTH, 2);

  // Vertex mode has no find dialog and no Find Next.
  Main().SetMapMode(2);
  const size_t boxes = RecordedMessages().boxes.size();
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      modal->reject();
    }
  });
  Key(Qt::Key_F);
  Key(Qt::Key_G);
  QTest::qWait(20);
  EXPECT_FALSE(opened);
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
  EXPECT_EQ(Main().MapMode, 2);
}

} // namespace
} // namespace mox
