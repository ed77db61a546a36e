// The JKL's resource lists as a level is read with them and saved, directly and through the
// project file, with the shipped templates loaded and no game folder, as the editor ships: every
// entry read is written again in its order, what the level's items need beyond them follows,
// and no count line shrinks. And the master colormap, colormap 0 of the file.

#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "GameShapedLevel.h"
#include "ImageFixtures.h"
#include "JklTestFiles.h"
#include "ResourceListLevels.h"
#include "RetailTemplates.h"
#include "level/formats/images/LevelPalette.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace mox {
namespace {

using testing::GameJklListOf;
using testing::JklListTitles;
using testing::ReadWholeFile;

class JklListsTest : public testing::TJklLevelTest {
protected:
  // A fresh level and the shipped template library, as the editor opens a file.
  void Fresh() {
    ResetTemplateLib();
    ASSERT_TRUE(TemplateLib->LoadFromFile(testing::ShippedData("master.tpl").string()));
    ResetLevel();
    lev = Level.get();
  }

  // Opens the JKL text and saves it again, directly or through the project file; the text saved.
  std::string OpenAndSave(const std::string& jkl, bool throughProject) {
    proj.Add("in.jkl", jkl);
    Fresh();
    EXPECT_TRUE(lev->LoadFromJKL(proj.Path("in.jkl")).Complete);
    if (throughProject) {
      lev->SaveToMox(proj.Path("in.mox"));
      moxtest::KeepFuzzSeed(std::string("mox_lists_") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".mox",
                            ReadWholeFile(proj.Path("in.mox")));
      Fresh();
      EXPECT_TRUE(lev->LoadFromMox(proj.Path("in.mox")).Complete);
    }
    lev->SaveToJKL(proj.Path("out.jkl"));
    return ReadWholeFile(proj.Path("out.jkl"));
  }

