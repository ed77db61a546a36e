// The Options dialog's order without widgets: an opening loads, runs, stores whatever closed it
// and applies, and only OK writes the options group; applying the options; the autosave
// interval; the first run.

#include "windows/options/OptionsLogic.h"

#include "../../LevelGlobals.h"
#include "OptionsFixture.h"
#include "editor/files/FileCommandHelpers.h"
#include "level/base/Messages.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace mox {
namespace {

// A check box and a radio group as the dialog's controls.
class TBox : public IOptControl {
public:
  bool checked = false;
  int index = -1;
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i >= 0 && i < 2 ? i : -1; }
};

class OptionsLogicTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    logic.Bindings().Bind([this](const char* name) -> IOptControl* {
      if (std::string(name) == "CBAutoSave") return &autoSave;
      if (std::string(name) == "RGWireframe") return &wireframe;
      return nullptr;
    });
    logic.OnSaveTimer = [this] { timers.push_back(SaveTimerInterval(AutoSave, SaveInterval)); };
  }
  void TearDown() override {
    ResetGameMode();
    test::ReleaseLevelGlobals();
  }
  std::string ConfigFile() const { return config.Path() + "/Mox.conf"; }

  moxtest::TempDir config;
  test::TEnvVar configDir{"MOX_CONFIG_DIR", config.Path()};
  TBox autoSave, wireframe;
  TOptionsLogic logic;
  std::vector<int> timers;
};

TEST_F(OptionsLogicTest, OKAndCancelBothStoreAndApplyButOnlyOKWrites) {
  SaveInterval = 5;
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ResetSettings();
    SaveInterval = 5;
    CDDir = "E:\\JK\\";
    timers.clear();
    const bool result = logic.SetOptions([&] {
      // The controls show the settings while the dialog runs.
      EXPECT_FALSE(autoSave.checked);
      EXPECT_EQ(wireframe.index, 0);
      autoSave.checked = true;
      wireframe.index = 1;
      return ok;
    });
    EXPECT_EQ(result, ok);
    EXPECT_TRUE(AutoSave);
    EXPECT_EQ(WFAPI, 1);
    EXPECT_TRUE(logic.IsChanged(&WFAPI));
    EXPECT_EQ(CDDir, "E:\\GAMEDATA\\");
    EXPECT_EQ(timers, std::vector<int>{300000});
    EXPECT_EQ(std::filesystem::exists(ConfigFile()), ok);
  }
  // What OK wrote is what the next start reads.
  ResetSettings();
  LoadRegSettings();
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(WFAPI, 1);
  EXPECT_TRUE(AutoSave);
  EXPECT_EQ(CDDir, "E:\\GAMEDATA\\");
}

TEST_F(OptionsLogicTest, AFailedWriteIsAnError) {
  // The settings folder lies below a plain file, so it cannot be made.
  test::TouchFile(config.Path() + "/file");
  const test::TEnvVar below("MOX_CONFIG_DIR", config.Path() + "/file/config");
  ResetMessages();
  EXPECT_TRUE(logic.SetOptions([this] {
    autoSave.checked = true;
    return true;
  }));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(timers.size(), 1u);
}

// Closed with nothing changed (OK or Cancel), the dialog leaves the autosave timers alone, so an
// autosave that fell due while it was open still comes and the interval runs on; a change of
// either autosave setting sets the timer again.
TEST_F(OptionsLogicTest, TheAutosaveTimerIsSetAgainOnlyWhenItsSettingsChanged) {
  AutoSave = true;
  SaveInterval = 5;
  for (const bool ok : {true, false}) {
    timers.clear();
    logic.SetOptions([ok] { return ok; });
    EXPECT_TRUE(timers.empty()) << (ok ? "OK" : "Cancel");
  }
  logic.SetOptions([this] {
    wireframe.index = 1; // another setting changed
    return true;
  });
  EXPECT_TRUE(timers.empty());
  logic.SetOptions([this] {
    autoSave.checked = false;
    return true;
  });
  EXPECT_EQ(timers, std::vector<int>{0});
  // At start-up the options are applied whole, the timer with them.
  timers.clear();
  logic.ApplyOptions();
  EXPECT_EQ(timers, std::vector<int>{0});
}

TEST_F(OptionsLogicTest, ApplyingTheOptions) {
  CDDir = "";
  MOTSCDDir = "/media/cdrom";
  JKDir = "/games/Jedi Knight";
  MOTSDir = "C:\\MOTS";
  logic.ApplyOptions();
  EXPECT_EQ(CDDir, "D:\\GAMEDATA\\");
  EXPECT_EQ(MOTSCDDir, "/media/cdrom/GAMEDATA/");
  EXPECT_EQ(JKDir, "/games/Jedi Knight/");
  EXPECT_EQ(MOTSDir, "C:\\MOTS\\");
  EXPECT_EQ(GameDir, JKDir);
  JKDir = "";
  logic.ApplyOptions();
  EXPECT_EQ(JKDir, "");
  EXPECT_EQ(GameFolderWithSeparator("/games/jk/"), "/games/jk/");

  // The game mode is set again for the current game, with the new folders.
  const moxtest::TempDir home;
  const test::TWineGames games = test::MakeWinePrefix(home.Path());
  SetMotsMode(1);
  MOTSDir = games.MOTS.substr(0, games.MOTS.size() - 1);
  ResetMessages();
  logic.ApplyOptions();
  EXPECT_EQ(IsMOTS, 1);
  EXPECT_EQ(GameDir, games.MOTS);
  EXPECT_FALSE(ResContainers[rcSabers].empty());
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST(SaveTimerInterval, MinutesToMillisecondsZeroMeaningOff) {
  EXPECT_EQ(SaveTimerInterval(true, 5), 300000);
  EXPECT_EQ(SaveTimerInterval(false, 5), 0);
  // A timer of 0 ms would save without end.
  EXPECT_EQ(SaveTimerInterval(true, 0), 0);
  EXPECT_EQ(SaveTimerInterval(true, -3), 0);
  EXPECT_EQ(SaveTimerInterval(true, 60), 3600000);
  EXPECT_EQ(SaveTimerInterval(true, 100000), INT_MAX);
}

TEST_F(OptionsLogicTest, TheFirstRun) {
  // Not the first run: the options are applied, no dialog.
  int dialogs = 0;
  EXPECT_TRUE(logic.Start([&] { return ++dialogs, true; }));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(timers.size(), 1u);

  FirstRun = true;
  timers.clear();
  EXPECT_TRUE(logic.Start([&] { return ++dialogs, true; }));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(SaveOnExit);
  EXPECT_TRUE(timers.empty());

  // Cancelled: the program ends without saving its settings.
  EXPECT_FALSE(logic.Start([&] { return ++dialogs, false; }));
  EXPECT_FALSE(SaveOnExit);
}

} // namespace
} // namespace mox
