#include "level/model/Templates.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "MessageFixtures.h"
#include "RetailTemplates.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace mox;
namespace fs = std::filesystem;

namespace {

// A fresh temporary folder whose files the tests name.
class TempDir : public moxtest::TempDir {
public:
  std::string File(const std::string& name) const { return *this / name; }
  std::string Write(const std::string& name, const std::string& text) const {
    moxtest::WriteBytes(File(name), text);
    return File(name);
  }
};

using moxtest::ReadBytes;

// A template file as the game's template lists look: comment lines, descriptions and boxes,
// parents several levels deep, a duplicate in another case and a name that starts with '#'.
const char* const kTemplates =
    "# Template file\n"
    "#\n"
    "\n"
    "# DESC: Root of everything\n"
    "# BBOX: -0.1 -0.1 -0.2 0.1 0.1 0.2\n"
    "_base            none              type=actor  model3d=base.3do  size=0.1\n"
    "\t \n"
    "# DESC: Walks\n"
    "_walk            _base             physflags=0x4a4f puppet=walk.pup # a comment word\n"
    "# DESC: Duplicate, ignored\n"
    "# BBOX: 1 2 3 4 5 6\n"
    "_WALK            _base             type=cog\n"
    "walkplayer       _walk             model3d=ky.3do\tsoundclass=ky.snd junk\r\n"
    "#foo             none\n"
    "lonely\n"
    "# DESC: single\n"
    "ghost            nobody            frame=(1/2/3:0/90/0) a=b=c\n";

class TemplatesTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMessages(); }
  void TearDown() override { ResetMessages(); }
  TempDir dir;
};

} // namespace

TEST_F(TemplatesTest, LoadsLinesCommentsDescriptionsAndBoxes) {
  TTemplates lib;
  moxtest::KeepFuzzSeed("tpl_master.tpl", kTemplates);
  ASSERT_TRUE(lib.LoadFromFile(dir.Write("master.tpl", kTemplates)));
  ASSERT_EQ(lib.Count(), 6);

  const TTemplate* base = lib.GetItem(0);
  EXPECT_EQ(base->Name, "_base");
  EXPECT_EQ(base->Parent, "none");
  EXPECT_EQ(base->Desc, "Root of everything");
  // The file gives minimum x, y, z then maximum x, y, z; the box keeps x, y and z pairs.
  EXPECT_EQ(base->BBox, (TTplBox{-0.1f, 0.1f, -0.1f, 0.1f, -0.2f, 0.2f}));
  ASSERT_EQ(base->vals.Count(), 3);
  EXPECT_EQ(base->vals.GetItem(1)->Name, "model3d");
  EXPECT_EQ(base->vals.GetItem(1)->String, "base.3do");
  EXPECT_EQ(base->vals.GetItem(1)->tpltype, ptModel3D);

  // The duplicate "_WALK" is ignored with its description and box: the next template takes
  // neither.
  const TTemplate* player = lib.GetItem(2);
  EXPECT_EQ(player->Name, "walkplayer");
  EXPECT_EQ(player->Desc, "");
  EXPECT_EQ(player->BBox, TTplBox{});
  ASSERT_EQ(player->vals.Count(), 2); // "junk" has no '='
  EXPECT_EQ(player->vals.GetItem(1)->String, "ky.snd");

  // Words without '=' (the comment) are ignored; a template takes no box twice.
  const TTemplate* walk = lib.GetItem(1);
  EXPECT_EQ(walk->vals.Count(), 2);
  EXPECT_EQ(walk->BBox, TTplBox{});
  EXPECT_EQ(lib.GetItem(3)->Name, "#foo");
  EXPECT_EQ(lib.GetItem(4)->Parent, "");
  EXPECT_EQ(lib.GetItem(4)->vals.Count(), 0);

  const TTemplate* ghost = lib.GetItem(5);
  EXPECT_EQ(ghost->Desc, "single");
  ASSERT_EQ(ghost->vals.Count(), 2);
  EXPECT_EQ(ghost->vals.GetItem(0)->vtype, vtFrame);
  EXPECT_EQ(ghost->vals.GetItem(1)->Name, "a"); // split at the first '='
  EXPECT_EQ(ghost->vals.GetItem(1)->String, "b=c");

  for (const char* name : {"_BASE", "WalkPlayer", "#FOO", "lonely"})
    EXPECT_GE(lib.IndexOfName(name), 0) << name;
  EXPECT_EQ(lib.IndexOfName("_walk"), 1);
  EXPECT_EQ(lib.IndexOfName("missing"), -1);
}

