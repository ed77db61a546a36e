#include "editor/files/GameTest.h"
#include "editor/files/GobPacking.h"
#include "editor/main/MoxMain.h"

#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "../../level/KilledSave.h"
#include "../../level/MessageFixtures.h"
#include "../../level/ReplacingSteps.h"
#include "../../level/RetailTemplates.h"
#include "../EditorFixtures.h"
#include "DialogAnswers.h"
#include "FakeMainView.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/GobContainer.h"
#include "level/files/ReplacingFile.h"
#include "level/formats/resources/Model3DO.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace mox {
namespace {

namespace fs = std::filesystem;
using moxtest::ReadBytes;
using moxtest::WriteBytes;

// The save dialogs: each records its settings and preset and takes the next prepared answer (an
// empty answer cancels; none prepared fails the test).
class TFakeExportView : public IFileCommandsView {
public:
  std::deque<std::string> answers;
  std::vector<TSaveDialogSpec> specs;
  std::vector<std::string> presets;

  bool OpenDialog(const std::string&, std::string&) override {
    ADD_FAILURE() << "unexpected open dialog";
    return false;
  }
  bool SaveDialog(const std::string&, const std::string&, const std::string&,
                  std::string&) override {
    ADD_FAILURE() << "the plain save dialog";
    return false;
  }
  bool SaveFileDialog(const TSaveDialogSpec& spec, std::string& fileName) override {
    specs.push_back(spec);
    presets.push_back(fileName);
    return test::TakeDialogAnswer(answers, fileName, "save dialog");
  }
  void ClearMessages() override {}
  void SetSaveTimer(bool, int) override {}
};

class TFakeLaunch : public IGameLaunch {
public:
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::string error;
  std::string StartGame(const std::string& program, const std::vector<std::string>& args) override {
    started.emplace_back(program, args);
    return error;
  }
};

// Runs a program with the arguments and waits for it; its exit status.
int RunAndWait(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExportCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldCwd = fs::current_path();
    test::ResetEditorGlobals();
    BaseDir = dir / "prog/";
    WriteBytes(dir / "prog/MoxData/master.tpl", "jktpl none\n");
    WriteBytes(dir / "prog/MoxData/mots.tpl", "motstpl none\n");
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    main->InstallFileCommands(&files);
    main->InstallExportCommands();
    main->GameLaunch = &launch;
    main->NewLevel();
    main->ResetEditor(true);
  }
  void TearDown() override {
    main.reset();
    fs::current_path(oldCwd);
    test::ReleaseEditorGlobals();
  }
  // The default level saved as a project file: the level's file and ProjectDir follow it.
  void SaveProject(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    main->SaveProjectTo(path);
  }
  // A JKL of the user's, with a comment line the editor does not write back, opened as the
  // level and then changed; the file's bytes.
  std::string OpenUsersJkl(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    Level->SaveToJKL(path);
    const std::string bytes = ReadBytes(path) + "# the user's own notes\r\n";
    WriteBytes(path, bytes);
    EXPECT_TRUE(main->OpenLevel(path));
    Level->sectors[0]->Ambient = 2.75;
    return bytes;
  }
  static bool IsJkl(const std::string& path) {
    return ReadBytes(path).rfind("#This file is created by Mox", 0) == 0;
  }

  moxtest::TempDir dir;
  fs::path oldCwd;
  TFakeMainView view;
  TFakeExportView files;
  TFakeLaunch launch;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(ExportCommandsTest, TheFileMenuItemsRunTheCommands) {
  for (const char* name :
       {"miExport3DO", "miSaveJKL", "miSaveJKLTo", "miGobProject", "miSaveJKLGOB", "miSaveJKLTest"})
    EXPECT_TRUE(main->MenuItem(name)->Enabled) << name;
  SaveProject(dir / "proj/lev.mox");
  files.answers = {""};
  EXPECT_TRUE(main->KeyPress(VK_F2, 0)); // Save JKL And GOB
  EXPECT_TRUE(IsJkl(dir / "proj/jkl/lev.jkl"));
  ASSERT_EQ(files.specs.size(), 1u); // then the packing dialog, cancelled
  EXPECT_EQ(files.specs[0].Title, "Select a GOB to create");
}

TEST_F(ExportCommandsTest, SaveJklWritesIntoTheJklFolderAndRenamesAStrayCopy) {
  SaveProject(dir / "proj/lev.mox");
  fs::create_directories(dir / "proj/JKL"); // the folder in another case is the same folder
  WriteBytes(dir / "proj/lev.jkl", "stray");
  WriteBytes(dir / "proj/lev.jkl.~1", "an older one");
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(dir / "proj/JKL/lev.jkl"));
  EXPECT_FALSE(fs::exists(dir / "proj/jkl"));
  EXPECT_FALSE(fs::exists(dir / "proj/lev.jkl"));
  EXPECT_EQ(ReadBytes(dir / "proj/lev.jkl.~1"), "an older one");
  EXPECT_EQ(ReadBytes(dir / "proj/lev.jkl.~2"), "stray");
  EXPECT_EQ(moxtest::RecordedLines("Info: "),
            (std::vector<std::string>{"Saved " + dir / "proj/JKL/lev.jkl",
                                      "Renamed " + dir / "proj/lev.jkl" + " to " +
                                          dir / "proj/lev.jkl.~2" + ", so that the game reads " +
                                          dir / "proj/JKL/lev.jkl"}));
}

// The first tour: a JKL opened from the project folder, saved as a project (Ctrl+S), then
// written as the game's JKL: the opened file is kept, renamed beside the project, and the recent
// files, which named it, name the new JKL, which holds the level, in its place: every entry, and
// every item of the File menu, names a file that is there. Where the new JKL was listed already,
// the entry of the renamed file goes.
TEST_F(ExportCommandsTest, TheJklTheUserOpenedIsNeverDeleted) {
  for (const bool savedListed : {false, true}) {
    // savedListed: the new JKL was opened before.
    SCOPED_TRACE(savedListed);
    const std::string folder = dir / (savedListed ? "listed" : "new");
    const std::string opened = folder + "/level.jkl";
    const std::string saved = folder + "/jkl/level.jkl";
    const std::string project = folder + "/level.mox";
    fs::create_directories(folder + "/jkl");
    Recent1 = Recent2 = Recent3 = Recent4 = "";
    main->NewLevel();
    if (savedListed) {
      Level->SaveToJKL(saved);
      ASSERT_TRUE(main->OpenLevel(saved));
    }
    Level->SaveToJKL(opened);
    const std::string original = ReadBytes(opened);
    ASSERT_TRUE(main->OpenLevel(opened));
    ResetMessages();
    main->MenuItem("miSave")->Click(); // File > Save, Ctrl+S
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(main->LevelFile, project);
    EXPECT_TRUE(main->SaveJKL());
    EXPECT_TRUE(IsJkl(saved));
    EXPECT_EQ(ReadBytes(opened + ".~1"), original);
    EXPECT_EQ(moxtest::RecordedLines("Info: ").back(),
              "Renamed " + opened + " to " + opened + ".~1, so that the game reads " + saved +
                  "; the recent files name " + saved + " where they named " + opened);
    EXPECT_EQ((std::vector<std::string>{Recent1, Recent2, Recent3, Recent4}),
              (std::vector<std::string>{project, saved, "", ""}));
    std::vector<std::string> items;
    const TMenuItem* bar = main->MenuItem("miRecentSeparator");
    ASSERT_NE(bar, nullptr);
    bool after = false;
    for (int i = 0; i < bar->Parent()->Count(); ++i) {
      const TMenuItem* item = bar->Parent()->Items(i);
      if (after) items.push_back(item->Hint);
      after = after || item == bar;
    }
    EXPECT_EQ(items, (std::vector<std::string>{project, saved}));
    for (const std::string& item : items)
      EXPECT_TRUE(fs::is_regular_file(item)) << item;
  }
}

