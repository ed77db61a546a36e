#include "level/model/Templates.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

  // The duplicate "_WALK" is ignored and its description and box pass to the next template.
  const TTemplate* player = lib.GetItem(2);
  EXPECT_EQ(player->Name, "walkplayer");
  EXPECT_EQ(player->Desc, "Duplicate, ignored");
  EXPECT_EQ(player->BBox, (TTplBox{1, 4, 2, 5, 3, 6}));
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