TEST_F(TemplatesTest, DescriptionAndAddFromStringDetails) {
  TTemplates lib;
  struct Case {
    const char* comment;
    const char* desc;
  } cases[] = {
      {"# DESC: word", "word"},
      {"# desc:  two blanks", " two blanks"}, // one blank after the keyword is dropped
      {"# DESC:", ""},
      {"#\tDesc:\tTabbed text ", "Tabbed text "},
  };
  int n = 0;
  for (const Case& c : cases) {
    lib.ReadLine(c.comment);
    const int i = lib.AddFromString("t" + std::to_string(n++) + " none");
    ASSERT_GE(i, 0);
    EXPECT_EQ(lib.GetItem(i)->Desc, c.desc) << c.comment;
  }
  EXPECT_EQ(lib.AddFromString(""), -1);
  EXPECT_EQ(lib.AddFromString(" \t "), -1);
  EXPECT_EQ(lib.AddFromString("T0 none"), -1);
  EXPECT_EQ(lib.PendingDesc, "");
}

TEST_F(TemplatesTest, FieldsResolveThroughParents) {
  TTemplates lib;
  ASSERT_TRUE(lib.LoadFromFile(dir.Write("master.tpl", kTemplates)));
  struct Case {
    const char* tpl;
    const char* field;
    const char* value; // nullptr: nothing found
  } cases[] = {
      {"walkplayer", "MODEL3D", "ky.3do"}, // the child's own value wins
      {"walkplayer", "puppet", "walk.pup"}, {"WALKPLAYER", "type", "actor"}, // two levels up
      {"walkplayer", "mass", nullptr},                                       // stops at "none"
      {"ghost", "model3d", nullptr},                                         // unknown parent
      {"nosuch", "type", nullptr},          {"lonely", "type", nullptr},     // empty parent
  };
  for (const Case& c : cases) {
    const TTplValue* v = lib.GetTPLField(c.tpl, c.field);
    if (!c.value) {
      EXPECT_EQ(v, nullptr) << c.tpl << " " << c.field;
    } else {
      ASSERT_NE(v, nullptr) << c.tpl << " " << c.field;
      EXPECT_EQ(v->String, c.value);
    }
  }
}

TEST_F(TemplatesTest, ParentCycleEnds) {
  TTemplates lib;
  lib.AddFromString("a b");
  lib.AddFromString("b a");
  lib.AddFromString("self self x=1");
  EXPECT_EQ(lib.GetTPLField("a", "x"), nullptr);
  ASSERT_NE(lib.GetTPLField("self", "x"), nullptr);
  EXPECT_EQ(lib.GetTPLField("self", "y"), nullptr);
}

TEST_F(TemplatesTest, DeleteKeepsTheIndexInStep) {
  TTemplates lib;
  lib.AddFromString("first none");
  lib.AddFromString("second none");
  lib.AddFromString("third none");
  lib.DeleteTemplate(0);
  ASSERT_EQ(lib.Count(), 2);
  EXPECT_EQ(lib.IndexOfName("first"), -1);
  EXPECT_EQ(lib.IndexOfName("SECOND"), 0);
  EXPECT_EQ(lib.IndexOfName("third"), 1);
  EXPECT_EQ(lib.AddFromString("first none"), 2);
  lib.DeleteTemplate(1);
  EXPECT_EQ(lib.IndexOfName("second"), 0);
  EXPECT_EQ(lib.IndexOfName("first"), 1);
  EXPECT_EQ(lib.GetItem(lib.IndexOfName("first"))->Name, "first");
}

TEST_F(TemplatesTest, BadPositionsRaiseTheListError) {
  TTemplates lib;
  lib.AddFromString("one none");
  try {
    lib.GetItem(1);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Template Index is out of bounds: 1");
  }
  EXPECT_THROW(lib.GetItem(-1), EListError);
  EXPECT_THROW(lib.SetItem(1, std::make_unique<TTemplate>()), EListError);
  EXPECT_THROW(lib.DeleteTemplate(5), EListError);

  auto t = std::make_unique<TTemplate>();
  t->Name = "other";
  lib.SetItem(0, std::move(t));
  EXPECT_EQ(lib.IndexOfName("one"), -1);
  EXPECT_EQ(lib.IndexOfName("other"), 0);
}

