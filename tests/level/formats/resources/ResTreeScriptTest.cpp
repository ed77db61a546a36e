// The resource picker's tree scripts and list files: the groups and lists read from hand-made
// files (nesting, comments, captions with their blanks, lists named in any case, names missing
// from the list file) and from damaged ones (a SUBEND too many, an open SUB at the end, binary
// bytes, over-long lines, a last line without its line break, "[" lines without "]").

#include "level/formats/resources/ResTreeScript.h"

#include "level/base/Messages.h"

#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "MessageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;
using namespace std::string_literals;

namespace {

// A group as "parent|caption|names", the names joined by ',' and "-" for a SUB group.
std::vector<std::string> Shown(const std::vector<TResTreeEntry>& entries) {
  std::vector<std::string> out;
  for (const TResTreeEntry& e : entries) {
    std::string names = "-";
    if (e.Names) {
      names.clear();
      for (const std::string& n : *e.Names)
        names += (names.empty() ? "" : ",") + n;
    }
    out.push_back(std::to_string(e.Parent) + "|" + e.Caption + "|" + names);
  }
  return out;
}

class ResTreeScriptTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMessages(); }
  void TearDown() override { ResetMessages(); }

  // Reads the script over its list file; both are also kept as one fuzz seed (the fuzz target
  // reads its input as both files).
  std::vector<TResTreeEntry> Read(const std::string& name, const std::string& script,
                                  const std::string& list) {
    moxtest::KeepFuzzSeed("restree_" + name + ".jlh", script + list);
    moxtest::WriteBytes(dir / "t.jlh", script);
    moxtest::WriteBytes(dir / "t.jll", list);
    TResLists lists;
    lists.Load(dir / "t.jll");
    std::vector<TResTreeEntry> entries;
    ReadResTreeScript(dir / "t.jlh", lists, "t.jll", entries);
    return entries;
  }

  moxtest::TempDir dir;
};

TEST_F(ResTreeScriptTest, GroupsNestUnderTheirSubAndShowTheirNamedLists) {
  const auto entries = Read("nested",
                            "# enemies and items\r\n"
                            "SUB Enemies\r\n"
                            "\tLIST troopers\tStorm troopers # of the empire\r\n"
                            "\tSUB Dark Jedi\r\n"
                            "\t\tLIST Boss Bosses\r\n"
                            "\t\tLIST ghosts Ghosts\r\n"
                            "\tSUBEND\r\n"
                            "\tLIST TROOPERS again\r\n"
                            "SUBEND\r\n"
                            "sub Items lower-case keywords are not keywords\r\n"
                            "LIST items  Items  \r\n"
                            "SUBEND SUBEND\r\n",
                            "# the lists\r\n"
                            "[troopers]\r\n"
                            "stormtrooper\r\n"
                            "\t stormtrooper2 \t# a comment\r\n"
                            "[BOSS] the rest of the line\r\n"
                            "boss\r\n"
                            "[Items]\r\n"
                            "[items]\r\n"
                            "second list of that name\r\n");
  // A caption is the rest of the line from the blank after the name, that blank included.
  EXPECT_EQ(Shown(entries), (std::vector<std::string>{
                                "-1| Enemies|-", "0|\tStorm troopers |stormtrooper,stormtrooper2",
                                "0| Dark Jedi|-", "2| Bosses|boss",
                                "0| again|stormtrooper,stormtrooper2", "-1|  Items  |"}));
  // A list named by two LIST lines is one list; of two lists of one name the first is found.
  EXPECT_EQ(entries[4].Names, entries[1].Names);
  EXPECT_EQ(moxtest::RecordedLines("Info: "),
            std::vector<std::string>{"Cannot find list ghosts in t.jll"});
}

