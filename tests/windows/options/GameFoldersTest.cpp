// The first run's game folders: a Wine prefix in a temporary home folder, searched without
// regard to case, without following links and without looking into its windows folder.

#include "windows/options/GameFolders.h"

#include "../../LevelGlobals.h"
#include "OptionsFixture.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"
#include "windows/options/OptionsLogic.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mox {
namespace {

namespace fs = std::filesystem;

class GameFoldersTest : public ::testing::Test {
protected:
  void SetUp() override { test::ResetLevelGlobals(); }
  void TearDown() override {
    ResetGameMode();
    test::ReleaseLevelGlobals();
  }
  moxtest::TempDir home;
  test::TEnvVar prefix{"WINEPREFIX", std::nullopt};
};

TEST_F(GameFoldersTest, FindsBothGamesInAWinePrefixInMixedCase) {
  const test::TWineGames games = test::MakeWinePrefix(home.Path());
  const fs::path c = fs::path(home.Path()) / ".wine" / "drive_c";
  // Neither a copy in the windows folder, nor a link to a game folder, nor a folder without the
  // main container, nor one deeper than the search goes counts.
  test::TouchFile(c / "windows" / "JK" / "Resource" / "Res2.gob");
  fs::create_directory_symlink(c / "Program Files" / "LucasArts", c / "Link");
  test::TouchFile(c / "Demo" / "Resource" / "Res1low.gob");
  test::TouchFile(c / "a" / "b" / "c" / "d" / "e" / "f" / "JK" / "Resource" / "Res2.gob");

  const TGameFolders found = FindGameFolders(WinePrefixes(home.Path()));
  EXPECT_EQ(found.JK, std::vector<std::string>{games.JK});
  EXPECT_EQ(found.MOTS, std::vector<std::string>{games.MOTS});

  // Taken as the game folders, Jedi Knight's containers are all found in their own cases.
  PresetGameFolders(found);
  EXPECT_EQ(JKDir, games.JK);
  EXPECT_EQ(MOTSDir, games.MOTS);
  TOptionsLogic logic;
  logic.ApplyOptions();
  EXPECT_EQ(GameDir, games.JK);
  EXPECT_EQ(ResContainers[rcMain], games.JK + "resource/res2.GOB");
  EXPECT_EQ(ResContainers[rcCTF], games.JK + "EPISODE/JK1CTF.gob");
  EXPECT_TRUE(SetMotsMode(1));
  EXPECT_EQ(ResContainers[rcSabers], games.MOTS + "Episode/jkm_saber.goo");
}

TEST_F(GameFoldersTest, WINEPREFIXIsSearchedFirst) {
  const moxtest::TempDir other;
  const test::TWineGames own = test::MakeWinePrefix(home.Path());
  const test::TWineGames second = test::MakeWinePrefix(other.Path());
  const test::TEnvVar env("WINEPREFIX", other.Path() + "/.wine");
  EXPECT_EQ(WinePrefixes(home.Path()),
            (std::vector<std::string>{other.Path() + "/.wine", home.Path() + "/.wine"}));
  EXPECT_EQ(FindGameFolders(WinePrefixes(home.Path())).JK,
            (std::vector<std::string>{second.JK, own.JK}));
  // The home's own prefix named by WINEPREFIX is searched once.
  const test::TEnvVar same("WINEPREFIX", home.Path() + "/.wine/");
  EXPECT_EQ(WinePrefixes(home.Path()).size(), 1u);
}

TEST_F(GameFoldersTest, NoPrefixFindsNothingAndKeepsTheSettings) {
  JKDir = "/games/jk/";
  const TGameFolders found = FindGameFolders(WinePrefixes(home.Path()));
  EXPECT_TRUE(found.JK.empty());
  EXPECT_TRUE(found.MOTS.empty());
  PresetGameFolders(found);
  EXPECT_EQ(JKDir, "/games/jk/");
  EXPECT_EQ(MOTSDir, "");
}

} // namespace
} // namespace mox