TEST_F(TemplatesTest, SavesTheFileLayoutExactly) {
  TTemplates lib;
  lib.ReadLine("# DESC: Root");
  lib.ReadLine("# BBOX: -0.1 -0.1 -0.2 0.1 0.1 0.2");
  lib.AddFromString("_base none type=actor model3d=base.3do");
  lib.AddFromString("averyveryverylongname _base");
  const std::string path = dir.File("out.tpl");
  lib.SaveToFile(path);
  EXPECT_EQ(ReadBytes(path), "# DESC: Root\r\n"
                             "# BBOX: -.1 -.1 -.2 .1 .1 .2\r\n"
                             "_base             none               type=actor model3d=base.3do\r\n"
                             "# DESC: \r\n"
                             "# BBOX: 0 0 0 0 0 0\r\n"
                             "averyveryverylongname _base             \r\n");
  EXPECT_EQ(lib.GetAsString(1), "averyveryverylongname _base             ");
  EXPECT_EQ(lib.GetItem(0)->ValsAsString(), " type=actor model3d=base.3do");
}

TEST_F(TemplatesTest, SaveAndLoadRoundTrip) {
  TTemplates lib;
  ASSERT_TRUE(lib.LoadFromFile(dir.Write("master.tpl", kTemplates)));
  const std::string first = dir.File("first.tpl");
  lib.SaveToFile(first);

  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(first));
  ASSERT_EQ(back.Count(), lib.Count());
  for (int i = 0; i < lib.Count(); ++i) {
    const TTemplate* a = lib.GetItem(i);
    const TTemplate* b = back.GetItem(i);
    EXPECT_EQ(a->Name, b->Name);
    EXPECT_EQ(a->Parent, b->Parent);
    EXPECT_EQ(a->Desc, b->Desc);
    EXPECT_EQ(a->BBox, b->BBox);
    EXPECT_EQ(a->ValsAsString(), b->ValsAsString());
  }
  const std::string second = dir.File("second.tpl");
  back.SaveToFile(second);
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(TemplatesTest, MissingFileKeepsTheLibraryAndReports) {
  TTemplates lib;
  lib.AddFromString("kept none");
  const std::string missing = dir.File("nothere.tpl");
  EXPECT_FALSE(lib.LoadFromFile(missing));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Cannot open master template - " + missing);
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  ASSERT_EQ(lib.Count(), 1);
  EXPECT_EQ(lib.IndexOfName("kept"), 0);
}

TEST_F(TemplatesTest, SaveFailureRaisesAndKeepsTheTarget) {
  TTemplates lib;
  lib.AddFromString("one none");
  EXPECT_THROW(lib.SaveToFile(dir.File("no/such/folder/out.tpl")), EInOutError);
}

TEST_F(TemplatesTest, GlobalLibraryStartsEmptyAndResets) {
  ResetTemplateLib();
  ASSERT_NE(TemplateLib, nullptr);
  TemplateLib->AddFromString("x none");
  ResetTemplateLib();
  EXPECT_EQ(TemplateLib->Count(), 0);
  DoneTemplateLib();
  EXPECT_EQ(TemplateLib, nullptr);
  InitTemplateLib();
  EXPECT_NE(TemplateLib, nullptr);
}

