#include "MainWindowFixture.h"

#include "../../LevelGlobals.h"
#include "../../level/FileFixtures.h"

#include "../../windows/consistency/ConsistencyFixture.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/consistency/ConsistencyWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>

namespace mox {
namespace {

// The program's main window with the checker attached as at start-up, over an opened level.
struct TCheckerOnMainWindow {
  explicit TCheckerOnMainWindow(const std::string& file) {
    consistency.Attach(window.Main());
    window.SetWindow(TMoxWindow::ConsistencyCheck, &consistency);
    window.show();
    QCoreApplication::processEvents();
    window.Main().OpenLevel(file);
    QCoreApplication::processEvents();
    RecordedMessages().boxes.clear(); // the templates' folder is not there in the tests
  }
  ~TCheckerOnMainWindow() { window.Main().Changed = false; }
  TMoxMainWindow window;
  TConsistencyForm consistency;
};

class ConsistencyMenu : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
  }
  void TearDown() override {
    test::ReleaseLevelGlobals();
    SetProjectDir("");
    std::filesystem::current_path(cwd);
  }
  // The clean level with its thing outside its sector, and with a solid surface flagged
  // translucent when asked.
  std::string WriteLevel(bool badFlags) {
    return test::WriteLevelFile(tmp.Path(), [badFlags](TJKLevel& lev) {
      test::BuildCleanLevel(lev);
      lev.Cogs.Clear();
      if (badFlags) lev.sectors[1]->surfaces[2]->FaceFlags = 2;
      lev.Things[0]->X = 1.5; // in room 1, though its sector is room 0
    });
  }
  // Opening a level makes its project folder the current one; the test puts it back.
  const std::filesystem::path cwd = std::filesystem::current_path();
  const moxtest::TempDir tmp;
};

// The user opens a level with two problems, presses F10, reads the list and goes to each item.
TEST_F(ConsistencyMenu, ChecksTheOpenedLevelAndGoesToItsProblems) {
  const std::string file = WriteLevel(true);
  {
    TCheckerOnMainWindow checker(file);
    TMoxMainWindow& window = checker.window;
    TConsistencyForm& consistency = checker.consistency;
    ASSERT_EQ(Level->sectors.Count(), 2);

    ASSERT_NE(window.ActionOf("miConsistency"), nullptr);
    EXPECT_TRUE(window.ActionOf("miConsistency")->isEnabled());
    EXPECT_TRUE(window.ActionOf("miCheckResources")->isEnabled());
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(window.MapArea(), &f10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(consistency.isVisible());
    ASSERT_EQ(consistency.Errors->count(), 2);
    EXPECT_EQ(consistency.Errors->item(0)->text(), "Incorrect flags on solid surface; surface 1,2");
    EXPECT_EQ(consistency.Errors->item(1)->text(), "Thing is not in specified sector; thing 0");

    consistency.BNGoto->click();
    EXPECT_EQ(window.Main().MapMode, 1);
    EXPECT_EQ(window.Main().CurSC, 1);
    EXPECT_EQ(window.Main().CurSF, 2);
    // A double click on the thing's line.
    const QPoint at = consistency.Errors->visualItemRect(consistency.Errors->item(1)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(type, QPointF(at), consistency.Errors->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(consistency.Errors->viewport(), &event);
    }
    EXPECT_EQ(consistency.Errors->currentRow(), 1);
    EXPECT_EQ(window.Main().MapMode, 3);
    EXPECT_EQ(window.Main().CurTH, 0);
    EXPECT_TRUE(RecordedMessages().boxes.empty());

    // The thing deleted meanwhile: its line is reported gone.
    Level->Things.Delete(0);
    consistency.BNGoto->click();
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Thing not found"});
    window.Main().Changed = false;

    // A level put in the checked one's place takes the findings with it: their numbers would
    // name items of the new level.
    struct Step {
      const char* name;
      std::function<void()> replace;
    };
    const Step steps[] = {
        {"new", [&] { window.ActionOf("miNewJK")->trigger(); }},
        {"open", [&] { window.Main().OpenLevel(file); }},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      window.Main().OpenLevel(file);
      consistency.BNCheck->click();
      ASSERT_EQ(consistency.Errors->count(), 2);
      window.Main().Changed = false;
      step.replace();
      QCoreApplication::processEvents();
      EXPECT_EQ(consistency.Errors->count(), 0);
      EXPECT_EQ(consistency.Logic().Count(), 0);
      EXPECT_FALSE(consistency.BNGoto->isEnabled());
    }
  }
}

// As the other tool windows, the checker closes on Escape; Enter on a line goes to its item,
// once, as Go to (its default button) does.
TEST_F(ConsistencyMenu, EscapeClosesTheCheckerAndEnterGoesToTheLineOnce) {
  TCheckerOnMainWindow checker(WriteLevel(false));
  TMoxMainWindow& window = checker.window;
  TConsistencyForm& consistency = checker.consistency;
  const auto pressF10 = [&] {
    QTest::keyClick(window.MapArea(), Qt::Key_F10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(consistency.isVisible());
    ASSERT_EQ(consistency.Errors->count(), 1);
  };

  // Escape where the user's keys go: on the list, and on a button.
  for (QWidget* at : {static_cast<QWidget*>(consistency.Errors),
                      static_cast<QWidget*>(consistency.BNCheck)}) {
    SCOPED_TRACE(at->objectName().toStdString());
    pressF10();
    at->setFocus();
    QTest::keyClick(at, Qt::Key_Escape);
    EXPECT_FALSE(consistency.isVisible());
  }

  pressF10();
  consistency.Errors->setFocus();
  QTest::keyClick(consistency.Errors, Qt::Key_Return);
  EXPECT_EQ(window.Main().MapMode, 3);
  EXPECT_EQ(window.Main().CurTH, 0);
  EXPECT_TRUE(consistency.isVisible());
  Level->Things.Delete(0);
  QTest::keyClick(consistency.Errors, Qt::Key_Return);
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Thing not found"});
}

} // namespace
} // namespace mox