TEST_F(ResTreeScriptTest, DamagedFilesGiveTheGroupsTheirLinesHold) {
  const std::string longName(5000, 'n');
  const struct {
    const char* name;
    std::string script;
    std::string list;
    std::vector<std::string> shown;
    std::vector<std::string> infos;
  } cases[] = {
      {"empty", "", "", {}, {}},
      {"no_lists", "LIST a A\nSUB S\nLIST b\n", "", {"-1| S|-"},
       {"Cannot find list a in t.jll", "Cannot find list b in t.jll"}},
      // A SUBEND too many goes back to the root; a SUB left open holds the rest of the file.
      {"subends",
       "SUBEND\nSUB A\nSUBEND\nSUBEND\nSUB B\nSUB C\nLIST x X",
       "[x]\na",
       {"-1| A|-", "-1| B|-", "1| C|-", "2| X|a"},
       {}},
      // "[" alone opens the list of the empty name; without "]" the line's last character is
      // dropped from the name; a "]" first names the list with an empty name too.
      {"brackets", "LIST ab one\nLIST\nLIST defg three\n", "[abc\nA\n[\nC\n[defg \nB\n[]\nD\n",
       {"-1| one|A", "-1||C", "-1| three|B"}, {}},
      // Bytes that are no text: NUL and control bytes are characters of the line.
      {"binary", "LIST \x01\x02 \xff\x00z\nSUB\x00\nSUB \t\n"s, "[\x01\x02]\n\x00\x7f\n"s,
       {"-1| \xff", "-1| \t|-"}, {}},
      // A line over 4096 characters is cut there; the rest of it is not a line of its own.
      {"long_lines", "LIST " + longName + " Long\nLIST " + longName.substr(0, 4090) + "\n",
       "[" + longName + "]\n" + longName + "\n[" + longName.substr(0, 4090) + "]\nx\n",
       {"-1||x"}, {"Cannot find list " + longName.substr(0, 4091) + " in t.jll"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessages();
    auto shown = Shown(Read(c.name, c.script, c.list));
    // The NUL of the binary case ends the caption's text in the expected table.
    for (std::string& s : shown)
      s = s.substr(0, s.find('\0'));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(moxtest::RecordedLines("Info: "), c.infos);
  }
}

// A damaged script nesting SUBs without end gives a tree at most MaxResTreeDepth groups deep: the
// deeper lines go to the deepest group, and every SUBEND still closes its SUB.
TEST_F(ResTreeScriptTest, GroupsNestNoDeeperThanTheLimit) {
  const int subs = MaxResTreeDepth + 50;
  std::string script;
  for (int i = 0; i < subs; ++i)
    script += "SUB S\n";
  script += "LIST x Deep\n";
  for (int i = 0; i < subs; ++i)
    script += "SUBEND\n";
  script += "LIST x Root\n";
  const auto entries = Read("deep", script, "[x]\na\n");
  ASSERT_EQ(static_cast<int>(entries.size()), MaxResTreeDepth + 2);
  for (int i = 0; i < MaxResTreeDepth; ++i)
    EXPECT_EQ(entries[static_cast<size_t>(i)].Parent, i - 1);
  EXPECT_EQ(entries[MaxResTreeDepth].Caption, " Deep");
  EXPECT_EQ(entries[MaxResTreeDepth].Parent, MaxResTreeDepth - 1);
  EXPECT_EQ(entries[MaxResTreeDepth + 1].Caption, " Root");
  EXPECT_EQ(entries[MaxResTreeDepth + 1].Parent, -1);
  const auto warnings = moxtest::RecordedLines("Warning: ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("deeper than 100 SUBs"), std::string::npos) << warnings[0];
}

TEST_F(ResTreeScriptTest, AFileThatCannotBeReadRaises) {
  TResLists lists;
  EXPECT_NE(moxtest::ErrorOf([&] { lists.Load(dir / "none.jll"); }), "(no error)");
  std::vector<TResTreeEntry> entries;
  EXPECT_NE(moxtest::ErrorOf([&] { ReadResTreeScript(dir / "none.jlh", lists, "x", entries); }),
            "(no error)");
  EXPECT_TRUE(entries.empty());
}

} // namespace