// A line of up to the 4,096 characters the reader reads is read whole and written back so that
// it reads back whole; a longer one is left out with a warning, never read cut.
TEST_F(TemplatesTest, LinesBeyondTheReadersLengthAreNeitherReadCutNorWritten) {
  const int kMax = TTextFile::MaxLineLength;
  // A parent of 4,094 characters fills a line of 4,096: padded as the file's lines are, it
  // would take 4,113.
  const std::string parent(kMax - 2, 'p');
  const std::string file = "# DESC: long parent\n"
                           "a " +
                           parent + "\n";
  moxtest::KeepFuzzSeed("tpl_longparent.tpl", file);
  TTemplates lib;
  ASSERT_TRUE(lib.LoadFromFile(dir.Write("long.tpl", file)));
  ASSERT_EQ(lib.Count(), 1);
  EXPECT_EQ(lib.GetItem(0)->Parent, parent);
  EXPECT_EQ(lib.LinesLeftOut, 0);
  lib.SaveToFile(dir.File("out.tpl"));
  const std::string written = ReadBytes(dir.File("out.tpl"));
  for (size_t at = 0, eol; (eol = written.find("\r\n", at)) != std::string::npos; at = eol + 2)
    EXPECT_LE(eol - at, static_cast<size_t>(kMax));
  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir.File("out.tpl")));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.GetItem(0)->Parent, parent);
  EXPECT_EQ(back.GetItem(0)->Desc, "long parent");

  // Lines of 4,097 characters: a description, and a template with the box before it. Neither
  // is read; the templates around them keep to their own lines.
  const std::string tooLong = "# DESC: " + std::string(kMax - 7, 'd') + "\n" +
                              "b none\n"
                              "# BBOX: 1 2 3 4 5 6\n"
                              "c none x=" +
                              std::string(kMax - 8, 'x') + "\n" + "d none\n";
  moxtest::KeepFuzzSeed("tpl_toolong.tpl", tooLong);
  ASSERT_TRUE(lib.LoadFromFile(dir.Write("toolong.tpl", tooLong)));
  EXPECT_EQ(lib.LinesLeftOut, 2);
  ASSERT_EQ(lib.Count(), 2);
  EXPECT_EQ(lib.GetItem(0)->Name, "b");
  EXPECT_EQ(lib.GetItem(0)->Desc, "");
  EXPECT_EQ(lib.GetItem(1)->Name, "d");
  EXPECT_EQ(lib.GetItem(1)->BBox, TTplBox{});
  const std::string path = dir.File("toolong.tpl");
  EXPECT_EQ(moxtest::RecordedLines("Warning: "),
            (std::vector<std::string>{
                "Template file " + path +
                    ", line 1: the line is longer than the 4096 characters the template file's "
                    "reader reads and is left out",
                "Template file " + path +
                    ", line 4: the line is longer than the 4096 characters the template file's "
                    "reader reads and is left out"}));
}

// What the reader would not give back is refused by the writer, naming the template, and the
// file is left as it was.
TEST_F(TemplatesTest, TheWriterRefusesWhatItsReaderWouldNotGiveBack) {
  struct Case {
    const char* name;
    const char* parent;
    const char* value; // a parameter "name=value", or nullptr
    std::string desc;
    const char* fault;
  };
  const Case cases[] = {
      {"two words", "none", nullptr, "", "would not read back"},
      {"#", "none", nullptr, "", "would not read back"},
      {"p", "", "size=1", "", "would not read back"}, // the value would become the parent
      {"p", "two words", nullptr, "", "would not read back"},
      {"p", "none", "model3d=a b.3do", "", "would not read back"},
      {"p", "none", "a=b=c", "", "would not read back"}, // the name holds the '='
      {"p", "none", nullptr, "two\nlines", "holds a line break"},
      {"p", "none", nullptr, std::string(TTextFile::MaxLineLength - 7, 'd'), "description is"},
      {"p", "none", nullptr, "", "4097 characters"}, // a parameter fills the line
  };
  const std::string path = dir.Write("out.tpl", "the old file\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TTemplates lib;
    lib.AddFromString("kept none");
    auto t = std::make_unique<TTemplate>();
    t->Name = c.name;
    t->Parent = c.parent;
    t->Desc = c.desc;
    if (c.value) {
      // Made as a setter would make it, name and value apart.
      const std::string v = c.value;
      const size_t eq = v.rfind('=');
      auto p = ParseTplValue(v.substr(eq + 1));
      p->Name = v.substr(0, eq);
      p->String = v.substr(eq + 1);
      t->vals.Add(std::move(p));
    } else if (std::string(c.fault) == "4097 characters") {
      // "p none x=..." of 4,097 characters even with single blanks.
      t->vals.Add(ParseTplValue("x=" + std::string(TTextFile::MaxLineLength - 8, 'x')));
    }
    lib.AddFromString("placeholder none");
    lib.SetItem(1, std::move(t));
    try {
      lib.SaveToFile(path);
      ADD_FAILURE() << "written";
    } catch (const EMoxError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("Template \"", 0), 0u) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
      EXPECT_NE(what.find("the template file was not written"), std::string::npos) << what;
    }
    EXPECT_EQ(ReadBytes(path), "the old file\r\n");
  }
}