// A level of the game's shape in a project folder without a template file of its own, opened
// with the shipped library as the editor runs: Save JKL, and Save, a reopen of the project file
// and Save JKL, write its templates as the level defines them. Each open says once which of them
// the library defines otherwise.
TEST_F(ExportCommandsTest, OpenAndSaveGiveBackTheLevelsTemplates) {
  fs::copy_file(mox::testing::ShippedData("master.tpl"), dir / "prog/MoxData/master.tpl",
                fs::copy_options::overwrite_existing);
  const std::string opened = dir / "proj/level.jkl";
  fs::create_directories(dir / "proj");
  Level->Things.Add(Level->NewThing())->Template = "ghost";
  Level->SaveToJKL(opened);
  WriteBytes(opened, mox::testing::WithRetailTemplates(ReadBytes(opened)));
  const std::vector<std::string>& retail = mox::testing::RetailTemplateLines();
  const std::string differing = "2 templates of the level differ from those of the same names in "
                                "master.tpl; the level's own are used and saved: ghost, walkplayer";
  const auto toldOnce = [&] {
    const std::vector<std::string> info = moxtest::RecordedLines("Info: ");
    return std::count(info.begin(), info.end(), differing) == 1;
  };

  // Started on the file, as from the command line, and opened again from the File menu.
  ResetMessages();
  main->FormShow({"mox", opened});
  EXPECT_TRUE(toldOnce());
  ResetMessages();
  ASSERT_TRUE(main->OpenLevel(opened));
  EXPECT_TRUE(toldOnce());
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_EQ(mox::testing::JklTemplateLines(ReadBytes(opened)), retail);
  // The things take the level's templates: the player its model.
  EXPECT_EQ(TemplateLib->GetTPLField("walkplayer", "model3d")->AsString(), "ky.3do");

  main->MenuItem("miSave")->Click();
  ASSERT_EQ(main->LevelFile, dir / "proj/level.mox");
  ResetMessages();
  ASSERT_TRUE(main->OpenLevel(dir / "proj/level.mox"));
  EXPECT_TRUE(toldOnce());
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_EQ(mox::testing::JklTemplateLines(ReadBytes(dir / "proj/jkl/level.jkl")), retail);
  // Reloading the templates keeps the level's and says nothing again.
  ResetMessages();
  main->MenuItem("miReloadTemplates")->Click();
  EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
  EXPECT_EQ(TemplateLib->GetTPLField("ghost", "move")->AsString(), "path");
}

TEST_F(ExportCommandsTest, SaveJklRewritesAJklLevelFileInPlaceAndNeverDeletesIt) {
  const std::string path = dir / "proj/lev.jkl";
  fs::create_directories(dir / "proj");
  Level->SaveToJKL(path);
  main->OpenLevel(path);
  ASSERT_EQ(ProjectDir, dir / "proj/");
  Level->sectors[0]->Ambient = 2.75; // visible in the rewritten file
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(path));
  EXPECT_NE(ReadBytes(path).find("2.75"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "proj/jkl"));
}

