// The words the level's files give a meaning, as names: every name field of a level of the
// game's shapes, with the shipped templates loaded, takes every word of the table in each case
// and a few random names. A name the write rule refuses is one of the words where its field
// stands; any other is written into the JKL and the project file, each file gives it back, and
// the game reads every section and list of the JKL as the writer wrote them, with the template a
// thing names defined in its list.

#include "level/formats/level/FormatWords.h"

#include "../../FileFixtures.h"
#include "../../FormatWordTexts.h"
#include "../../GameJklView.h"
#include "../../GameShapedLevel.h"
#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace mox {
namespace {

using moxtest::GameUpper;

const std::string kShippedTemplates =
    (std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData" / "master.tpl")
        .string();

struct TNameField {
  const char* name;
  TTextField field;
  // Puts the text where the field stands on the generated level (and the library).
  std::function<void(TJKLevel&, const std::string&)> set;
  std::function<std::string(const TJKLevel&)> read;
  bool jkl; // the JKL keeps the field
};

const TNameField kFields[] = {
    {"thing template", TTextField::Template,
     [](TJKLevel& l, const std::string& t) {
       // The library defines it, as a project's template file may.
       TemplateLib->AddFromString(t + " none type=cog");
       l.Things.GetItem(4)->Template = t;
     },
     [](const TJKLevel& l) { return l.Things.GetItem(4)->Template; }, true},
    {"sector sound", TTextField::Sound,
     [](TJKLevel& l, const std::string& t) { l.sectors.GetItem(0)->Sound = t; },
     [](const TJKLevel& l) { return l.sectors.GetItem(0)->Sound; }, true},
    {"surface material", TTextField::Material,
     [](TJKLevel& l, const std::string& t) {
       l.sectors.GetItem(0)->surfaces.GetItem(0)->Material = t;
     },
     [](const TJKLevel& l) { return l.sectors.GetItem(0)->surfaces.GetItem(0)->Material; }, true},
    {"sector colormap", TTextField::ColorMap,
     [](TJKLevel& l, const std::string& t) { l.sectors.GetItem(1)->ColorMap = t; },
     [](const TJKLevel& l) { return l.sectors.GetItem(1)->ColorMap; }, true},
    {"COG script", TTextField::CogScript,
     [](TJKLevel& l, const std::string& t) { l.Cogs.GetItem(0)->FileName = t; },
     [](const TJKLevel& l) { return l.Cogs.GetItem(0)->FileName; }, true},
    {"master colormap", TTextField::MasterColormap,
     [](TJKLevel& l, const std::string& t) { l.MasterCMP = t; },
     [](const TJKLevel& l) { return l.MasterCMP; }, false},
    {"layer", TTextField::LayerName,
     [](TJKLevel& l, const std::string& t) { l.sectors.GetItem(2)->Layer = l.AddLayer(t); },
     [](const TJKLevel& l) { return l.GetLayerName(l.sectors.GetItem(2)->Layer); }, false},
};

// The texts refused as each field, of the table's words: where a template or a sound stands
// first on a line of a JKL list, "end" and "SECTION:..."; where the JKL's lists take "none" for
// no name, "none"; where the project file writes an empty name as "-", "-".
std::set<std::string> WordsRefused(TTextField field) {
  const std::set<std::string> ends = {"end", "END", "End"};
  const std::set<std::string> sections = {"section:", "section:x", "section:X",
                                          "SECTION:", "SECTION:x", "SECTION:X",
                                          "Section:", "Section:x", "Section:X"};
  const std::set<std::string> nones = {"none", "NONE", "None"};
  std::set<std::string> r;
  const auto with = [&r](const std::set<std::string>& s) { r.insert(s.begin(), s.end()); };
  switch (field) {
  case TTextField::Template:
    with(ends);
    with(sections);
    with(nones);
    break;
  case TTextField::Sound:
    with(ends);
    with(sections);
    r.insert("-");
    break;
  case TTextField::Material:
    with(nones);
    r.insert("-");
    break;
  case TTextField::ColorMap:
  case TTextField::MasterColormap:
    r.insert("-");
    break;
  default:
    break;
  }
  return r;
}

class FormatWordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetGameMode();
    ResetLevel();
    ResetTemplateLib();
  }
  void TearDown() override {
    ResetTemplateLib();
    ResetLevel();
    ResetGameMode();
    ResetMessages();
  }
  moxtest::TempDir dir;
};

