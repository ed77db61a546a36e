// The Episode Editor's logic on a main window logic with a recording view and a temporary
// project folder: its start with and without the project's files, the level name and load
// text of a sequence, the sequence commands, the files OK writes (the string table first, the
// project folder's copy deleted only after it), and the start-up COG of a level.

#include "windows/episode/EpisodeEditor.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mox {
namespace {

class EpisodeEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    main = std::make_unique<TMoxMain>(view);
    main->LevelFile = dir / "lev.mox";
    main->NeedSaveAs = false;
    main->FileParts.RefreshCogList = [this] { ++refreshes; };
    SetProjectDir(dir.Path() + "/");
    editor = std::make_unique<TEpisodeEditor>(*main);
  }
  void TearDown() override {
    editor.reset();
    main.reset();
    SetProjectDir("");
    test::ReleaseLevelGlobals();
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(dir / rel); }

  moxtest::TempDir dir;
  TFakeMainView view;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TEpisodeEditor> editor;
  int refreshes = 0;
};

TEST_F(EpisodeEditorTest, WithoutAProjectFolderItDoesNotStart) {
  SetProjectDir("");
  EXPECT_FALSE(editor->Open());
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Save level first");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
}

TEST_F(EpisodeEditorTest, AFileThatIsThereButCannotBeReadKeepsTheEditorClosed) {
  // Larger than the file layer reads (sparse, so it costs no disk space).
  for (const char* name : {"episode.jk", "cogstrings.uni"}) {
    SCOPED_TRACE(name);
    ResetMessages();
    moxtest::WriteBytes(dir / name, "");
    std::filesystem::resize_file(dir / name, 3ull << 30);
    EXPECT_FALSE(editor->Open());
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], "File too large: " + dir / name);
    EXPECT_TRUE(editor->Seqs.empty());
    std::filesystem::remove(dir / name);
  }
}

TEST_F(EpisodeEditorTest, ANewProjectGetsTheDefaultSequenceAndOKWritesBothFiles) {
  editor->Name = "Kept";
  editor->Type = 2;
  ASSERT_TRUE(editor->Open());
  EXPECT_EQ(editor->Name, "Kept");
  EXPECT_EQ(editor->Type, 2);
  ASSERT_EQ(editor->Seqs, std::vector<TJKRec>{DefaultSequence("lev.jkl")});
  EXPECT_EQ(SequenceRow(editor->Seqs[0]),
            (std::array<std::string, 5>{"10:", "lev.jkl", "1", "-1", "-1"}));

  // Three lines of load text: the first, then the other two joined, a blank at each end.
  TSeqFields f = editor->SeqFields(0);
  f.LevelName = "The Valley";
  f.LoadText = "Find the map\nand the key\nthen go";
  f.Rec.lightpow = 22;
  editor->StoreSeq(0, f);
  EXPECT_EQ(editor->Seqs[0].lightpow, 22);
  EXPECT_EQ(editor->Strings.GetString("lev"), "The Valley");
  EXPECT_EQ(editor->Strings.GetString("LEV_TEXT_00"), "Find the map");
  EXPECT_EQ(editor->Strings.GetString("LEV_TEXT_01"), " and the key then go ");
  // Shown again and stored unchanged, the texts stay as they are.
  EXPECT_EQ(editor->SeqFields(0).LoadText, "Find the map\nand the key then go");
  editor->StoreSeq(0, editor->SeqFields(0));
  EXPECT_EQ(editor->Strings.GetString("LEV_TEXT_01"), " and the key then go ");

  ASSERT_TRUE(editor->Save());
  EXPECT_EQ(moxtest::ReadBytes(dir / "episode.jk"), EpisodeText(TEpisode{"Kept", 2, editor->Seqs}));
  EXPECT_EQ(moxtest::ReadBytes(dir / "misc/cogstrings.uni"), editor->Strings.FileText());
  editor->Close();
  EXPECT_TRUE(editor->Seqs.empty());

  // The next start reads what was written.
  editor->Name.clear();
  ASSERT_TRUE(editor->Open());
  EXPECT_EQ(editor->Name, "Kept");
  EXPECT_EQ(editor->Seqs[0].lightpow, 22);
  EXPECT_EQ(editor->SeqFields(0).LevelName, "The Valley");
}

TEST_F(EpisodeEditorTest, TheProjectFoldersStringTableMovesToMiscOnlyOnceWritten) {
  moxtest::WriteBytes(dir / "cogstrings.uni", "MSGS 1\n\"LEV\" 0 \"The Valley\"\nEND\n");
  moxtest::WriteBytes(dir / "misc", "a plain file where the folder should be");
  ASSERT_TRUE(editor->Open());
  EXPECT_EQ(editor->SeqFields(0).LevelName, "The Valley");
  EXPECT_FALSE(editor->Save());
  EXPECT_TRUE(Exists("cogstrings.uni"));
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(),
            "Couln't create " + dir.Path() + "/misc\\cogstrings.uni");

  std::filesystem::remove(dir / "misc");
  ASSERT_TRUE(editor->Save());
  EXPECT_FALSE(Exists("cogstrings.uni"));
  EXPECT_TRUE(Exists("misc/cogstrings.uni"));
}