  // Opens the written text and saves it once more: the file comes back byte for byte.
  void ExpectSecondSaveEqual(const std::string& written) {
    proj.Add("again.jkl", written);
    Fresh();
    EXPECT_TRUE(lev->LoadFromJKL(proj.Path("again.jkl")).Complete);
    lev->SaveToJKL(proj.Path("again-out.jkl"));
    EXPECT_TRUE(ReadWholeFile(proj.Path("again-out.jkl")) == written)
        << "a second save changed the file";
  }
};

// Every list of `in` comes back in `out` with its entries first, in their order and case, and a
// count line that is the count read or the list's size, whichever is larger (the colormaps, read
// by their count, have the count of their entries).
void ExpectListsKept(const std::string& in, const std::string& out) {
  for (const std::string& title : JklListTitles()) {
    SCOPED_TRACE(title);
    const testing::TGameJklList a = GameJklListOf(in, title), b = GameJklListOf(out, title);
    if (a.count < 0) continue;
    ASSERT_GE(b.names.size(), a.names.size());
    EXPECT_EQ(std::vector<std::string>(b.names.begin(), b.names.begin() + a.names.size()), a.names);
    const int size = static_cast<int>(b.names.size());
    EXPECT_EQ(b.count, title == "World Colormaps" ? size : std::max(a.count, size));
  }
  for (const char* title : {"World cogs", "World templates", "World things"})
    EXPECT_GE(testing::CountAfterTitle(out, title), testing::CountAfterTitle(in, title)) << title;
}

TEST_F(JklListsTest, TheSharedResourceLevelKeepsEveryEntryAndCount) {
  const std::string in = testing::SharedResourceLevelJkl();
  moxtest::KeepFuzzSeed("jkl_shared_resources.jkl", in);
  for (const bool throughProject : {false, true}) {
    SCOPED_TRACE(throughProject ? "through the project file" : "directly");
    const std::string out = OpenAndSave(in, throughProject);
    ExpectListsKept(in, out);
    // What the file held, named: the room of the lists without entries, and the models.
    EXPECT_EQ(GameJklListOf(out, "World sounds").count, 60);
    EXPECT_EQ(GameJklListOf(out, "World materials").count, 160);
    EXPECT_EQ(GameJklListOf(out, "World keyframes").count, 128);
    EXPECT_EQ(GameJklListOf(out, "World models").names,
              (std::vector<std::string>{"ky.3do", "kyh4.3do", "bryg.3do", "sabv.3do",
                                        "PowBattery.3do", "concussion.3do"}));
    EXPECT_EQ(GameJklListOf(out, "World models").count, 64);
    EXPECT_EQ(GameJklListOf(out, "World puppets").names, std::vector<std::string>{"ky.pup"});
    EXPECT_EQ(testing::CountAfterTitle(out, "World cogs"), 32);
    EXPECT_EQ(testing::CountAfterTitle(out, "World templates"), 64);
    ExpectSecondSaveEqual(out);
  }
}

// The materials of the surfaces of a JKL, by name (upper-cased), through its materials list.
std::vector<std::string> SurfaceMaterials(const std::string& text) {
  const std::vector<std::string> materials = GameJklListOf(text, "World materials").names;
  std::vector<std::string> out;
  for (const moxtest::TGameJklSection& s : moxtest::GameJklSections(text)) {
    if (s.name != "GEORESOURCE") continue;
    size_t k = 0;
    while (k < s.lines.size() && s.lines[k].rfind("World surfaces ", 0) != 0)
      ++k;
    const int n = std::stoi(s.lines[k].substr(15));
    for (int i = 1; i <= n; ++i) {
      std::istringstream words(s.lines[k + static_cast<size_t>(i)]);
      std::string num;
      int mat = -1;
      words >> num >> mat;
      out.push_back(mat >= 0 && mat < static_cast<int>(materials.size())
                        ? moxtest::GameUpper(materials[static_cast<size_t>(mat)])
                        : "-");
    }
  }
  return out;
}

TEST_F(JklListsTest, ARetailShapedLevelKeepsItsListsWithItsResourcesMissingOrPresent) {
  testing::GenerateGameShapedLevel(*lev);
  lev->SaveToJKL(proj.Path("made.jkl"));
  const std::string in =
      testing::WithRetailLists(testing::WithRetailTemplates(ReadWholeFile(proj.Path("made.jkl"))));
  moxtest::KeepFuzzSeed("jkl_retail_lists.jkl", in);
  struct Case {
    const char* name;
    bool present;
    bool throughProject;
  };
  for (const Case& c : {Case{"missing, directly", false, false},
                        Case{"missing, through the project file", false, true},
                        Case{"present, directly", true, false},
                        Case{"present, through the project file", true, true}}) {
    SCOPED_TRACE(c.name);
    if (c.present) {
      // The player's model, puppet and sound class name entries the lists hold and new ones.
      proj.Add("3do/ky.3do", "3DO 2.1\nMATERIALS 2\n 0: kyhead.mat\n 1: 00tile05.mat\n");
      proj.Add("misc/pup/ky.pup", "mode=1\nstand kyrun03.key 0 0\njump kyjump.key 0 0\n");
      proj.Add("misc/snd/ky.snd", "create create.wav 0\nhurt activate02.wav 0\n");
    }
    const std::string out = OpenAndSave(in, c.throughProject);
    ExpectListsKept(in, out);
    // The surfaces name their materials by their place in the list as written.
    EXPECT_EQ(SurfaceMaterials(out), SurfaceMaterials(in));
    const auto has = [&](const char* title, const char* name) {
      const std::vector<std::string> names = GameJklListOf(out, title).names;
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_EQ(has("World materials", "kyhead.mat"), c.present);
    EXPECT_EQ(has("World keyframes", "kyjump.key"), c.present);
    EXPECT_EQ(has("World sounds", "create.wav"), c.present);
    // The level's own templates name a model the lists lacked: it follows the entries read.
    EXPECT_TRUE(has("World models", "bry0.3do"));
    ExpectSecondSaveEqual(out);
  }
}

// The generated level's JKL with colormap 0 "master.cmp", which no sector uses, before the
// sectors' own.
std::string WithUnusedMasterColormap(std::string jkl) {
  std::vector<std::string> lines = testing::CrLfLinesOf(jkl);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] == "World Colormaps 1") {
      lines[k] = "World Colormaps 2";
      lines[k + 1] = "1: " + lines[k + 1].substr(3);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k) + 1, "0: master.cmp");
    }
    if (lines[k] == "COLORMAP 0") lines[k] = "COLORMAP 1";
  }
  return testing::CrLfText(lines);
}