TEST_F(FormatWordsTest, EveryNameIsAWordWhereItStandsOrKeptWithTheListsWhole) {
  std::vector<std::string> texts = moxtest::FormatWordTexts();
  const std::set<std::string> words(texts.begin(), texts.end());
  for (const std::string& t : moxtest::RandomNames(6, 67))
    texts.push_back(t);
  ASSERT_GE(texts.size(), 20u);
  int kept = 0;
  for (const TNameField& f : kFields) {
    const std::set<std::string> refused = WordsRefused(f.field);
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(f.name) + " \"" + text + "\"");
      const std::string fault = TextFault(f.field, text);
      const bool isWord = refused.count(text) > 0;
      // A random name may hold a character no name holds; a word of the table is refused
      // exactly where it has its meaning.
      if (words.count(text)) {
        EXPECT_EQ(!fault.empty(), isWord) << fault;
      }
      if (!fault.empty()) continue;
      ++kept;
      ResetTemplateLib();
      ASSERT_TRUE(TemplateLib->LoadFromFile(kShippedTemplates));
      Level->Clear();
      testing::GenerateGameShapedLevel(*Level);
      f.set(*Level, text);
      const std::string jkl = dir / "words.jkl", mox = dir / "words.mox";
      ASSERT_NO_THROW(Level->SaveToJKL(jkl));
      ASSERT_NO_THROW(Level->SaveToMox(mox));
      const std::string written = moxtest::ReadBytes(jkl);
      EXPECT_EQ(moxtest::GameJklFault(written, false), "");
      if (f.field == TTextField::Template) {
        const std::vector<std::string> defined = moxtest::GameJklTemplates(written);
        EXPECT_NE(std::find(defined.begin(), defined.end(), GameUpper(text)), defined.end())
            << "the JKL does not define the template its thing names";
      }
      for (const bool fromJkl : {true, false}) {
        if (fromJkl && !f.jkl) continue;
        SCOPED_TRACE(fromJkl ? "from the JKL" : "from the project file");
        const TReadResult read = fromJkl ? Level->LoadFromJKL(jkl) : Level->LoadFromMox(mox);
        EXPECT_TRUE(read.Complete) << read.FirstProblem;
        const std::string back = f.read(*Level);
        EXPECT_TRUE(fromJkl ? SameText(back, text) : back == text)
            << "reads back \"" << back << "\"";
      }
      ResetGameMode();
    }
  }
  EXPECT_GT(kept, 100);
}

// A template's parent "none" is a root; any other word of the table is a parent's name like any
// other, which the template file gives back.
TEST_F(FormatWordsTest, AParentMayBeAnyWordOfTheTable) {
  for (const std::string& text : moxtest::FormatWordTexts()) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextFault(TTextField::Parent, text), "");
    ResetTemplateLib();
    ASSERT_GE(TemplateLib->AddFromString("child " + text + " size=0.1"), 0);
    const std::string tpl = dir / "words.tpl";
    TemplateLib->SaveToFile(tpl);
    TTemplates back;
    ASSERT_TRUE(back.LoadFromFile(tpl));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetItem(0)->Parent, text);
    // The chain of parents ends at "none" alone.
    EXPECT_EQ(IsNoName(text), GameUpper(text) == "NONE");
  }
}

// The JKL writer refuses a template of the library whose name the game would read as a word of
// the format, named as a parent of the template a thing uses, and leaves the file as it was.
TEST_F(FormatWordsTest, TheJklWriterRefusesATemplateTheGameWouldReadAsAWord) {
  for (const char* name : {"end", "Section:x"}) {
    SCOPED_TRACE(name);
    ResetTemplateLib();
    ASSERT_TRUE(TemplateLib->LoadFromFile(kShippedTemplates));
    TemplateLib->AddFromString(std::string(name) + " none type=cog");
    TemplateLib->AddFromString(std::string("child ") + name + " size=0.1");
    Level->Clear();
    testing::GenerateGameShapedLevel(*Level);
    Level->Things.GetItem(4)->Template = "child";
    const std::string jkl = dir / "refused.jkl";
    moxtest::WriteBytes(jkl, "old");
    const std::string error = moxtest::ErrorOf([&] { Level->SaveToJKL(jkl); });
    EXPECT_EQ(error, "Template \"" + std::string(name) + "\" " +
                         (GameUpper(name) == "END"
                              ? "is the word \"end\", which ends a list in the JKL"
                              : "begins with \"SECTION:\", which starts a section of the JKL") +
                         ": the JKL was not written");
    EXPECT_EQ(moxtest::ReadBytes(jkl), "old");
  }
}

} // namespace
} // namespace mox