// A JKL opened from the project's "jkl" folder, before any project was saved: each Save JKL
// first copies the file as it is to the next numbered name in "jkl/backup", so the user's own
// bytes (here a comment the editor does not write back) are kept. A project's JKL, made from
// the project file, is replaced without a copy.
TEST_F(ExportCommandsTest, SaveJklOverTheOpenedJklKeepsANumberedBackupFirst) {
  const std::string jkl = dir / "proj/jkl/lev.jkl";
  const std::string original = OpenUsersJkl(jkl);
  ASSERT_EQ(ProjectDir, dir / "proj/");
  ResetMessages();
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_EQ(ReadBytes(dir / "proj/jkl/backup/lev00.jkl"), original);
  const std::string first = ReadBytes(jkl);
  EXPECT_TRUE(IsJkl(jkl));
  EXPECT_NE(first.find("2.75"), std::string::npos);
  EXPECT_EQ(moxtest::RecordedLines("Info: "),
            (std::vector<std::string>{"Made a backup copy " + dir / "proj/jkl/backup/lev00.jkl",
                                      "Saved " + jkl}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  // The next save keeps the first one's result; the older copy stays.
  Level->sectors[0]->Ambient = 3.5;
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_EQ(ReadBytes(dir / "proj/jkl/backup/lev00.jkl"), original);
  EXPECT_EQ(ReadBytes(dir / "proj/jkl/backup/lev01.jkl"), first);
  EXPECT_NE(ReadBytes(jkl).find("3.5"), std::string::npos);
  // The copies are not packed with the project.
  for (const TGobEntry& e : CollectProjectFiles(ProjectDir).Entries)
    EXPECT_EQ(e.DiskPath.find("backup"), std::string::npos) << e.DiskPath;

  SaveProject(dir / "other/lev.mox");
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(dir / "other/jkl/lev.jkl"));
  EXPECT_FALSE(fs::exists(dir / "other/jkl/backup"));
}

// When the copy cannot be made the user is asked: No writes nothing, Yes saves without a copy.
// The copy is made only for a file written whole, so a save that fails leaves no copy, and the
// file stays as it was.
TEST_F(ExportCommandsTest, SaveJklWithoutItsBackupCopyAsksAndNeverLosesTheFile) {
  const std::string jkl = dir / "proj/jkl/lev.jkl";
  const std::string backups = dir / "proj/jkl/backup";
  const std::string original = OpenUsersJkl(jkl);
  const std::string question = "Cannot make a backup copy of " + jkl + ": ";
  const std::string ending = ". Save " + jkl + " without a backup copy?";
  const auto asked = [&](const std::string& reason) {
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    const std::string& text = RecordedMessages().boxes[0];
    EXPECT_EQ(text.rfind(question, 0), 0u) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(ending)) << text;
    EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"MOX"});
  };

  // A file where the backup folder should be.
  WriteBytes(backups, "not a folder");
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_FALSE(main->SaveJKL());
  asked("backup");
  EXPECT_EQ(ReadBytes(jkl), original);
  ResetMessages();
  RecordedMessages().boxAnswer = IDYES;
  EXPECT_TRUE(main->SaveJKL());
  asked("backup");
  EXPECT_NE(ReadBytes(jkl).find("2.75"), std::string::npos);
  EXPECT_EQ(moxtest::RecordedLines("Info: "), std::vector<std::string>{"Saved " + jkl});

  // All 100 names taken; the file put back as the editor last saw it.
  fs::remove(backups);
  WriteBytes(jkl, original);
  main->FileStamps.Remember(jkl);
  for (int n = 0; n < 100; ++n)
    WriteBytes(backups + "/lev" + (n < 10 ? "0" : "") + std::to_string(n) + ".jkl", "x");
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_FALSE(main->SaveJKL());
  asked("all 100 backup names in " + dir / "proj/jkl/backup are taken; remove some");
  EXPECT_EQ(ReadBytes(jkl), original);
  EXPECT_FALSE(fs::exists(backups + "/lev100.jkl"));

  // A full disk: the save itself fails before any copy is made, so nothing is asked; the file
  // stays, and no temporary file is left beside it or in the backup folder.
  fs::remove_all(backups);
  {
    moxtest::TDiskFull full;
    ResetMessages();
    RecordedMessages().boxAnswer = IDYES;
    EXPECT_THROW(main->SaveJKL(), EInOutError);
    EXPECT_TRUE(RecordedMessages().boxes.empty());
  }
  EXPECT_EQ(ReadBytes(jkl), original);
  EXPECT_FALSE(fs::exists(backups)); // the folder made for the copy went with the failed save
  for (const auto& e : fs::directory_iterator(dir / "proj/jkl"))
    EXPECT_TRUE(e.path() == jkl || e.path() == backups) << e.path();

  // A disk where neither a link nor a copy can be made: the user is asked once the new file is
  // whole. No keeps the file as it is; Yes saves it without a copy.
  {
    const TReplacingStepHook old =
        SetReplacingStepHook([](TReplacingStep step, const std::string&, const std::string&) {
          return step == TReplacingStep::Link ? EPERM : step == TReplacingStep::Copy ? ENOSPC : 0;
        });
    ResetMessages();
    RecordedMessages().boxAnswer = IDNO;
    EXPECT_FALSE(main->SaveJKL());
    asked(dir / "proj/jkl/backup/lev00.jkl: No space left on device");
    EXPECT_EQ(ReadBytes(jkl), original);
    EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
    ResetMessages();
    RecordedMessages().boxAnswer = IDYES;
    EXPECT_TRUE(main->SaveJKL());
    asked("No space left on device");
    EXPECT_NE(ReadBytes(jkl).find("2.75"), std::string::npos);
    EXPECT_EQ(moxtest::RecordedLines("Info: "), std::vector<std::string>{"Saved " + jkl});
    SetReplacingStepHook(old);
  }
  EXPECT_TRUE(fs::is_empty(backups));
  for (const auto& e : fs::directory_iterator(dir / "proj/jkl"))
    EXPECT_TRUE(e.path() == jkl || e.path() == backups) << e.path();
  WriteBytes(jkl, original);
  main->FileStamps.Remember(jkl);

  // A level the writer refuses: no copy is made for it.
  Level->sectors[0]->vertices[0]->x = std::numeric_limits<double>::quiet_NaN();
  ResetMessages();
  EXPECT_THROW(main->SaveJKL(), std::exception);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  EXPECT_EQ(ReadBytes(jkl), original);
  EXPECT_TRUE(fs::is_empty(backups));
}

// A Save JKL that is refused (a level the writer refuses, a file the user may not write, a FIFO
// where "Save JKL to..." would write) says why and makes nothing: neither the project's "jkl"
// folder nor the "backup" folder beside an opened JKL, and the target stays as it was.
TEST_F(ExportCommandsTest, ARefusedSaveJklSaysWhyAndMakesNothing) {
  SaveProject(dir / "p/lev.mox");
  TJKSurface* floor = Level->sectors[0]->surfaces[0];
  floor->normal.x = std::numeric_limits<double>::quiet_NaN();
  ResetMessages();
  main->SaveJKL1Click();
  EXPECT_FALSE(fs::exists(dir / "p/jkl"));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_NE(RecordedMessages().boxes[0].find("the JKL was not written"), std::string::npos);
  floor->RecalcAll();

  const std::string jkl = dir / "o/lev.jkl";
  const std::string original = OpenUsersJkl(jkl);
  Level->sectors[0]->surfaces[0]->normal.x = std::numeric_limits<double>::quiet_NaN();
  ResetMessages();
  main->SaveJKL1Click();
  EXPECT_FALSE(fs::exists(dir / "o/backup"));
  EXPECT_EQ(ReadBytes(jkl), original);
  Level->sectors[0]->surfaces[0]->RecalcAll();
  ResetMessages();
  {
    moxtest::TStepHook hook([](TReplacingStep step, const std::string&, const std::string&) {
      return step == TReplacingStep::Check ? EACCES : 0;
    });
    main->SaveJKL1Click();
  }
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"The JKL was not saved: Cannot "
                                                               "replace file " +
                                                               jkl + ": Permission denied"});
  EXPECT_FALSE(fs::exists(dir / "o/backup"));
  EXPECT_EQ(ReadBytes(jkl), original);

  const std::string fifo = dir / "o/pipe.jkl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ResetMessages();
  files.answers = {fifo};
  main->Export1Click();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"The JKL was not saved: " + fifo + " is not a regular file"});
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
  // Once it may, the save goes ahead.
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(fs::is_regular_file(dir / "o/backup/lev00.jkl"));
}

// Save JKL over the JKL the level was opened from, which another program changed since: asked
// first; No keeps that program's file and makes no backup folder, Yes keeps it as the backup.
TEST_F(ExportCommandsTest, SaveJklOverAJklChangedOnDiskAsksFirst) {
  const std::string jkl = dir / "c/lev.jkl";
  OpenUsersJkl(jkl);
  WriteBytes(jkl, "another program's level\r\n");
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_FALSE(main->SaveJKL());
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{jkl + " was changed by another program since this editor "
                                           "opened or last saved it. Replace it with the level "
                                           "as it is here? Its changes are then lost."});
  EXPECT_EQ(ReadBytes(jkl), "another program's level\r\n");
  EXPECT_FALSE(fs::exists(dir / "c/backup"));
  RecordedMessages().boxAnswer = IDYES;
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(jkl));
  EXPECT_EQ(ReadBytes(dir / "c/backup/lev00.jkl"), "another program's level\r\n");
}

