// The episode file: the text the editor writes, what it reads back from it, from the default
// file and from damaged ones (a count larger than the lines, no "end", comments and blank lines),
// and a file that is not there.

#include "level/formats/episode/EpisodeFile.h"

#include "EpisodeSample.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace mox;

namespace {

TEpisode Sample() {
  return moxtest::SampleEpisode("The Valley");
}

TEpisode Read(const moxtest::TempDir& dir, const std::string& text) {
  moxtest::WriteBytes(dir / "episode.jk", text);
  TEpisode e;
  EXPECT_TRUE(LoadEpisode(dir / "episode.jk", e));
  return e;
}

TEST(EpisodeFile, TextIsExactAndReadsBackTheSame) {
  const std::string expected =
      "\"The Valley\"\r\n"
      "\r\n"
      "TYPE 1\r\n"
      "\r\n"
      "SEQ 2\r\n"
      "\r\n"
      "# <line> <cd>  <level>  <type>   <file>         <lightpow>  <darkpow>   <gotoA>  <gotoB>\r\n"
      "\r\n"
      "10:\t1\t1\tCUT\t01a.smk\t0\t0\t-1\t-1\r\n"
      "11:\t1\t1\tLEVEL\t01narshadda.jkl\t22\t30\t12\t-1\r\n"
      "\r\n"
      "end\r\n";
  EXPECT_EQ(EpisodeText(Sample()), expected);

  moxtest::TempDir dir;
  SaveEpisode(dir / "episode.jk", Sample());
  const std::string written = moxtest::ReadBytes(dir / "episode.jk");
  EXPECT_EQ(written, expected);
  moxtest::KeepFuzzSeed("episode.jk", written);
  TEpisode back;
  ASSERT_TRUE(LoadEpisode(dir / "episode.jk", back));
  EXPECT_EQ(back.Name, "The Valley");
  EXPECT_EQ(back.Type, 1);
  EXPECT_EQ(back.Seqs, Sample().Seqs);
  EXPECT_EQ(EpisodeText(back), expected);
}

TEST(EpisodeFile, ANameWithAQuoteIsNeverWritten) {
  // A name in a file is read as it stands between its outer quotes.
  moxtest::TempDir dir;
  EXPECT_EQ(Read(dir, "\"Say \"hi\"\"\nTYPE 1\nSEQ 0\nend\n").Name, "Say \"hi\"");
  // The name is written between double quotes, so one inside it is refused before the old file
  // is touched.
  TEpisode e = Sample();
  e.Name = "Escape the Ship \"now\"";
  moxtest::WriteBytes(dir / "episode.jk", "old");
  const std::string path = dir / "episode.jk";
  EXPECT_EQ(moxtest::ErrorOf([&] { SaveEpisode(path, e); }),
            "The episode name holds a double quote: " + path + " was not written");
  EXPECT_EQ(moxtest::ReadBytes(path), "old");
}

// What the reader would give back otherwise is never written: a '#' in the name (where the line is
// cut) or a name longer than its line, a type or file name that is not one word of at most 98
// characters (the line read shifted). Each is refused, naming it, before the old file is
// touched; what fits reads back as it was.
TEST(EpisodeFile, WhatTheReaderWouldNotGiveBackIsNeverWritten) {
  moxtest::TempDir dir;
  const std::string path = dir / "episode.jk";
  struct TCase {
    const char* what;
    std::function<void(TEpisode&)> change;
    const char* fault; // none: written and read back the same
  };
  const std::string longest(98, 'f');
  const TCase cases[] = {
      {"hash in the name", [](TEpisode& e) { e.Name = "Rebel Base #2"; },
       "The episode name holds a '#'"},
      {"name too long", [](TEpisode& e) { e.Name = std::string(4095, 'n'); },
       "The episode name is longer than 4094 characters"},
      {"type with a blank", [](TEpisode& e) { e.Seqs[1].type = "LE VEL"; },
       "Sequence 2 (line 11): the type holds a blank"},
      {"empty type", [](TEpisode& e) { e.Seqs[0].type = ""; },
       "Sequence 1 (line 10): the type is empty"},
      {"file with a blank", [](TEpisode& e) { e.Seqs[1].file = "my level.jkl"; },
       "Sequence 2 (line 11): the file name holds a blank"},
      {"empty file", [](TEpisode& e) { e.Seqs[1].file = ""; },
       "Sequence 2 (line 11): the file name is empty"},
      {"file with a hash", [](TEpisode& e) { e.Seqs[0].file = "a#b.smk"; },
       "Sequence 1 (line 10): the file name holds a '#'"},
      {"file with a tab", [](TEpisode& e) { e.Seqs[0].file = "a\tb.smk"; },
       "Sequence 1 (line 10): the file name holds a blank"},
      {"file too long", [](TEpisode& e) { e.Seqs[0].file = std::string(99, 'f'); },
       "Sequence 1 (line 10): the file name is longer than 98 characters"},
      {"longest file", [&](TEpisode& e) { e.Seqs[0].file = longest; }, nullptr},
      {"longest name", [](TEpisode& e) { e.Name = " " + std::string(4092, 'n') + " "; }, nullptr},
      {"name of signs", [](TEpisode& e) { e.Name = "Rebel Base 2: \xE9t\xE9 'x' \\ 100%"; },
       nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TEpisode e = Sample();
    c.change(e);
    moxtest::WriteBytes(path, "old");
    const std::string error = moxtest::ErrorOf([&] { SaveEpisode(path, e); });
    if (c.fault) {
      EXPECT_EQ(error, std::string(c.fault) + ": " + path + " was not written");
      EXPECT_EQ(EpisodeFault(e), c.fault);
      EXPECT_EQ(moxtest::ReadBytes(path), "old");
      continue;
    }
    EXPECT_EQ(error, "(no error)");
    TEpisode back;
    ASSERT_TRUE(LoadEpisode(path, back));
    EXPECT_EQ(back.Name, e.Name);
    EXPECT_EQ(back.Seqs, e.Seqs);
  }
}

TEST(EpisodeFile, TheDefaultFileReadsAsItsOneLevel) {
  moxtest::TempDir dir;
  const TEpisode e = Read(dir, DefaultEpisodeText("lev.jkl"));
  EXPECT_EQ(e.Name, "New Level");
  EXPECT_EQ(e.Type, 1);
  ASSERT_EQ(e.Seqs.size(), 1u);
  // "10:" gives 10; the comment after the gotos is cut.
  EXPECT_EQ(e.Seqs[0], (TJKRec{10, 1, 1, "LEVEL", "lev.jkl", 0, 0, -1, -1}));
  EXPECT_EQ(DefaultSequence("lev.jkl"), (TJKRec{10, 0, 1, "LEVEL", "lev.jkl", 0, 0, -1, -1}));

  // Written for a level whose JKL name is one word; one with a blank would read back shifted,
  // so nothing is written then, with a Warning.
  ResetMessages();
  EXPECT_FALSE(WriteDefaultEpisode(dir.Path() + "/", "lev.jkl")); // one is there
  moxtest::TempDir fresh;
  EXPECT_FALSE(WriteDefaultEpisode(fresh.Path() + "/", "my level.jkl"));
  EXPECT_FALSE(std::filesystem::exists(fresh / "episode.jk"));
  EXPECT_EQ(RecordedMessages().lines,
            std::vector<std::string>{"Warning: The default " + fresh / "episode.jk" +
                                     " was not written: the level's JKL name my level.jkl holds a "
                                     "blank, which episode.jk cannot store"});
  EXPECT_TRUE(WriteDefaultEpisode(fresh.Path() + "/", "my_level.jkl"));
  TEpisode written;
  ASSERT_TRUE(LoadEpisode(fresh / "episode.jk", written));
  EXPECT_EQ(written.Seqs.at(0).file, "my_level.jkl");
  ResetMessages();
}

TEST(EpisodeFile, DamagedFilesKeepWhatWasRead) {
  moxtest::TempDir dir;
  struct TCase {
    const char* text;
    size_t seqs;
  };
  const TCase cases[] = {
      // More sequences announced than there are, with and without "end": no loop, no garbage.
      {"\"E\"\nTYPE 2\nSEQ 9\n10: 0 1 LEVEL a.jkl 0 0 -1 -1\n20: 0 2 LEVEL b.jkl 0 0 -1 -1\nend\n",
       2},
      {"\"E\"\nTYPE 2\nSEQ 9\n10: 0 1 LEVEL a.jkl 0 0 -1 -1\n20: 0 2 LEVEL b.jkl 0 0 -1 -1", 2},
      // Comments and blank lines between the lines; fewer announced than there are.
      {"# head\n\n\"E\" # name\n  \n\tTYPE 2\n# x\nSEQ 1\n\n10: 0 1 LEVEL a.jkl\n20: 0 2 CUT b\n",
       1},
      // The file ends early.
      {"\"E\"\nTYPE 2\n", 0},
      {"", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TEpisode e = Read(dir, c.text);
    ASSERT_EQ(e.Seqs.size(), c.seqs);
    if (c.seqs > 0) {
      EXPECT_EQ(e.Seqs[0].file, "a.jkl");
    }
    if (*c.text) {
      EXPECT_EQ(e.Name, "E");
      EXPECT_EQ(e.Type, 2);
    }
  }
  // A line with fields missing keeps the defaults for them.
  const TEpisode shortLine = Read(dir, "\"E\"\nTYPE 1\nSEQ 1\n10: 0 1 LEVEL a.jkl\n");
  EXPECT_EQ(shortLine.Seqs[0], (TJKRec{10, 0, 1, "LEVEL", "a.jkl", 0, 0, -1, -1}));
}

TEST(EpisodeFile, AFileThatIsNotThereLeavesTheEpisode) {
  moxtest::TempDir dir;
  TEpisode e;
  e.Name = "kept";
  e.Type = 8;
  EXPECT_FALSE(LoadEpisode(dir / "episode.jk", e));
  EXPECT_EQ(e.Name, "kept");
  EXPECT_EQ(e.Type, 8);
  EXPECT_TRUE(e.Seqs.empty());
}

} // namespace
