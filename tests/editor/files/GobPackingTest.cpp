#include "editor/files/GobPacking.h"

#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "../../level/MessageFixtures.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/files/ContainerCache.h"
#include "level/files/GobContainer.h"
#include "level/files/ReplacingFile.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mox {
namespace {

using moxtest::ReadBytes;
using moxtest::WriteBytes;

using TNames = std::vector<std::pair<std::string, std::string>>; // container name, disk path

// A level file that names wall.mat and y.cog.
constexpr char kJkl[] = "SECTION: JK\n\nSECTION: MATERIALS\nWorld materials 10\n0: wall.mat 1 1\n"
                        "end\n\nSECTION: COGSCRIPTS\nWorld scripts 5\n0: y.cog\nend\n";

class GobPackingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetGameMode();
    Progress.ResetRecord();
    project = dir / "proj/";
    // Directly in the project folder: one file of each kind of the table, and files left out.
    for (const char* name :
         {"a.ai2", "cogstrings.uni", "episode.jk", "intro.smk", "k.key", "lev.mox", "notes.txt",
          "other.uni", "Rock.MAT", "s.wav", "Test_lev.sh", "x.cog"})
      WriteBytes(project + name, std::string("root ") + name);
    WriteBytes(project + "items.dat", "item 1 cog=x.cog\n");
    // Subfolders in any case; "COG" and "cog" are both the COG folder, and COG\x.cog is the
    // project folder's x.cog again.
    for (const char* name :
         {"COG/x.cog", "cog/y.cog", "3do/mat/m.mat", "Mat/wall.mat", "misc/AI/b.ai", "voice/v.wav",
          "ui/bm/b.bm", "misc/models.dat", "cog/notes.txt"})
      WriteBytes(project + name, std::string("sub ") + name);
    WriteBytes(project + "misc/models.dat", "1 m.3do v.wav\n");
    WriteBytes(project + "Jkl/lev.jkl", kJkl);
  }
  void TearDown() override {
    SetProjectDir("");
    FreeContainerCache();
    ResetGameMode();
    Progress.ResetRecord();
    ResetMessages();
  }
  static TNames Names(const TGobPlan& plan) {
    TNames names;
    for (const TGobEntry& e : plan.Entries)
      names.emplace_back(e.Name, e.DiskPath);
    return names;
  }
  moxtest::TempDir dir;
  std::string project;
};

TEST(GobPackingTable, RootFilesGoIntoTheirContainerFolders) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ep.JK", ""},
      {"a.jkl", "jkl\\"},
      {"a.cog", "cog\\"},
      {"a.3do", "3do\\"},
      {"a.mat", "mat\\"},
      {"a.dat", "misc\\"},
      {"a.key", "3do\\key\\"},
      {"a.ai", "misc\\ai\\"},
      {"a.AI0", "misc\\ai\\"},
      {"a.ai2", "misc\\ai\\"},
      {"a.cmp", "misc\\cmp\\"},
      {"a.par", "misc\\par\\"},
      {"a.per", "misc\\per\\"},
      {"a.pup", "misc\\pup\\"},
      {"a.snd", "misc\\snd\\"},
      {"a.spr", "misc\\spr\\"},
      {"a.wav", "sound\\"},
      {"a.bm", "ui\\bm\\"},
      {"a.sft", "ui\\sft\\"},
      {"a.smk", "video\\"},
      {"a.san", "video\\"},
      {"CogStrings.UNI", "misc\\"},
      {"sithstrings.uni", "misc\\"},
      {"jkstrings.uni", "ui\\"},
  };
  for (const auto& [name, folder] : cases) {
    std::string got = "unset";
    EXPECT_TRUE(ProjectRootFolder(name, got)) << name;
    EXPECT_EQ(got, folder) << name;
  }
  for (const char* name : {"lev.mox", "notes.txt", "noext", "a.gob", "a.jkl~"}) {
    std::string got;
    EXPECT_FALSE(ProjectRootFolder(name, got)) << name;
  }
}

