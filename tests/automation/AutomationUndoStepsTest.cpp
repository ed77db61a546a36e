// A plug-in's undo record and the user's edits by key on the real main window, with the shipped
// data loaded, on a level of the game's shapes: the plug-in and the user record the same sectors,
// and each Undo gives back the level as it was when its record began, down to the level opened,
// byte for byte as Save JKL writes it.

#include "AutomationBusFixture.h"

#include "../editor/ui/MainWindowFixture.h"
#include "../level/RetailLevel.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/model/Templates.h"

#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace mox::test {
namespace {

// The first line where two texts differ, with its number, or empty when they are equal.
std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  std::istringstream a(got), b(want);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ma = static_cast<bool>(std::getline(a, la));
    const bool mb = static_cast<bool>(std::getline(b, lb));
    if (!ma && !mb) return "the texts differ past their last line";
    if (!ma || !mb || la != lb)
      return "line " + std::to_string(line) + ": \"" + (ma ? la : "(end)") + "\", expected \"" +
             (mb ? lb : "(end)") + "\"";
  }
}

class AutomationUndoStepsTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    InstallUndoHook();
    data_ = std::make_unique<TShippedDataFolder>();
    // A hundred rooms in a row, each joined to the next, as the game's levels are shaped.
    const std::string file =
        WriteLevelFile(dir_.Path(), [](TJKLevel& l) { testing::BuildRetailLevel(l, 100); });
    ASSERT_TRUE(Main().OpenLevel(file));
    QCoreApplication::processEvents();
    ASSERT_EQ(Level->sectors.Count(), 100);
    ASSERT_GE(TemplateLib->IndexOfName("walkplayer"), 0);
    Main().SetMapMode(0);
    Mark("opened");
  }
  void TearDown() override {
    client_.reset();
    ServeUntilNoClients();
    ClearUndoBuffer();
    UninstallUndoHook();
    data_.reset();
    AutomationBusTest::TearDown();
  }

  // The level as Save JKL writes it, or the reason the save refuses it.
  std::string Saved() {
    const std::string file = dir_ / "state.jkl";
    try {
      Level->SaveToJKL(file);
    } catch (const EMoxError& e) {
      return std::string("refused: ") + e.what();
    }
    return moxtest::ReadBytes(file);
  }
  void Mark(const std::string& state) { states_[state] = Saved(); }

  // The user's keys in the map.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->MapArea(), key, modifiers);
    QCoreApplication::processEvents();
  }
  void DeleteSector(int sector) {
    Main().SetCurSC(sector);
    Key(Qt::Key_Delete);
  }
  void RaiseSector(int sector) {
    Main().SetCurSC(sector);
    Key(Qt::Key_Up, Qt::ControlModifier);
  }
  // Ctrl+Z, after which the level is the one marked state.
  void UndoTo(const std::string& state) {
    SCOPED_TRACE("Undo to the level " + state);
    const std::string undoing = GetUndoName();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FirstDifference(Saved(), states_.at(state)), "") << "undoing \"" << undoing << "\"";
  }

  // The plug-in's calls, on an application object of its own made at the first.
  void
  Plugin(const std::function<void(TBusClient&, const QString& app, const QString& level)>& calls) {
    RunClient(*client_, [&](TBusClient& c) {
      if (app_.isEmpty()) {
        app_ = c.CreateApp();
        level_ = c.Get(app_, "Level").toString();
      }
      calls(c, app_, level_);
    });
  }
  void StartUndo(const QString& name) {
    Plugin(
        [&](TBusClient& c, const QString& app, const QString&) { c.Ok(app, "StartUndo", {name}); });
  }
  // The plug-in records sector i's values and geometry, then changes its light.
  void Brighten(int sector, double ambient) {
    Plugin([&](TBusClient& c, const QString& app, const QString& level) {
      c.Ok(app, "SaveUndoForSector", {sector, 0, 3});
      const QString s = c.Object(level, "GetSector", {sector});
      c.Set(s, "Ambient", ambient);
      c.Ok(s, "Update");
      c.Ok(s, "Release");
    });
  }

  moxtest::TempDir dir_;
  std::unique_ptr<TShippedDataFolder> data_;
  std::map<std::string, std::string> states_;
  std::unique_ptr<TBusClient> client_ = std::make_unique<TBusClient>("plugin");
  QString app_, level_;
};

TEST_F(AutomationUndoStepsTest, EachUndoGivesBackTheLevelItsRecordBeganWith) {
  struct TCase {
    const char* what;
    std::function<void()> run;
    const char* last; // the level the last Undo gives back
  };
  const TCase cases[] = {
      {"the plug-in records sector 3, the user deletes it, the plug-in records the sector now "
       "at 3",
       [&] {
         StartUndo("Brighten");
         Brighten(3, 0.5);
         Mark("brightened");
         EXPECT_EQ(GetUndoName(), "Brighten");
         DeleteSector(3);
         ASSERT_EQ(Level->sectors.Count(), 99);
         Mark("deleted");
         Brighten(3, 0.75);
         EXPECT_EQ(GetUndoName(), "Brighten");
         UndoTo("deleted");
         UndoTo("brightened");
         UndoTo("opened");
       },
       "opened"},
      {"the plug-in starts a record, the user raises sector 10, the plug-in records it",
       [&] {
         StartUndo("Brighten");
         RaiseSector(10);
         Mark("raised");
         Brighten(10, 0.5);
         UndoTo("raised");
         UndoTo("opened");
       },
       "opened"},
      {"the user takes back the plug-in's record, the plug-in records the sector again",
       [&] {
         RaiseSector(5);
         Mark("raised");
         StartUndo("Brighten");
         Brighten(5, 0.5);
         UndoTo("raised");
         Brighten(5, 0.75);
         EXPECT_EQ(GetUndoName(), "Brighten");
         UndoTo("raised");
         UndoTo("opened");
       },
       "opened"},
      {"five edits of the user's push the plug-in's record out, the plug-in records again",
       [&] {
         StartUndo("Brighten");
         Brighten(5, 0.5);
         for (int i = 1; i <= 5; ++i) {
           RaiseSector(5);
           Mark("raised " + std::to_string(i));
         }
         Brighten(5, 0.75);
         EXPECT_EQ(GetUndoName(), "Brighten");
         UndoTo("raised 5");
         for (int i = 4; i >= 1; --i)
           UndoTo("raised " + std::to_string(i));
       },
       "raised 1"},
      {"a StartUndo that records nothing, after an edit of the user's",
       [&] {
         RaiseSector(5);
         StartUndo("Nothing");
         EXPECT_EQ(GetUndoName(), "Translate Sector(s)");
         UndoTo("opened");
       },
       "opened"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    ClearUndoBuffer();
    k.run();
    // Nothing is left to undo, and Ctrl+Z changes nothing more.
    EXPECT_EQ(GetUndoName(), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FirstDifference(Saved(), states_.at(k.last)), "");
    // The next case starts from the level opened.
    ASSERT_TRUE(Main().OpenLevel(dir_ / "jkl/lev.jkl"));
    QCoreApplication::processEvents();
    Main().SetMapMode(0);
    ASSERT_EQ(FirstDifference(Saved(), states_.at("opened")), "");
    app_.clear();
    level_.clear();
  }
}

} // namespace
} // namespace mox::test