// A folder holds Level.jkl and level.jkl, two levels. The user opens LEVEL.JKL, which reads
// Level.jkl, and Save JKL writes that file by its own name. Once another program moved Level.jkl
// away, Save JKL asks before it writes Level.jkl again beside level.jkl, which it never replaces:
// No writes nothing, Yes writes Level.jkl.
TEST_F(ExportCommandsTest, SaveJklWritesTheOpenedFileByItsOwnNameNeverOneOfAnotherCase) {
  const std::string mine = dir / "f/Level.jkl";
  const std::string other = dir / "f/level.jkl";
  OpenUsersJkl(mine);
  const std::string others = "another level\r\n";
  WriteBytes(other, others);
  ASSERT_TRUE(main->OpenLevel(dir / "f/LEVEL.JKL"));
  EXPECT_EQ(main->LevelFile, mine);
  ResetMessages();
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(mine));
  EXPECT_EQ(ReadBytes(other), others);
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  fs::rename(mine, dir / "moved.jkl");
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_FALSE(main->SaveJKL());
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{other + " stands where the game looks for " + mine +
                                     ": their names differ only in letter case, and the game "
                                     "takes them for one file. Save " +
                                     mine + " beside it, as a file of its own? " + other +
                                     " stays as it is."});
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_EQ(ReadBytes(other), others);
  RecordedMessages().boxAnswer = IDYES;
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_TRUE(IsJkl(mine));
  EXPECT_EQ(ReadBytes(other), others);
  // Only the first save had a file to keep a backup of.
  std::vector<std::string> backups;
  for (const auto& e : fs::directory_iterator(dir / "f/backup"))
    backups.push_back(e.path().filename().string());
  EXPECT_EQ(backups, std::vector<std::string>{"Level00.jkl"});
}