TEST_F(GobPackingTest, PacksTheProjectAndReadsBackWithTheContainerReader) {
  const TGobPlan plan = CollectProjectFiles(project);
  const TNames expected = {
      {"misc\\ai\\a.ai2", "a.ai2"},
      {"misc\\cogstrings.uni", "cogstrings.uni"},
      {"episode.jk", "episode.jk"},
      {"video\\intro.smk", "intro.smk"},
      {"misc\\items.dat", "items.dat"},
      {"3do\\key\\k.key", "k.key"},
      {"ui\\other.uni", "other.uni"},
      {"mat\\Rock.MAT", "Rock.MAT"},
      {"sound\\s.wav", "s.wav"},
      {"cog\\x.cog", "COG\\x.cog"}, // the subfolder's file replaces the project folder's
      {"cog\\y.cog", "cog\\y.cog"},
      {"jkl\\lev.jkl", "Jkl\\lev.jkl"},
      {"3do\\mat\\m.mat", "3do\\mat\\m.mat"},
      {"mat\\wall.mat", "Mat\\wall.mat"},
      {"misc\\models.dat", "misc\\models.dat"},
      {"misc\\ai\\b.ai", "misc\\AI\\b.ai"},
      {"voice\\v.wav", "voice\\v.wav"},
      {"ui\\bm\\b.bm", "ui\\bm\\b.bm"},
  };
  EXPECT_EQ(Names(plan), expected);
  EXPECT_EQ(plan.JklCount, 1);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"Duplicate files in project directory: x.cog and COG\\x.cog"});

  const std::string gob = dir / "out/lev.gob";
  std::filesystem::create_directories(dir / "out");
  WriteGob(gob, project, plan);
  EXPECT_EQ(Progress.Recorded().resets, std::vector<int>{static_cast<int>(expected.size())});
  EXPECT_EQ(Progress.Recorded().steps, static_cast<int>(expected.size()));
  EXPECT_EQ(Progress.Recorded().hides, 1);
  TGOB2Directory back(gob);
  ASSERT_EQ(back.Files.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < back.Files.Count(); ++i) {
    const auto& [name, disk] = expected[static_cast<size_t>(i)];
    EXPECT_EQ(back.Files.Strings(i), LowerCase(name));
    std::string diskPath = project + disk;
    std::replace(diskPath.begin(), diskPath.end(), '\\', '/');
    std::unique_ptr<TFile> f = back.OpenFile(name, 0);
    std::string bytes(static_cast<size_t>(f->Fsize()), '\0');
    f->Fread(bytes.data(), f->Fsize());
    EXPECT_EQ(bytes, ReadBytes(diskPath)) << name;
  }
}

TEST_F(GobPackingTest, SmartPackingLeavesOutWhatNoLevelNames) {
  SetProjectDir(project); // items.dat and models.dat are found through the resource search
  TGobPlan plan = CollectProjectFiles(project);
  DropUnusedFiles(project, plan);
  // Named by the JKL: wall.mat, y.cog; by items.dat: x.cog; by models.dat: v.wav (and m.3do,
  // which is not there). Unnamed files of other kinds, .uni, .dat, .ai2 among them, stay.
  const TNames expected = {
      {"misc\\ai\\a.ai2", "a.ai2"},
      {"misc\\cogstrings.uni", "cogstrings.uni"},
      {"episode.jk", "episode.jk"},
      {"video\\intro.smk", "intro.smk"},
      {"misc\\items.dat", "items.dat"},
      {"ui\\other.uni", "other.uni"},
      {"cog\\x.cog", "COG\\x.cog"},
      {"cog\\y.cog", "cog\\y.cog"},
      {"jkl\\lev.jkl", "Jkl\\lev.jkl"},
      {"mat\\wall.mat", "Mat\\wall.mat"},
      {"misc\\models.dat", "misc\\models.dat"},
      {"voice\\v.wav", "voice\\v.wav"},
      {"ui\\bm\\b.bm", "ui\\bm\\b.bm"},
  };
  EXPECT_EQ(Names(plan), expected);
}

TEST_F(GobPackingTest, AProjectWithoutJklWarnsAndStillPacks) {
  moxtest::TempDir empty;
  WriteBytes(empty / "x.cog", "x");
  const TGobPlan plan = CollectProjectFiles(empty.Path() + "/");
  EXPECT_EQ(plan.JklCount, 0);
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            std::vector<std::string>{"No JKL files found in project directory!"});
  WriteGob(dir / "x.gob", empty.Path() + "/", plan);
  TGOB2Directory back(dir / "x.gob");
  EXPECT_EQ(moxtest::Names(back.Files), std::vector<std::string>{"cog\\x.cog"});
}