TEST_F(JklListsTest, ColormapZeroIsTheMasterColormapOfThePaletteAndBothFiles) {
  testing::GenerateGameShapedLevel(*lev);
  lev->SaveToJKL(proj.Path("made.jkl"));
  const std::string in = WithUnusedMasterColormap(ReadWholeFile(proj.Path("made.jkl")));
  ASSERT_EQ(GameJklListOf(in, "World Colormaps").names,
            (std::vector<std::string>{"master.cmp", "DFLT.CMP"}));
  moxtest::KeepFuzzSeed("jkl_master_colormap.jkl", in);
  proj.Add("master.cmp", moxtest::MakeCmp([](int i) { return i; }).replace(64 + 30, 1, 1, '\x63'));
  proj.Add("dflt.cmp", moxtest::MakeCmp([](int i) { return i; }));
  for (const bool throughProject : {false, true}) {
    SCOPED_TRACE(throughProject ? "through the project file" : "directly");
    const std::string out = OpenAndSave(in, throughProject);
    EXPECT_EQ(lev->MasterCMP, "MASTER.CMP");
    // The preview's palette is the master colormap's, not the first sector's.
    TPalette palette{};
    GetLevelPalette(palette);
    EXPECT_EQ(palette[30], 0x63);
    EXPECT_EQ(GameJklListOf(out, "World Colormaps").names,
              (std::vector<std::string>{"master.cmp", "DFLT.CMP"}));
    EXPECT_EQ(out.find("COLORMAP 0\r\n"), std::string::npos);
    EXPECT_NE(out.find("COLORMAP 1\r\n"), std::string::npos);
    ExpectSecondSaveEqual(out);
  }
  // A master colormap set in the editor becomes colormap 0; the one read stays listed.
  OpenAndSave(in, false);
  lev->MasterCMP = "night.cmp";
  lev->SaveToJKL(proj.Path("night.jkl"));
  const std::string night = ReadWholeFile(proj.Path("night.jkl"));
  EXPECT_EQ(GameJklListOf(night, "World Colormaps").names,
            (std::vector<std::string>{"night.cmp", "master.cmp", "DFLT.CMP"}));
  EXPECT_NE(night.find("COLORMAP 2\r\n"), std::string::npos);
}

// A level made in the editor has no lists read: it is written with the lists its items need, as
// ever, and its project file holds no lists.
TEST_F(JklListsTest, ALevelMadeInTheEditorCompilesItsListsAlone) {
  testing::GenerateGameShapedLevel(*lev);
  EXPECT_TRUE(lev->LevelLists.Empty());
  lev->SaveToJKL(proj.Path("made.jkl"));
  const std::string made = ReadWholeFile(proj.Path("made.jkl"));
  EXPECT_EQ(GameJklListOf(made, "World sounds").count, 0);
  EXPECT_EQ(testing::CountAfterTitle(made, "World things"), lev->Things.Count() + 200);
  lev->SaveToMox(proj.Path("made.mox"));
  EXPECT_EQ(ReadWholeFile(proj.Path("made.mox")).find("SEC: LISTS"), std::string::npos);
}

} // namespace
} // namespace mox