// The save dialogs of Save JKL to..., Gob Project and Export Sector(s) as 3DO take the typed
// name as that path: a name the level's files could not keep is refused, saying why, and reaches
// no file in another folder.
TEST_F(ExportCommandsTest, TypedNamesTheFilesCannotKeepAreRefused) {
  const struct {
    const char* what;
    const char* ext;
    std::function<void()> run;
  } cases[] = {
      {"The JKL was not saved: ", "jkl", [&] { main->Export1Click(); }},
      {"The project was not packed: ", "gob", [&] { main->GobProject1Click(); }},
      {"The 3DO was not saved: ", "3do", [&] { main->ExportSectoras3DO1Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string other = dir / (std::string("t/back/up.") + c.ext);
    WriteBytes(other, "another level\r\n");
    const std::string typed = dir / (std::string("t/back\\up.") + c.ext);
    files.answers = {typed};
    ResetMessages();
    c.run();
    EXPECT_EQ(RecordedMessages().boxes,
              std::vector<std::string>{c.what + typed +
                                       ": a name with \"\\\" cannot be kept, since the level's "
                                       "files read \"\\\" as a folder separator: choose another "
                                       "name"});
    EXPECT_EQ(ReadBytes(other), "another level\r\n");
    EXPECT_FALSE(fs::exists(typed));
  }
}

// Gob Project, Export Sector(s) as 3DO and Save JKL to... write the file typed by its own name:
// where only another file whose name differs in letter case stands there (lev.gob for a typed
// LEV.GOB), they ask first and never replace it; No writes nothing, Yes writes the typed file
// beside it.
TEST_F(ExportCommandsTest, TypedNamesOfAnotherCaseThanAFileThereAskFirst) {
  SaveProject(dir / "proj/lev.mox");
  const struct {
    const char* ext;
    std::function<void()> run;
  } cases[] = {
      {"gob", [&] { main->GobProject1Click(); }},
      {"3do", [&] { main->ExportSectoras3DO1Click(); }},
      {"jkl", [&] { main->Export1Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string other = dir / (std::string("t/lev.") + c.ext);
    const std::string typed = dir / (std::string("t/LEV.") + UpperCase(c.ext));
    WriteBytes(other, "another level's file\r\n");
    for (const int answer : {IDNO, IDYES}) {
      files.answers = {typed};
      ResetMessages();
      RecordedMessages().boxAnswer = answer;
      c.run();
      EXPECT_EQ(RecordedMessages().boxes,
                std::vector<std::string>{other + " stands where the game looks for " + typed +
                                         ": their names differ only in letter case, and the "
                                         "game takes them for one file. Save " +
                                         typed + " beside it, as a file of its own? " + other +
                                         " stays as it is."});
      EXPECT_EQ(ReadBytes(other), "another level's file\r\n");
      EXPECT_EQ(fs::exists(typed), answer == IDYES);
      EXPECT_TRUE(moxtest::RecordedLines("Error: ").empty());
    }
    EXPECT_NE(ReadBytes(typed), "another level's file\r\n");
  }
}

// Save JKL over the opened JKL on a file system without hard links, whose backup copy cannot take
// its name: No puts the JKL back as it was, a copy of it being another file on disk, and the next
// Save JKL takes it for this editor's own, asking nothing.
TEST_F(ExportCommandsTest, AJklPutBackAfterAFailedSaveIsNoOtherProgramsChange) {
  const std::string jkl = dir / "k/lev.jkl";
  const std::string original = OpenUsersJkl(jkl);
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  {
    const moxtest::TStepHook hook([](TReplacingStep step, const std::string&, const std::string&) {
      return step == TReplacingStep::Link || step == TReplacingStep::RenameBackup ? EXDEV : 0;
    });
    EXPECT_FALSE(main->SaveJKL());
  }
  EXPECT_EQ(ReadBytes(jkl), original);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0].rfind("Cannot make a backup copy of " + jkl + ": ", 0), 0u)
      << RecordedMessages().boxes[0];
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_TRUE(main->SaveJKL());
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{});
  EXPECT_TRUE(IsJkl(jkl));
  EXPECT_EQ(ReadBytes(dir / "k/backup/lev00.jkl"), original);
}

TEST_F(ExportCommandsTest, AFailedJklWriteIsNoSuccessAndKeepsTheOldFile) {
  SaveProject(dir / "proj/lev.mox");
  WriteBytes(dir / "proj/jkl/lev.jkl", "old");
  WriteBytes(dir / "proj/lev.jkl", "stray, kept while no new JKL was written");
  moxtest::TDiskFull full;
  EXPECT_THROW(main->SaveJKL(), EInOutError);
  EXPECT_EQ(ReadBytes(dir / "proj/jkl/lev.jkl"), "old");
  EXPECT_EQ(ReadBytes(dir / "proj/lev.jkl"), "stray, kept while no new JKL was written");
  EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
  // Save JKL And GOB shows the failure as an Error and stops before the packing dialog.
  ResetMessages();
  EXPECT_NO_THROW(main->SaveJKLGob1Click());
  EXPECT_TRUE(files.specs.empty());
  EXPECT_EQ(moxtest::RecordedLines("Error: "),
            std::vector<std::string>{"The JKL was not saved: Cannot write file " +
                                     dir / "proj/jkl/lev.jkl" + ": No space left on device"});
}

// A save of the JKL that is refused (a value the file cannot hold) or fails (a full disk, a
// folder that is not there), by each command that saves it: the reason is an Error, in a message
// box and in Messages, never an exception out of the command; the opened JKL stays as it was,
// with no backup copy and no message of one.
TEST_F(ExportCommandsTest, ARefusedOrFailedJklSaveIsAnErrorMessage) {
  const std::string jkl = dir / "proj/jkl/lev.jkl";
  const struct TCase {
    const char* what;
    std::function<void()> damage;
    std::string reason;
    bool diskFull = false;
    const char* chosen = "out/lev.jkl"; // the path chosen in Save JKL to
  } cases[] = {
      {"a line too long",
       [] {
         for (int i = 0; i < 10; ++i)
           Level->Things[0]->AddValue("material", std::string(110, 'x') + ".mat");
       },
       "Thing 0: its line is longer than 1022 characters: the JKL was not written"},
      {"a surface of 2 corners",
       [] {
         Level->sectors[0]->surfaces[3]->DeleteVertex(0);
         Level->sectors[0]->surfaces[3]->DeleteVertex(0);
       },
       "Sector 0 surface 3 has only 2 corners"},
      {"a number that is not finite",
       [] { Level->Things[0]->X = std::numeric_limits<double>::infinity(); },
       "is not a finite number"},
      {"a full disk", [] {}, ": No space left on device", true},
      {"a folder that is not there", [] {}, "", false, "nowhere/lev.jkl"},
  };
  fs::create_directories(dir / "out");
  for (const TCase& c : cases) {
    for (const char* command : {"miSaveJKL", "miSaveJKLTo", "miSaveJKLGOB", "miSaveJKLTest"}) {
      const bool to = std::string(command) == "miSaveJKLTo";
      // A folder that is not there can only be chosen in Save JKL to.
      if (*c.chosen == 'n' && !to) continue;
      SCOPED_TRACE(std::string(c.what) + ", " + command);
      main->NewLevel();
      main->ResetEditor(true);
      const std::string original = OpenUsersJkl(jkl);
      fs::remove_all(dir / "proj/jkl/backup");
      c.damage();
      files.answers = {dir / c.chosen};
      files.specs.clear();
      ResetMessages();
      RecordedMessages().boxAnswer = IDYES;
      {
        std::unique_ptr<moxtest::TDiskFull> full;
        if (c.diskFull) full = std::make_unique<moxtest::TDiskFull>();
        EXPECT_NO_THROW(main->MenuItem(command)->Click());
      }
      const std::vector<std::string> errors = moxtest::RecordedLines("Error: ");
      ASSERT_EQ(errors.size(), 1u);
      // Either the writer's refusal, which says the JKL was not written, or the reason why not.
      EXPECT_TRUE(errors[0].ends_with(": the JKL was not written") ||
                  errors[0].starts_with("The JKL was not saved: "))
          << errors[0];
      EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
      EXPECT_EQ(RecordedMessages().boxes.back(), errors[0]);
      EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Error");
      EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
      EXPECT_EQ(ReadBytes(jkl), original);
      EXPECT_FALSE(fs::exists(dir / "proj/jkl/backup/lev00.jkl"));
      EXPECT_FALSE(fs::exists(dir / c.chosen));
      EXPECT_TRUE(launch.started.empty());
      EXPECT_EQ(files.specs.size(), to ? 1u : 0u); // no packing dialog
    }
  }
}

// Save JKL over the JKL the level was opened from, killed at any of its renames and links, as by
// a kill or a power loss: the file is there at every step, old or new and whole, and its
// numbered backup copy is missing or the old file.
TEST_F(ExportCommandsTest, ASaveJklKilledAtAnyStepLeavesTheJklOldOrNew) {
  const std::string jkl = dir / "proj/jkl/lev.jkl";
  const std::string backup = dir / "proj/jkl/backup/lev00.jkl";
  const std::string original = OpenUsersJkl(jkl);
  const auto save = [this] {
    if (!main->SaveJKL()) throw std::runtime_error("not saved");
  };
  ASSERT_FALSE(moxtest::RunKilledAtStep(1000, save).Killed);
  const std::string fresh = ReadBytes(jkl);
  ASSERT_NE(fresh, original);
  int killed = 0;
  bool finished = false;
  for (int n = 1; !finished && n < 20; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(dir / "proj/jkl/backup");
    fs::remove(jkl);
    WriteBytes(jkl, original);
    // The file is put back as the editor last saw it, so the save asks nothing.
    main->FileStamps.Remember(jkl);
    const moxtest::TKilledSave run = moxtest::RunKilledAtStep(n, save);
    killed += run.Killed ? 1 : 0;
    finished = !run.Killed;
    ASSERT_TRUE(fs::exists(jkl)) << "no JKL after a kill at step " << n;
    const std::string now = ReadBytes(jkl);
    EXPECT_TRUE(now == original || now == fresh);
    if (fs::exists(backup)) {
      EXPECT_EQ(ReadBytes(backup), original);
    }
    // Killed between its two renames, the save leaves the new file, and the old one under the
    // backup's temporary name.
    bool oldInALeftover = false;
    if (fs::exists(dir / "proj/jkl/backup"))
      for (const auto& e : fs::directory_iterator(dir / "proj/jkl/backup"))
        oldInALeftover = oldInALeftover || (IsReplacingTempName(e.path().string()) &&
                                            ReadBytes(e.path().string()) == original);
    if (now == fresh) {
      EXPECT_TRUE(fs::exists(backup) || oldInALeftover);
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_GE(killed, 2);
}

TEST_F(ExportCommandsTest, ChecksRefuseWithTheirErrorsInTheirOrder) {
  struct TCase {
    const char* levelFile;
    bool neverSaved;
    const char* saveJkl;
    const char* gob;
  };
  const TCase cases[] = {
      {"/x/res.gob>jkl\\a.jkl", true, "File is in container - try \"SaveJKL to\"",
       "Project was never saved"},
      {"/x/res.gob>jkl\\a.jkl", false, "File is in container - try \"SaveJKL to\"",
       "Level is in container - can't gob"},
      {"Untitled.mox", true, "Project was never saved", "Project was never saved"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.levelFile);
    ResetMessages();
    main->LevelFile = c.levelFile;
    main->NeverSaved = c.neverSaved;
    main->NeedSaveAs = true;
    main->UpdateCaption();
    EXPECT_FALSE(main->SaveJKL());
    EXPECT_FALSE(main->GobProject(dir / "x.gob"));
    EXPECT_EQ(moxtest::RecordedLines("Error: "), (std::vector<std::string>{c.saveJkl, c.gob}));
    EXPECT_EQ(RecordedMessages().boxCaptions, (std::vector<std::string>{"Error", "Error"}));
    EXPECT_FALSE(fs::exists(dir / "x.gob"));
  }
}

TEST_F(ExportCommandsTest, SaveJklToWritesAnywhereEvenForALevelInAContainer) {
  main->LevelFile = "/x/res.gob>jkl\\Cave.jkl";
  main->NeverSaved = false;
  files.answers = {dir / "out/cave.jkl", ""};
  fs::create_directories(dir / "out");
  main->MenuItem("miSaveJKLTo")->Click();
  ASSERT_EQ(files.specs.size(), 1u);
  EXPECT_EQ(files.presets[0], "Cave.jkl");
  EXPECT_EQ(files.specs[0].Filter, "JKL|*.JKL");
  EXPECT_EQ(files.specs[0].DefaultExt, "jkl");
  EXPECT_TRUE(IsJkl(dir / "out/cave.jkl"));
  main->Export1Click(); // cancelled: nothing more
  EXPECT_EQ(moxtest::RecordedLines("Info: "),
            std::vector<std::string>{"Saved " + dir / "out/cave.jkl"});
}

TEST_F(ExportCommandsTest, JklNameOfTheLevelFile) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/home/a/lev.mox", "lev.jkl"},     {"C:\\jk\\Lev.MOX", "Lev.jkl"},
      {"/g/res.gob>jkl\\a.jkl", "a.jkl"}, {"/g/res.gob>a.jkl", "a.jkl"},
      {"c:level.mox", "level.jkl"},       {"Untitled.mox", "Untitled.jkl"},
  };
  for (const auto& [file, name] : cases) {
    main->LevelFile = file;
    EXPECT_EQ(main->GetJKLName(), name) << file;
  }
}

TEST_F(ExportCommandsTest, PackingDialogProposesTheGamesContainer) {
  SaveProject(dir / "proj/lev.mox");
  GameDir = dir / "game/";
  files.answers = {"", ""};
  main->GobProject1Click();
  IsMOTS = 1;
  main->GobProject1Click();
  ASSERT_EQ(files.specs.size(), 2u);
  EXPECT_EQ(files.presets[0], dir / "game/lev.gob");
  EXPECT_EQ(files.specs[0].Filter, "GOB Files|*.gob|GOO Files|*.goo");
  EXPECT_EQ(files.specs[0].FilterIndex, 1);
  EXPECT_EQ(files.specs[0].DefaultExt, "gob");
  EXPECT_TRUE(files.specs[0].PathMustExist);
  EXPECT_EQ(files.presets[1], dir / "game/lev.goo");
  EXPECT_EQ(files.specs[1].FilterIndex, 2);
  EXPECT_EQ(files.specs[1].DefaultExt, "goo");

  // A container chosen once: the next dialog opens in its folder.
  IsMOTS = 0;
  fs::create_directories(dir / "out");
  files.answers = {dir / "out/mine.gob", ""};
  main->GobProject1Click();
  EXPECT_TRUE(fs::exists(dir / "out/mine.gob"));
  main->GobProject1Click();
  EXPECT_EQ(files.presets.back(), dir / "out/lev.gob");
}

TEST_F(ExportCommandsTest, GobProjectPacksTheSavedProject) {
  SaveProject(dir / "proj/lev.mox");
  ASSERT_TRUE(main->SaveJKL());
  ResetMessages();
  WriteBytes(dir / "proj/Cog/door.cog", "door");
  WriteBytes(dir / "proj/door.cog", "root door");
  WriteBytes(dir / "proj/episode.jk", "episode");
  ASSERT_TRUE(main->GobProject(dir / "lev.gob"));
  TGOB2Directory back(dir / "lev.gob");
  EXPECT_EQ(moxtest::Names(back.Files),
            (std::vector<std::string>{"cog\\door.cog", "episode.jk", "jkl\\lev.jkl"}));
  EXPECT_EQ(
      moxtest::RecordedLines("Warning: "),
      std::vector<std::string>{"Duplicate files in project directory: door.cog and Cog\\door.cog"});
  EXPECT_EQ(moxtest::RecordedLines("Info: ").back(), "Packed 3 files into " + dir / "lev.gob");
  // A write that fails: an error, never the success message, and the old container stays.
  const std::string packed = ReadBytes(dir / "lev.gob");
  ResetMessages();
  {
    moxtest::TDiskFull full;
    EXPECT_THROW(main->GobProject(dir / "lev.gob"), EInOutError);
    // The menu command shows it as an Error.
    files.answers = {dir / "lev.gob"};
    EXPECT_NO_THROW(main->MenuItem("miGobProject")->Click());
  }
  EXPECT_TRUE(moxtest::RecordedLines("Info: ").empty());
  const std::vector<std::string> errors = moxtest::RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("The project was not packed: Cannot write file ", 0), 0u) << errors[0];
  EXPECT_EQ(ReadBytes(dir / "lev.gob"), packed);
}