TEST_F(EpisodeEditorTest, AnEmptyTableDeletesBothStringFiles) {
  moxtest::WriteBytes(dir / "cogstrings.uni", "MSGS 0\n\"LEV\" 0 \"x\"\n");
  moxtest::WriteBytes(dir / "misc/cogstrings.uni", "MSGS 1\n\"LEV\" 0 \"y\"\n");
  ASSERT_TRUE(editor->Open());
  EXPECT_EQ(editor->Strings.Count(), 0);
  ASSERT_TRUE(editor->Save());
  EXPECT_FALSE(Exists("cogstrings.uni"));
  EXPECT_FALSE(Exists("misc/cogstrings.uni"));
  EXPECT_TRUE(Exists("episode.jk"));
}

TEST_F(EpisodeEditorTest, AddAndDeleteSequences) {
  moxtest::WriteBytes(dir / "episode.jk",
                      "\"E\"\nTYPE 1\nSEQ 1\n20: 1 4 CUT 04.smk 0 0 30 -1\nend\n");
  ASSERT_TRUE(editor->Open());
  EXPECT_EQ(editor->Add(-1), -1);
  ASSERT_EQ(editor->Add(0), 1);
  EXPECT_EQ(editor->Seqs[1], (TJKRec{21, 0, 5, "LEVEL", "lev.jkl", 0, 0, -1, -1}));
  ASSERT_EQ(editor->Add(0), 1);
  EXPECT_EQ(editor->Seqs.size(), 3u);
  EXPECT_EQ(editor->Seqs[2].line, 21);

  EXPECT_EQ(editor->Delete(2), 1);
  EXPECT_EQ(editor->Delete(0), 0);
  EXPECT_EQ(editor->Seqs[0].line, 21);
  ResetMessages();
  EXPECT_EQ(editor->Delete(0), -1);
  EXPECT_EQ(editor->Seqs.size(), 1u);
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Only one left!");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Episode Editor");
}

TEST_F(EpisodeEditorTest, TheStartUpCogOfALevel) {
  moxtest::WriteBytes(dir / "episode.jk", "\"E\"\nTYPE 1\nSEQ 3\n"
                                          "10: 1 3 CUT 03.smk 0 0 -1 -1\n"
                                          "11: 1 3 level LEV.JKL 0 0 -1 -1\n"
                                          "12: 1 4 LEVEL ..\\..\\evil.jkl 0 0 -1 -1\n");
  ASSERT_TRUE(editor->Open());
  std::vector<std::pair<int, std::string>> made;
  bool answer = false;
  editor->MakeMasterCOG = [&](TCOGStrings& strings, int base, const std::string& path) {
    EXPECT_EQ(&strings, &editor->Strings);
    made.emplace_back(base, path);
    return answer;
  };

  editor->CreateStartupCog(0);
  EXPECT_TRUE(made.empty());
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Select a level first");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Episode editor");

  // Cancelled: nothing is placed.
  editor->CreateStartupCog(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0], (std::pair<int, std::string>{3000, dir.Path() + "/LEV_start.cog"}));
  EXPECT_EQ(Level->Cogs.Count(), 0);

  // Generated for the open level: placed once, the Placed Cogs list refreshed.
  answer = true;
  editor->CreateStartupCog(1);
  editor->CreateStartupCog(1);
  ASSERT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(Level->Cogs[0]->FileName, "LEV_start.cog");
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(main->Changed);

  // A file name with folders writes inside the project folder; another level places nothing.
  editor->CreateStartupCog(2);
  EXPECT_EQ(made.back(), (std::pair<int, std::string>{4000, dir.Path() + "/evil_start.cog"}));
  EXPECT_EQ(Level->Cogs.Count(), 1);
}

TEST(EpisodeEditorRules, FileTypesAndLoadTexts) {
  EXPECT_EQ(TypeOfFile("a.JKL", "CUT"), "LEVEL");
  EXPECT_EQ(TypeOfFile("b.smk", "LEVEL"), "CUT");
  EXPECT_EQ(TypeOfFile("c.San", "LEVEL"), "CUT");
  EXPECT_EQ(TypeOfFile("d.txt", "DECIDE"), "DECIDE");
  EXPECT_EQ(TypeOfFile("", "DECIDE"), "DECIDE");
  EXPECT_EQ(LoadTextRest("A\nB\nC"), " B C ");
  EXPECT_EQ(LoadTextRest("A\r\nB\r\n"), " B  ");
  EXPECT_EQ(LoadTextRest("A"), " ");
}

} // namespace
} // namespace mox
