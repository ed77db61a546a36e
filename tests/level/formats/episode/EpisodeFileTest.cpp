// The episode file: the text the editor writes, what it reads back from it, from the default
// file and from damaged ones (a count larger than the lines, no "end", comments and blank lines),
// and a file that is not there.

#include "level/formats/episode/EpisodeFile.h"

#include "FileFixtures.h"
#include "FuzzSeeds.h"

#include <gtest/gtest.h>

#include <string>

using namespace mox;

namespace {

TEpisode Sample() {
  TEpisode e;
  e.Name = "The Valley";
  e.Type = 1;
  e.Seqs.push_back({10, 1, 1, "CUT", "01a.smk", 0, 0, -1, -1});
  e.Seqs.push_back({11, 1, 1, "LEVEL", "01narshadda.jkl", 22, 30, 12, -1});
  return e;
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

TEST(EpisodeFile, TheDefaultFileReadsAsItsOneLevel) {
  moxtest::TempDir dir;
  const TEpisode e = Read(dir, DefaultEpisodeText("lev.jkl"));
  EXPECT_EQ(e.Name, "New Level");
  EXPECT_EQ(e.Type, 1);
  ASSERT_EQ(e.Seqs.size(), 1u);
  // "10:" gives 10; the comment after the gotos is cut.
  EXPECT_EQ(e.Seqs[0], (TJKRec{10, 1, 1, "LEVEL", "lev.jkl", 0, 0, -1, -1}));
  EXPECT_EQ(DefaultSequence("lev.jkl"), (TJKRec{10, 0, 1, "LEVEL", "lev.jkl", 0, 0, -1, -1}));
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