// A level's own templates stand in the library in place of the library's of the same names, as
// long as the level is open; the template file keeps the library's and takes of the level's only
// what a template of its own needs.
TEST_F(TemplatesTest, TheLevelsTemplatesStandInTheLibraryAndTheFileKeepsTheLibrarys) {
  TTemplates lib;
  ASSERT_TRUE(lib.LoadFromFile(mox::testing::ShippedData("master.tpl").string()));
  ASSERT_EQ(lib.Count(), 3);
  const std::vector<std::string>& level = mox::testing::RetailTemplateLines();
  const std::vector<std::string> differing = {"walkplayer", "ghost"};
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lib.SetLevelTemplates(level), differing);
    EXPECT_EQ(lib.Count(), 3 + static_cast<int>(level.size()) - 2);
  }
  EXPECT_EQ(lib.DifferingLevelTemplates(), (std::vector<std::string>{"ghost", "walkplayer"}));
  const TTemplate& player = *lib.GetItem(lib.IndexOfName("walkplayer"));
  EXPECT_TRUE(player.FromLevel);
  EXPECT_EQ(player.Parent, "_actor");
  EXPECT_EQ(player.LevelLine, level[8]);
  // The description and box are the library's.
  EXPECT_EQ(player.Desc, "Where the player starts");
  EXPECT_EQ(player.BBox.z2, 0.12f);
  for (const auto& [tpl, field, value] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"walkplayer", "puppet", "ky.pup"},
           {"walkplayer", "cog", "kyle.cog"},
           {"walkplayer", "mass", "150.0"}, // from the level's _actor
           {"ghost", "move", "path"},
           {"ghostcam", "orient", "(0/0/0)"}}) {
    const TTplValue* v = lib.GetTPLField(tpl, field);
    ASSERT_NE(v, nullptr) << tpl << " " << field;
    EXPECT_EQ(v->AsString(), value);
  }
  EXPECT_EQ(lib.GetTPLField("walkplayer", "collide")->AsString(), "1");

  // The file holds the library's three as the library defines them, and none of the level's.
  lib.SaveToFile(dir.File("master.tpl"));
  TTemplates file;
  ASSERT_TRUE(file.LoadFromFile(dir.File("master.tpl")));
  TTemplates shipped;
  ASSERT_TRUE(shipped.LoadFromFile(mox::testing::ShippedData("master.tpl").string()));
  ASSERT_EQ(file.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(SameDefinition(*file.GetItem(i), *shipped.GetItem(i)));
    EXPECT_EQ(file.GetItem(i)->Desc, shipped.GetItem(i)->Desc);
  }

  // A template of the library's own whose parent and whose made thing are the level's takes
  // them into the file, with what they need in turn; nothing else of the level goes.
  ASSERT_GE(lib.AddFromString("mycrate crate creatething=+bryarexp"), 0);
  lib.SaveToFile(dir.File("master.tpl"));
  ASSERT_TRUE(file.LoadFromFile(dir.File("master.tpl")));
  std::vector<std::string> names;
  for (int i = 0; i < file.Count(); ++i)
    names.push_back(file.GetItem(i)->Name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"_base", "ghost", "walkplayer", "_structure", "_explosion",
                                      "+smoke", "+bryarexp", "crate", "mycrate"}));
  EXPECT_EQ(file.GetItem(file.IndexOfName("crate"))->ValsAsString(),
            " model3d=crate.3do size=0.2 movesize=0.2");
  // Read as the project's library of the same level, it differs from the level where the
  // shipped one does.
  EXPECT_EQ(file.SetLevelTemplates(level), differing);

  // The level's templates go: the library's own definitions are back.
  lib.ClearLevelTemplates();
  EXPECT_EQ(lib.Count(), 4);
  EXPECT_EQ(lib.IndexOfName("_actor"), -1);
  EXPECT_EQ(lib.GetTPLField("walkplayer", "puppet"), nullptr);
  EXPECT_EQ(lib.GetItem(lib.IndexOfName("walkplayer"))->Desc, "Where the player starts");
  EXPECT_EQ(lib.GetItem(lib.IndexOfName("ghost"))->Parent, "_base");
}
