// Saves on the real main window, with the shipped data loaded, whose renames the system refuses:
// what the user is told is what is on disk, and no version of the file is lost.

#include "MainWindowFixture.h"

#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "../../level/GameShapedLevel.h"
#include "../../level/MessageFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mox {
namespace {

namespace fs = std::filesystem;
using moxtest::ReadBytes;
using moxtest::WriteBytes;

class SaveFailuresOnMainWindowTest : public test::TShownMainWindowTest {
protected:
  // The program's data folder is the repository's; the folder and the current one come back.
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    BaseDir = fs::path(MOX_TEST_DATA).parent_path().parent_path().string() + "/";
    ResetMessages();
  }
  void TearDown() override {
    TShownMainWindowTest::TearDown();
    BaseDir = baseDir_;
    fs::current_path(cwd_);
    ResetMessages();
  }

private:
  std::string baseDir_ = BaseDir;
  fs::path cwd_ = fs::current_path();
};

// The files in folder (none below it) whose names are those of a save's temporary files.
std::vector<std::string> TempFilesIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (IsReplacingTempName(e.path().string())) found.push_back(e.path().string());
  return found;
}

// File > Save of an opened project and Save JKL of an opened JKL, with a change, on a system that
// refuses every rename after the first (as fault injection on rename from its second call makes
// it), the user answering No to saving without a backup: the new file is in place and cannot be
// taken back, so the save went through, the old file is kept under the backup's first free
// numbered name (the user's older backup as it was), and the message says so and names them. The
// next save neither asks whether another program changed the file nor removes the kept one; its
// backup is the file it replaces, the new content, as at every save.
TEST_F(SaveFailuresOnMainWindowTest, ASaveThatCanNeitherMakeItsBackupNorGoBackKeepsEveryVersion) {
  const moxtest::TempDir dir;
  const std::string jkl =
      test::WriteLevelFile(dir.Path(), [](TJKLevel& l) { testing::GenerateGameShapedLevel(l); });
  const std::string project = dir / "lev.mox";
  ASSERT_TRUE(Main().OpenLevel(jkl));
  ASSERT_GE(TemplateLib->IndexOfName("walkplayer"), 0);
  ASSERT_TRUE(Main().SaveProjectTo(project));
  // Saved once as File > Save saves, the project has its episode file.
  ASSERT_TRUE(Main().SaveLevel());
  const std::string xdev = ErrnoText(EXDEV);
  const struct {
    const char* name;
    const char* command;
    std::string file;     // the file the command saves, as opened
    std::string backup;   // its backup
    std::string older;    // the older backup's content, "" for none
    std::string question; // the question whether to save without a backup
    std::string said;     // the start of the message after the failed save
  } cases[] = {
      {"File > Save", "miSave", project, dir / "lev.~mo", "the older backup\r\n",
       "Cannot make the backup copy " + dir / "lev.~mo" + ": " + xdev + ". Save " + project +
           " without a backup copy?",
       "The project was saved: "},
      {"Save JKL", "miSaveJKL", jkl, dir / "jkl/backup/lev00.jkl", "",
       "Cannot make a backup copy of " + jkl + ": " + dir / "jkl/backup/lev00.jkl" + ": " + xdev +
           ". Save " + jkl + " without a backup copy?",
       "The JKL was saved: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Main().OpenLevel(c.file));
    if (!c.older.empty()) WriteBytes(c.backup, c.older);
    const std::string old = ReadBytes(c.file);
    Level->sectors[0]->Ambient += 0.25;
    Main().LevelChanged();
    ResetMessages();
    RecordedMessages().boxAnswer = IDNO;
    {
      const moxtest::TStepHook hook([renames = 0](TReplacingStep step, const std::string&,
                                                  const std::string&) mutable {
        const bool rename = step == TReplacingStep::Rename ||
                            step == TReplacingStep::RenameBackup || step == TReplacingStep::Restore;
        return rename && ++renames >= 2 ? EXDEV : 0;
      });
      window->ActionOf(c.command)->trigger();
      QCoreApplication::processEvents();
    }
    const std::string saved = ReadBytes(c.file);
    EXPECT_NE(saved, old);
    const std::string kept = c.backup + ".~1";
    EXPECT_EQ(ReadBytes(kept), old);
    if (!c.older.empty()) {
      EXPECT_EQ(ReadBytes(c.backup), c.older);
    } else {
      EXPECT_FALSE(fs::exists(c.backup));
    }
    EXPECT_EQ(TempFilesIn(fs::path(c.file).parent_path()), std::vector<std::string>{});
    EXPECT_EQ(TempFilesIn(fs::path(c.backup).parent_path()), std::vector<std::string>{});
    EXPECT_EQ(RecordedMessages().boxes,
              (std::vector<std::string>{
                  c.question, c.said + "Cannot make the backup copy " + c.backup + ": " + xdev +
                                  ", nor put the old file back: " + xdev + ". " + c.file +
                                  " holds the new content; the old file is kept as " + kept +
                                  (c.older.empty() ? "."
                                                   : ", and the older backup " + c.backup +
                                                         " is as it was.")}));
    EXPECT_EQ(RecordedMessages().boxCaptions, (std::vector<std::string>{"MOX", "Error"}));
    for (const std::string& line : moxtest::RecordedLines("Info: "))
      EXPECT_EQ(line.find("Made a backup copy"), std::string::npos) << line;
    if (std::string(c.command) == "miSave") {
      EXPECT_FALSE(Main().Changed);
    }

    // The next save, with another change: nothing asked, the kept file stays.
    Level->sectors[0]->Ambient += 0.25;
    Main().LevelChanged();
    ResetMessages();
    window->ActionOf(c.command)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{});
    EXPECT_NE(ReadBytes(c.file), saved);
    EXPECT_EQ(ReadBytes(kept), old);
    EXPECT_EQ(ReadBytes(c.backup), saved);
  }
}

} // namespace
} // namespace mox