// ---- game test ----

class GameTestCommandTest : public ExportCommandsTest {
protected:
  // The launcher of the settings, "wine", is a program on the search path that does nothing.
  void SetUp() override {
    ExportCommandsTest::SetUp();
    fs::create_directories(dir / "game");
    GameDir = dir / "game/";
    RecordedMessages().boxAnswer = IDYES;
    WriteBytes(dir / "bin/wine", "#!/bin/sh\n");
    fs::permissions(dir / "bin/wine", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    hadPath = path != nullptr;
    ::setenv("PATH", (dir / "bin:" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    if (hadPath)
      ::setenv("PATH", oldPath.c_str(), 1);
    else
      ::unsetenv("PATH");
    ExportCommandsTest::TearDown();
  }
  std::string Script(const std::string& projectDir) const {
    return "#!/bin/sh\n"
           "# Starts the game on the project for a test. Mox writes this file only when it is "
           "missing,\n"
           "# so it may be edited.\n"
           "cd '" +
           dir / "game/" +
           "' || exit 1\n"
           "exec 'wine' 'jk.exe' -devmode -dispstats -debug log -displayconfig -path 'Z:" +
           projectDir + "'\n";
  }
  static std::string Backslashed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }

  std::string oldPath;
  bool hadPath = false;
};

TEST_F(GameTestCommandTest, AsksSavesWritesTheScriptOnceAndStartsIt) {
  SaveProject(dir / "proj/lev.mox");
  RecordedMessages().boxAnswer = IDNO;
  main->MenuItem("miSaveJKLTest")->Click();
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"You're about to test your level. Proceed?"});
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"Warning"});
  EXPECT_FALSE(fs::exists(dir / "proj/jkl"));
  EXPECT_TRUE(launch.started.empty());

  RecordedMessages().boxAnswer = IDYES;
  main->SaveJKLGOBandTest1Click();
  EXPECT_TRUE(IsJkl(dir / "proj/jkl/lev.jkl"));
  const std::string script = dir / "proj/Test_lev.sh";
  EXPECT_EQ(ReadBytes(script), Script(Backslashed(dir / "proj/")));
  ASSERT_EQ(launch.started.size(), 1u);
  EXPECT_EQ(launch.started[0].first, "/bin/sh");
  EXPECT_EQ(launch.started[0].second, std::vector<std::string>{script});
  EXPECT_FALSE(fs::exists(dir / "lev.gob")); // no packing

  // The user's own script is never rewritten.
  WriteBytes(script, "#!/bin/sh\necho mine\n");
  main->SaveJKLGOBandTest1Click();
  EXPECT_EQ(ReadBytes(script), "#!/bin/sh\necho mine\n");
  EXPECT_EQ(launch.started.size(), 2u);
  EXPECT_TRUE(moxtest::RecordedLines("Error: ").empty());

  launch.error = "no shell";
  main->SaveJKLGOBandTest1Click();
  EXPECT_EQ(moxtest::RecordedLines("Error: "), std::vector<std::string>{"Couldn't start JK/MOTS"});
}

