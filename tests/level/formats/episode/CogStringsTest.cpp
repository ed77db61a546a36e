// The COG string table: its sorted keys and their texts, the file it writes, what it reads from
// written and from hand-made files (lower-case and repeated keys, MSGS 0, a last entry without
// END, a count larger than the entries, quoted keys of several words, quotes inside a key or a
// text), and failed writes.

#include "level/formats/episode/CogStrings.h"

#include "level/base/Messages.h"

#include "DiskFull.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace mox;

namespace {

std::vector<std::string> Entries(const TCOGStrings& t) {
  std::vector<std::string> r;
  for (int i = 0; i < t.Count(); ++i)
    r.push_back(t.Key(i) + "=" + t.Text(i));
  return r;
}

TCOGStrings Read(const moxtest::TempDir& dir, const std::string& text) {
  moxtest::WriteBytes(dir / "cogstrings.uni", text);
  TCOGStrings t;
  t.LoadFromFile(dir / "cogstrings.uni");
  return t;
}

TEST(CogStrings, KeysAreSortedAndNewOnesUpperCased) {
  TCOGStrings t;
  EXPECT_EQ(t.AddString("lev_text_00", "b"), 0);
  EXPECT_EQ(t.AddString("GOAL_01000", "g"), 0);
  EXPECT_EQ(t.AddString("Lev", "a"), 1);
  EXPECT_EQ(t.AddString("", "ignored"), -1);
  // An existing key in another case replaces the text and keeps its entry.
  EXPECT_EQ(t.AddString("lev", "A"), 1);
  EXPECT_EQ(Entries(t), (std::vector<std::string>{"GOAL_01000=g", "LEV=A", "LEV_TEXT_00=b"}));
  EXPECT_EQ(t.GetString("Lev_Text_00"), "b");
  EXPECT_EQ(t.GetString("none"), "");
  t.DeleteString("goal_01000");
  t.DeleteString("none");
  EXPECT_EQ(Entries(t), (std::vector<std::string>{"LEV=A", "LEV_TEXT_00=b"}));
  EXPECT_EQ(LevelNameKey("01narshadda.jkl"), "01narshadda");
  EXPECT_EQ(LoadTextKey("01narshadda.jkl", 0), "01narshadda_TEXT_00");
  EXPECT_EQ(LoadTextKey("01narshadda.jkl", 1), "01narshadda_TEXT_01");
}

TEST(CogStrings, FileIsExactAndReadsBackTheSame) {
  TCOGStrings t;
  t.AddString("lev", "The Valley");
  t.AddString("LEV_TEXT_00", "Find the map");
  t.AddString("LEV_TEXT_01", " and go ");
  const std::string expected = "MSGS 3\r\n"
                               "\r\n"
                               "#  \"<key>\"     <unused number>   \"<string>\"\r\n"
                               "\r\n"
                               "\"LEV\" 0 \"The Valley\"\r\n"
                               "\"LEV_TEXT_00\" 0 \"Find the map\"\r\n"
                               "\"LEV_TEXT_01\" 0 \" and go \"\r\n"
                               "\r\n"
                               "END\r\n";
  EXPECT_EQ(t.FileText(), expected);

  moxtest::TempDir dir;
  ResetMessages();
  ASSERT_TRUE(t.SaveToFile(dir / "misc/cogstrings.uni"));
  const std::string written = moxtest::ReadBytes(dir / "misc/cogstrings.uni");
  EXPECT_EQ(written, expected);
  moxtest::KeepFuzzSeed("cogstrings.uni", written);
  TCOGStrings back;
  back.LoadFromFile(dir / "misc/cogstrings.uni");
  // The blanks inside the quotes stay.
  EXPECT_EQ(Entries(back), Entries(t));
  EXPECT_EQ(back.FileText(), expected);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST(CogStrings, HandMadeFilesRead) {
  moxtest::TempDir dir;
  struct TCase {
    const char* text;
    std::vector<std::string> entries;
  };
  const TCase cases[] = {
      // Lower-case keys; a repeated key (any case) replaces the first text.
      {"MSGS 3\n\"lev\" 0 \"one\"\n\"LEV\" 0 \"two\"\n\"x\" 0 \"y\"\nEND\n", {"LEV=two", "X=y"}},
      // MSGS 0 reads nothing, whatever follows.
      {"MSGS 0\n\"A\" 0 \"a\"\nEND\n", {}},
      {"\"A\" 0 \"a\"\nEND\n", {}},
      // A last entry without END is used; a count larger than the entries stops at the end.
      {"MSGS 9\n\"A\" 0 \"a\"\n\"B\" 0 \"b\"", {"A=a", "B=b"}},
      // Reading stops after the count, or at END in any case; blank lines are not counted.
      {"MSGS 2\n\n# c\n\"A\" 0 \"a\"\n\n\"B\" 0 \"b\"\n\"C\" 0 \"c\"\n", {"A=a", "B=b"}},
      {"MSGS 5\n\"A\" 0 \"a\"\nend\n\"B\" 0 \"b\"\n", {"A=a"}},
      // A lone quote before the key, a key of several words; quotes in a text are dropped and a
      // comment is cut.
      {"MSGS 3\n\" MY KEY\" 0 \"x\"\n\"TWO WORDS\" 7 \"say \"hi\"\" # note\n\"K\"\t0\t\"tab\"\n",
       {"K=tab", "MY KEY=x", "TWO WORDS=say hi"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Entries(Read(dir, c.text)), c.entries);
  }
  // An empty path reads nothing and keeps the table.
  TCOGStrings t;
  t.AddString("A", "a");
  t.LoadFromFile("");
  EXPECT_EQ(t.Count(), 1);
}

// A double quote inside a key or a text, which the file cannot hold, is dropped on reading with a
// Warning naming the file and the line; the quotes that enclose a key or a text are not.
TEST(CogStrings, QuotesInsideAKeyOrATextAreDroppedWithAWarning) {
  moxtest::TempDir dir;
  const std::string path = dir / "cogstrings.uni";
  struct TCase {
    const char* line;
    const char* entry;
    const char* warning; // after the file and the line number, or none
  };
  const TCase cases[] = {
      {"\"LEV\" 0 \"Escape the \"Ship\"\"", "LEV=Escape the Ship",
       "the double quotes inside the text of LEV are dropped, as the file cannot hold them"},
      {"\"LEV\" 0 \"6\" tall\" # a comment", "LEV=6 tall",
       "the double quotes inside the text of LEV are dropped, as the file cannot hold them"},
      {"\"A\"B\" 0 \"x\"", "AB=x",
       "the double quotes inside the key of AB are dropped, as the file cannot hold them"},
      {"\"LEV\" 0 \"plain\"", "LEV=plain", nullptr},
      {"\"LEV\" 0 \"\"", "LEV=", nullptr},
      {"\" TWO WORDS\" 0 unquoted", "TWO WORDS=unquoted", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    ResetMessages();
    const TCOGStrings t =
        Read(dir, std::string("MSGS 2\r\n\r\n\"ZZ\" 0 \"one\"\r\n") + c.line + "\r\nEND\r\n");
    EXPECT_EQ(Entries(t), (std::vector<std::string>{c.entry, "ZZ=one"}));
    std::vector<std::string> warnings;
    for (const std::string& l : RecordedMessages().lines)
      if (l.rfind("Warning: ", 0) == 0) warnings.push_back(l.substr(9));
    EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{path + ": line 4: " + c.warning}
                                  : std::vector<std::string>{});
    EXPECT_TRUE(RecordedMessages().boxes.empty());
  }
  ResetMessages();
}

TEST(CogStrings, AnEmptyTableDeletesTheFileAndAFailedWriteKeepsTheOldOne) {
  moxtest::TempDir dir;
  ResetMessages();
  moxtest::WriteBytes(dir / "misc/cogstrings.uni", "old");
  EXPECT_TRUE(TCOGStrings().SaveToFile(dir / "misc/cogstrings.uni"));
  EXPECT_FALSE(std::filesystem::exists(dir / "misc/cogstrings.uni"));

  TCOGStrings t;
  t.AddString("A", std::string(200, 'a'));
  moxtest::WriteBytes(dir / "misc/cogstrings.uni", "old");
  {
    moxtest::TDiskFull full;
    EXPECT_FALSE(t.SaveToFile(dir / "misc/cogstrings.uni"));
  }
  EXPECT_EQ(moxtest::ReadBytes(dir / "misc/cogstrings.uni"), "old");
  // A folder that cannot be made is reported the same way.
  moxtest::WriteBytes(dir / "plain", "a file");
  EXPECT_FALSE(t.SaveToFile(dir / "plain/misc/cogstrings.uni"));
  // Each message names the reason.
  ASSERT_EQ(RecordedMessages().boxes.size(), 2u);
  EXPECT_EQ(RecordedMessages().boxes[0],
            "Couln't create " + dir / "misc/cogstrings.uni" + ": " + std::strerror(ENOSPC));
  EXPECT_EQ(
      RecordedMessages().boxes[1].rfind(
          "Couln't create " + dir / "plain/misc/cogstrings.uni" + ": Cannot create folder ", 0),
      0u)
      << RecordedMessages().boxes[1];
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  ResetMessages();
}

TEST(CogStrings, WhatTheReaderWouldNotGiveBackIsNeverWritten) {
  // The file keeps keys and texts between double quotes, which no escape can hold, on lines the
  // reader cuts at '#' and at 4,096 characters, and it trims the keys: such a table is refused,
  // naming the entry, and the old file stays.
  moxtest::TempDir dir;
  const std::string longText(4096 - 7 - 3, 't');
  const struct {
    std::string key;
    std::string text;
    const char* fault;
  } cases[] = {
      {"LEV", "Escape the Ship \"now\"", "the text of LEV holds a double quote"},
      {"A\"B", "x", "the key A\"B holds a double quote"},
      {"LEV_TEXT_00", "two\nlines", "the text of LEV_TEXT_00 holds a line break"},
      {"LEV", "Rebel Base #2", "the text of LEV holds a '#'"},
      {"A#B", "x", "the key A#B holds a '#'"},
      {" LEV", "x", "the key  LEV has a blank at its start or end"},
      {"LEV", longText + "t", "the text of LEV is longer than 4086 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ResetMessages();
    moxtest::WriteBytes(dir / "misc/cogstrings.uni", "old");
    TCOGStrings t;
    t.AddString("FIRST", "fine");
    t.AddString(c.key, c.text);
    EXPECT_EQ(t.WriteFault(), c.fault);
    EXPECT_FALSE(t.SaveToFile(dir / "misc/cogstrings.uni"));
    EXPECT_EQ(moxtest::ReadBytes(dir / "misc/cogstrings.uni"), "old");
    EXPECT_EQ(
        RecordedMessages().boxes,
        std::vector<std::string>{"Couln't create " + dir / "misc/cogstrings.uni" + ": " + c.fault});
  }
  // The longest line the reader takes whole, and a key of several words, read back as written.
  TCOGStrings t;
  t.AddString("LEV", longText);
  t.AddString("TWO WORDS", " and \t tabs ");
  ResetMessages();
  ASSERT_TRUE(t.SaveToFile(dir / "misc/cogstrings.uni"));
  TCOGStrings back;
  back.LoadFromFile(dir / "misc/cogstrings.uni");
  EXPECT_EQ(Entries(back), Entries(t));
  ResetMessages();
}

} // namespace
