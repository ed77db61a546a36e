// The Episode Editor's logic on a main window logic with a recording view and a temporary
// project folder: its start with and without the project's files, the level name and load
// text of a sequence, the sequence commands, the files OK writes (the string table first, the
// project folder's copy deleted only after it), and the start-up COG of a level.

#include "windows/episode/EpisodeEditor.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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
  // Nothing is written when the strings cannot be, and the message names the reason.
  EXPECT_FALSE(Exists("episode.jk"));
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back().rfind(
                "Couln't create " + dir.Path() + "/misc\\cogstrings.uni: Cannot create folder", 0),
            0u)
      << RecordedMessages().boxes.back();

  std::filesystem::remove(dir / "misc");
  ASSERT_TRUE(editor->Save());
  EXPECT_FALSE(Exists("cogstrings.uni"));
  EXPECT_TRUE(Exists("misc/cogstrings.uni"));
}

// The episode and its strings must agree: when one of them cannot be put in place, the other
// stays as it was too, and the message names the file and the reason.
TEST_F(EpisodeEditorTest, TheEpisodeAndItsStringsAreWrittenTogetherOrNotAtAll) {
  struct TCase {
    const char* failing; // the file whose rename fails
    bool stringsBefore;  // misc/cogstrings.uni is there before
  };
  for (const TCase c : {TCase{"misc/cogstrings.uni", true}, TCase{"misc/cogstrings.uni", false},
                        TCase{"episode.jk", true}}) {
    SCOPED_TRACE(std::string(c.failing) + (c.stringsBefore ? ", strings there" : ""));
    std::filesystem::remove_all(dir / "misc");
    const std::string oldEpisode = "\"Old\"\nTYPE 1\nSEQ 1\n10: 0 1 LEVEL lev.jkl 0 0 -1 -1\nend\n";
    const std::string oldStrings = "MSGS 1\n\"LEV\" 0 \"Old name\"\nEND\n";
    moxtest::WriteBytes(dir / "episode.jk", oldEpisode);
    if (c.stringsBefore) moxtest::WriteBytes(dir / "misc/cogstrings.uni", oldStrings);
    moxtest::WriteBytes(dir / "cogstrings.uni", "MSGS 1\n\"LEV\" 0 \"Root name\"\nEND\n");
    ASSERT_TRUE(editor->Open());
    TSeqFields f = editor->SeqFields(0);
    f.LevelName = "New name";
    ASSERT_TRUE(editor->StoreSeq(0, f));
    editor->Name = "New";

    const std::string failing = dir / c.failing;
    ResetMessages();
    {
      const moxtest::TStepHook hook(
          [&](TReplacingStep step, const std::string&, const std::string& to) {
            return step == TReplacingStep::Rename && to == failing ? EXDEV : 0;
          });
      EXPECT_FALSE(editor->Save());
    }
    EXPECT_EQ(moxtest::ReadBytes(dir / "episode.jk"), oldEpisode);
    EXPECT_EQ(Exists("misc/cogstrings.uni"), c.stringsBefore);
    if (c.stringsBefore) {
      EXPECT_EQ(moxtest::ReadBytes(dir / "misc/cogstrings.uni"), oldStrings);
    }
    EXPECT_TRUE(Exists("cogstrings.uni"));
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    const std::string reason = std::strerror(EXDEV);
    if (std::string(c.failing) == "episode.jk")
      EXPECT_EQ(RecordedMessages().boxes[0],
                "Cannot replace file " + dir / "episode.jk" + ": " + reason);
    else
      EXPECT_EQ(RecordedMessages().boxes[0], "Couln't create " + dir.Path() +
                                                 "/misc\\cogstrings.uni: " + reason + "; " +
                                                 dir.Path() + "/episode.jk was left as it was");
    // Nothing is left beside them.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      EXPECT_FALSE(IsReplacingTempName(e.path().string())) << e.path();

    // Saved again without a fault, both are written and the copy in the project folder goes.
    ASSERT_TRUE(editor->Save());
    TEpisode back;
    ASSERT_TRUE(LoadEpisode(dir / "episode.jk", back));
    EXPECT_EQ(back.Name, "New");
    TCOGStrings strings;
    strings.LoadFromFile(dir / "misc/cogstrings.uni");
    EXPECT_EQ(strings.GetString("LEV"), "New name");
    EXPECT_FALSE(Exists("cogstrings.uni"));
    editor->Close();
  }
}

// What the files cannot give back is refused where it is typed (Update, Save), naming the field
// and the file, and nothing changes; a hand-edited file's sequence that the file cannot hold
// stops Save with an Error, writing nothing.
TEST_F(EpisodeEditorTest, WhatTheFilesCannotHoldIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(editor->Open());
  struct TCase {
    std::function<void(TSeqFields&)> change;
    const char* refusal;
  };
  const TCase cases[] = {
      {[](TSeqFields& f) { f.Rec.type = "LE VEL"; },
       "The type holds a blank, which episode.jk cannot store"},
      {[](TSeqFields& f) { f.Rec.type = ""; }, "The type is empty, which episode.jk cannot store"},
      {[](TSeqFields& f) { f.Rec.file = "my level.jkl"; },
       "The file name holds a blank, which episode.jk cannot store"},
      {[](TSeqFields& f) { f.Rec.file = "a#b.jkl"; },
       "The file name holds a '#', which episode.jk cannot store"},
      {[](TSeqFields& f) { f.LevelName = "Rebel Base #2"; },
       "The level name holds a '#', which cogstrings.uni cannot store"},
      {[](TSeqFields& f) { f.LoadText = "Find it\nat #2"; },
       "The load text holds a '#', which cogstrings.uni cannot store"},
      {[](TSeqFields& f) { f.LevelName = std::string(5000, 'n'); },
       "The level name is longer than 4086 characters, which cogstrings.uni cannot store"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    ResetMessages();
    TSeqFields f = editor->SeqFields(0);
    c.change(f);
    EXPECT_FALSE(editor->StoreSeq(0, f));
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.refusal});
    EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"Episode Editor"});
    EXPECT_EQ(editor->Seqs, std::vector<TJKRec>{DefaultSequence("lev.jkl")});
    EXPECT_EQ(editor->Strings.Count(), 0);
  }
  ResetMessages();
  editor->Name = "Rebel Base #2";
  EXPECT_FALSE(editor->Save());
  EXPECT_EQ(
      RecordedMessages().boxes,
      std::vector<std::string>{"The episode name holds a '#', which episode.jk cannot store"});
  EXPECT_FALSE(Exists("episode.jk"));
  editor->Close();

  // A sequence line without its file, from a file written by hand.
  moxtest::WriteBytes(dir / "episode.jk", "\"E\"\nTYPE 1\nSEQ 1\n10: 0 1 LEVEL\nend\n");
  const std::string before = moxtest::ReadBytes(dir / "episode.jk");
  ASSERT_TRUE(editor->Open());
  ResetMessages();
  EXPECT_FALSE(editor->Save());
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"Sequence 1 (line 10): the file name is empty: " + dir.Path() +
                                     "/episode.jk was not written"});
  EXPECT_EQ(moxtest::ReadBytes(dir / "episode.jk"), before);
  EXPECT_FALSE(Exists("misc"));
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