// A launcher that cannot run, whatever the reason: the command starts nothing and says so, naming
// the launcher and the reason. A script of the user's that starts something else is started.
TEST_F(GameTestCommandTest, ALauncherThatCannotRunIsAnErrorNamingIt) {
  SaveProject(dir / "proj/lev.mox");
  const std::string script = dir / "proj/Test_lev.sh";
  const struct {
    std::string launcher;
    std::string reason;
  } cases[] = {
      {"wine-not-installed", "there is no such program in the folders of PATH"},
      {dir / "nowhere/wine", ErrnoText(ENOENT)},
      {"bin/missing", ErrnoText(ENOENT)}, // from the game folder, as the script runs it
      {dir / "game", ErrnoText(EISDIR)},
      {"", ErrnoText(ENOENT)}, // the game's own program, ./jk.exe
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.launcher);
    Launcher = c.launcher;
    fs::remove(script);
    ResetMessages();
    RecordedMessages().boxAnswer = IDYES;
    main->SaveJKLGOBandTest1Click();
    const std::string named =
        c.launcher.empty() ? "the game program ./jk.exe" : "the launcher " + c.launcher;
    EXPECT_EQ(moxtest::RecordedLines("Error: "),
              std::vector<std::string>{"Couldn't start JK/MOTS: " + named +
                                       " cannot be run: " + c.reason});
    EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Error");
    EXPECT_TRUE(fs::exists(script));
    EXPECT_TRUE(launch.started.empty());
  }
  // Found on the search path, by a path, and from the game folder: started.
  WriteBytes(dir / "game/run", "#!/bin/sh\n");
  fs::permissions(dir / "game/run", fs::perms::owner_all);
  for (const std::string launcher : {"sh", "/bin/sh", "./run"}) {
    SCOPED_TRACE(launcher);
    Launcher = launcher;
    fs::remove(script);
    ResetMessages();
    RecordedMessages().boxAnswer = IDYES;
    const size_t before = launch.started.size();
    main->SaveJKLGOBandTest1Click();
    EXPECT_TRUE(moxtest::RecordedLines("Error: ").empty());
    EXPECT_EQ(launch.started.size(), before + 1);
  }
  Launcher = "wine-not-installed";
  WriteBytes(script, "#!/bin/sh\nexec 'proton' jk.exe\n");
  ResetMessages();
  RecordedMessages().boxAnswer = IDYES;
  const size_t before = launch.started.size();
  main->SaveJKLGOBandTest1Click();
  EXPECT_TRUE(moxtest::RecordedLines("Error: ").empty());
  EXPECT_EQ(launch.started.size(), before + 1);
}

TEST_F(GameTestCommandTest, MotsRunsJkmAndAnEmptyLauncherRunsTheGameItself) {
  SaveProject(dir / "proj/lev.mox");
  IsMOTS = 1;
  main->SaveJKLGOBandTest1Click();
  EXPECT_NE(ReadBytes(dir / "proj/Test_lev.sh").find("exec 'wine' 'jkm.exe' -devmode"),
            std::string::npos);
  IsMOTS = 0;
  Launcher = "";
  fs::remove(dir / "proj/Test_lev.sh");
  main->SaveJKLGOBandTest1Click();
  EXPECT_NE(ReadBytes(dir / "proj/Test_lev.sh").find("\nexec './jk.exe' -devmode"),
            std::string::npos);
}

TEST_F(GameTestCommandTest, ThePathsReachTheGameUnchangedWhateverTheyHold) {
  // A project folder whose name the shell would otherwise take apart or run.
  const std::string odd = "it's $(touch pwned) `x` & \"q\" ;b";
  SaveProject(dir / (odd + "/lev.mox"));
  // The launcher is the shell and the game a script that logs its folder and arguments.
  const std::string log = dir / "args.txt";
  WriteBytes(dir / "game/jk.exe", "pwd > '" + log +
                                      "'\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                      log + "'; done\n");
  Launcher = "/bin/sh";
  main->SaveJKLGOBandTest1Click();
  ASSERT_EQ(launch.started.size(), 1u);
  // The script, run as the editor starts it.
  ASSERT_EQ(RunAndWait(launch.started[0].first, launch.started[0].second), 0);
  const std::string expected = dir / "game" + "\njk.exe\n-devmode\n-dispstats\n-debug\nlog\n" +
                               "-displayconfig\n-path\nZ:" + Backslashed(dir / (odd + "/")) + "\n";
  EXPECT_EQ(ReadBytes(log), expected);
  EXPECT_FALSE(fs::exists(dir / (odd + "/pwned")));
  EXPECT_FALSE(fs::exists(dir / "game/pwned"));
}

TEST_F(GameTestCommandTest, AProjectFolderTooLongForTheGameIsRefusedNeverCut) {
  std::string deep = dir.Path();
  while (deep.size() < 260)
    deep += "/" + std::string(60, 'd');
  SaveProject(deep + "/lev.mox");
  main->SaveJKLGOBandTest1Click();
  const std::vector<std::string> errors = moxtest::RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("The project folder is too long for the game (more than 255 "
                            "characters): Z:",
                            0),
            0u);
  EXPECT_FALSE(fs::exists(deep + "/Test_lev.sh"));
  EXPECT_TRUE(launch.started.empty());

  // Without a game folder there is nothing to start either.
  SaveProject(dir / "short/lev.mox");
  GameDir.clear();
  ResetMessages();
  RecordedMessages().boxAnswer = IDYES;
  main->SaveJKLGOBandTest1Click();
  EXPECT_EQ(moxtest::RecordedLines("Error: "),
            std::vector<std::string>{"Couldn't start JK/MOTS: the game folder is not set"});
  EXPECT_TRUE(launch.started.empty());
}

// ---- 3DO export ----