// A file whose name holds '>' cannot be opened by its path ('>' joins a container and an inner
// path): it is left out with a Warning naming it, and the rest is packed.
TEST_F(GobPackingTest, AFileWhoseNameHoldsAJoinIsLeftOutWithAWarning) {
  WriteBytes(project + "cog/we>ird.cog", "odd");
  WriteBytes(project + "a>b.mat", "odd");
  ResetMessages();
  const TGobPlan plan = CollectProjectFiles(project);
  std::vector<std::string> warnings = moxtest::RecordedLines("Warning: ");
  std::erase_if(warnings, [](const std::string& w) { return w.starts_with("Duplicate"); });
  EXPECT_EQ(warnings, (std::vector<std::string>{"Not packed: " + project +
                                                    "a>b.mat (a file name holding '>' cannot be "
                                                    "opened)",
                                                "Not packed: " + project +
                                                    "cog/we>ird.cog (a file name holding '>' "
                                                    "cannot be opened)"}));
  for (const TGobEntry& e : plan.Entries)
    EXPECT_EQ(e.DiskPath.find('>'), std::string::npos) << e.DiskPath;
  WriteGob(dir / "x.gob", project, plan);
  TGOB2Directory back(dir / "x.gob");
  EXPECT_EQ(back.Files.Count(), static_cast<int>(plan.Entries.size()));
}

// Saves killed half-way leave their temporary files beside their targets, in the project folder
// and in its game folders: none is packed, and one Warning names them all, and nothing else. A
// user's own hidden files are packed as before.
TEST_F(GobPackingTest, TheTemporaryFilesOfUnfinishedSavesAreLeftOutWithOneWarning) {
  const TGobPlan before = CollectProjectFiles(project);
  const std::vector<std::string> leftovers = {".lev.jkl.~mox-AbCdEf", ".lev.mox.~mox-Q1w2E3",
                                              "COG/.x.cog.~mox-zzzzzz", "Jkl/.lev.jkl.~mox-XyZ012",
                                              "misc/AI/.b.ai.~mox-000000"};
  for (const std::string& name : leftovers)
    WriteBytes(project + name, "");
  // Hidden files of the user's, which a save never makes, some with names of six letters or
  // digits after a dot: neither packed (their extensions are not the game's) nor named.
  WriteBytes(project + ".notes.cog", "mine");
  WriteBytes(project + "Jkl/.old.jkl", "mine");
  WriteBytes(project + ".plan.backup", "mine");
  WriteBytes(project + "cog/.door.cog.AbCdEf", "mine");
  // A temporary file outside the folders that are packed is not the packer's concern.
  WriteBytes(project + "autosave/.lev.mox.~mox-AbCdEf", "");
  ResetMessages();

  const TGobPlan plan = CollectProjectFiles(project);
  TNames expected = Names(before);
  expected.insert(expected.begin(), {"cog\\.notes.cog", ".notes.cog"});
  expected.insert(expected.begin() + 12, {"jkl\\.old.jkl", "Jkl\\.old.jkl"});
  EXPECT_EQ(Names(plan), expected);
  for (const TGobEntry& e : plan.Entries)
    EXPECT_FALSE(IsReplacingTempName(e.DiskPath)) << e.DiskPath;
  std::vector<std::string> warnings = moxtest::RecordedLines("Warning: ");
  std::erase_if(warnings, [](const std::string& w) { return w.starts_with("Duplicate"); });
  std::string list;
  for (const std::string& name : leftovers)
    list += (list.empty() ? "" : ", ") + project + name;
  EXPECT_EQ(warnings, std::vector<std::string>{"Not packed: " + list +
                                               " (temporary files left by a save that did not "
                                               "finish; they may be deleted)"});
}

TEST_F(GobPackingTest, AFailedWriteRaisesAndLeavesTheOldContainer) {
  const TGobPlan plan = CollectProjectFiles(project);
  const std::string gob = dir / "lev.gob";
  WriteBytes(gob, "old");
  {
    moxtest::TDiskFull full;
    EXPECT_THROW(WriteGob(gob, project, plan), EInOutError);
  }
  EXPECT_EQ(ReadBytes(gob), "old");
  // A project file that vanished before it was packed: the target stays as it was.
  WriteBytes(dir / "keep.gob", "old");
  TGobPlan broken = plan;
  broken.Entries.push_back({"cog\\gone.cog", "cog\\gone.cog"});
  EXPECT_THROW(WriteGob(dir / "keep.gob", project, broken), EInOutError);
  EXPECT_EQ(ReadBytes(dir / "keep.gob"), "old");
  EXPECT_EQ(Progress.Recorded().hides, 2);
}

} // namespace
} // namespace mox