TEST_F(ExportCommandsTest, ExportsTheSelectedSectorsAsOneModel) {
  Level->Clear();
  test::BuildTwoRooms(*Level);
  TJKSector* a = Level->sectors[0];
  TJKSector* b = Level->sectors[1];
  b->surfaces[1]->Material = "WALL0.MAT"; // the material of a's first surface, in another case
  b->surfaces[2]->FaceFlags |= 0x2;
  main->SetMapMode(0);
  main->SCSel.AddSC(0);
  main->CurSC = 1;
  const std::string path = dir / "box.3do";
  files.answers = {path};
  main->MenuItem("miExport3DO")->Click();
  ASSERT_EQ(files.specs.size(), 1u);
  EXPECT_EQ(files.specs[0].Title, "Save 3DO");
  EXPECT_EQ(files.specs[0].Filter, "3DO Files (*.3DO)|*.3DO");
  EXPECT_EQ(files.specs[0].DefaultExt, "3do");
  EXPECT_TRUE(files.specs[0].PathMustExist);
  // The current sector stays selected.
  EXPECT_EQ(main->SCSel.Count(), 2);
  EXPECT_GE(main->SCSel.FindSC(1), 0);

  const auto model = T3DO::CreateFromFile(path, 0);
  double ox = 0, oy = 0, oz = 0;
  CalcSectorCenter(b, ox, oy, oz);
  ASSERT_EQ(model->Meshes.Count(), 2);
  EXPECT_EQ(model->Meshes[0]->Name, "BOX0");
  EXPECT_EQ(model->Meshes[1]->Name, "BOX1");
  EXPECT_EQ(model->Mats.Count(), 11);
  int m = 0;
  for (TJKSector* s : {a, b}) {
    const T3DOMesh& mesh = *model->Meshes[m++];
    ASSERT_EQ(mesh.GetVXs()->Count(), s->vertices.Count());
    for (int i = 0; i < s->vertices.Count(); ++i) {
      EXPECT_NEAR(mesh.GetVXs()->GetItem(i)->x, s->vertices[i]->x - ox, 1e-6);
      EXPECT_NEAR(mesh.GetVXs()->GetItem(i)->y, s->vertices[i]->y - oy, 1e-6);
      EXPECT_NEAR(mesh.GetVXs()->GetItem(i)->z, s->vertices[i]->z - oz, 1e-6);
    }
    ASSERT_EQ(mesh.faces.Count(), s->surfaces.Count());
    for (int f = 0; f < s->surfaces.Count(); ++f) {
      const TJKSurface& sf = *s->surfaces[f];
      const T3DOFace& face = *mesh.faces[f];
      EXPECT_TRUE(SameText(model->GetMat(face.Mat), sf.Material));
      EXPECT_EQ(face.FaceType, (sf.FaceFlags & 2) ? 2 : 0);
      EXPECT_EQ(face.Geo, sf.Geo);
      EXPECT_EQ(face.Light, sf.Light);
      EXPECT_EQ(face.Tex, sf.Tex);
      EXPECT_NEAR(face.ExtraLight, sf.ExtraLight, 1e-4);
      const int n = sf.VertexCount();
      ASSERT_EQ(face.VertexCount(), n);
      for (int c = 0; c < n; ++c) { // corners last to first
        EXPECT_EQ(mesh.GetVXs()->IndexOf(face.Vertices->GetItem(c)),
                  s->vertices.IndexOf(sf.Vertices->GetItem(n - 1 - c)));
        EXPECT_NEAR(face.TXVertices->GetItem(c)->u, sf.TXVertices->GetItem(n - 1 - c)->u, 0.005);
        EXPECT_NEAR(face.TXVertices->GetItem(c)->v, sf.TXVertices->GetItem(n - 1 - c)->v, 0.005);
      }
    }
  }
  EXPECT_EQ(model->Meshes[1]->faces[1]->Mat, 0);
  EXPECT_EQ(model->Meshes[1]->faces[2]->FaceType, 2);

  // A write that fails is an Error, never an exception out of the command; the old model stays.
  const std::string exported = ReadBytes(path);
  files.answers = {path};
  ResetMessages();
  {
    moxtest::TDiskFull full;
    EXPECT_NO_THROW(main->MenuItem("miExport3DO")->Click());
  }
  const std::vector<std::string> errors = moxtest::RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("The 3DO was not saved: Cannot write file " + path, 0), 0u)
      << errors[0];
  EXPECT_EQ(ReadBytes(path), exported);

  // Only in sector mode.
  main->SetMapMode(1);
  main->ExportSectoras3DO1Click();
  EXPECT_EQ(files.specs.size(), 2u);
}

// Sectors the 3DO import would not give back from the model are not exported: sectors without
// surfaces (a model without faces), named all, a surface of fewer than three corners, and
// vertices that the level's files could not hold apart.
TEST_F(ExportCommandsTest, SectorsTheImportWouldNotReadBackAreNotExported) {
  struct TCase {
    const char* name;
    void (*spoil)(TJKLevel&);
    const char* error;
  };
  const std::vector<TCase> cases = {
      {"no_surfaces",
       [](TJKLevel& l) {
         l.sectors[0]->surfaces.Clear();
         l.sectors[1]->surfaces.Clear();
       },
       "The 3DO was not saved: sectors 0, 1 have no surfaces: the meshes of a 3DO model need "
       "faces"},
      {"one_without", [](TJKLevel& l) { l.sectors[1]->surfaces.Clear(); },
       "The 3DO was not saved: sector 1 has no surfaces: the meshes of a 3DO model need faces"},
      {"two_corners",
       [](TJKLevel& l) {
         TJKSurface* s = l.sectors[1]->surfaces[3];
         while (s->VertexCount() > 2)
           s->DeleteVertex(s->VertexCount() - 1);
       },
       "The 3DO was not saved: sector 1, surface 3: a face of 2 corners: a surface needs 3 or "
       "more; the 3DO import would not read it back"},
      // The import refuses a model whose sectors the level's files could not hold.
      {"near_vertices",
       [](TJKLevel& l) {
         TJKSector* s = l.sectors[1];
         s->vertices[1]->Assign(*s->vertices[0]);
         s->vertices[1]->x += 0.00001;
       },
       "The 3DO was not saved: sector 1 vertices 0 and 1 lie within 0.0001 of each other: the "
       "JKL would write them as one vertex; the 3DO import would not read it back"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level->Clear();
    test::BuildTwoRooms(*Level);
    c.spoil(*Level);
    main->SetMapMode(0);
    main->SCSel.Clear();
    main->SCSel.AddSC(0);
    main->CurSC = 1;
    const std::string path = dir / (std::string(c.name) + ".3do");
    files.answers = {path};
    ResetMessages();
    main->MenuItem("miExport3DO")->Click();
    EXPECT_EQ(moxtest::RecordedLines("Error: "), std::vector<std::string>{c.error});
    EXPECT_EQ(moxtest::RecordedLines("Info: "), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(path));
  }
}

} // namespace
} // namespace mox
