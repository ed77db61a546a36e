// The Level Header dialog's logic: the fields' texts from the level, a field left alone keeping
// its exact value, an edited one taking its text's number (0 when it does not convert), what
// counts as a change and as a change of the master colormap (not one of case), and every value
// going into the written JKL and project file and back.

#include "windows/levelheader/LevelHeader.h"

#include "../../LevelGlobals.h"
#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

class LevelHeaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    // A new level: the header defaults and 320 pixels per unit.
    Level->Clear();
    Level->SetDefaultHeader();
    test::AddCubeSector(*Level);
  }
  void TearDown() override { test::ReleaseLevelGlobals(); }

  // The texts with field i set to text.
  static TLevelHeaderTexts With(TLevelHeaderTexts t, size_t i, const std::string& text) {
    t.Numbers.at(i) = text;
    return t;
  }

  TLevelHeaderEdit edit;
};

TEST_F(LevelHeaderTest, FieldsShowTheHeaderValuesInTheirOrder) {
  Level->Gravity = 4.1234567;
  Level->MasterCMP = "dflt.cmp";
  const TLevelHeaderTexts t = edit.Fill(*Level);
  EXPECT_EQ(t.Numbers,
            (std::vector<std::string>{"4.123457", "15", "0", "0", "100", "768", "0", "0", "1", "2",
                                      "3", "4", ".3", ".6", ".9", "1.2", "2", "2", "320"}));
  EXPECT_EQ(t.MasterCMP, "dflt.cmp");
  ASSERT_EQ(LevelHeaderFields().size(), 19u);
  EXPECT_STREQ(LevelHeaderFields()[0].Hint, "Gravity on the level. Default - 4.0");
  EXPECT_STREQ(LevelHeaderFields().back().Name, "EBPPU");
}

TEST_F(LevelHeaderTest, OnlyEditedFieldsChangeAndTheCmpCountsOnlyBeyondCase) {
  Level->Gravity = 4.1234567;
  Level->MasterCMP = "dflt.cmp";
  const TLevelHeaderTexts shown = edit.Fill(*Level);

  // OK with nothing edited: the six-decimal text does not round the exact value.
  TLevelHeaderStore r = edit.Store(*Level, shown);
  EXPECT_FALSE(r.Changed);
  EXPECT_FALSE(r.CMPChanged);
  EXPECT_EQ(Level->Gravity, 4.1234567);

  // An edited field takes its number; one typed back to the same value is no change.
  r = edit.Store(*Level, With(shown, 4, "250."));
  EXPECT_TRUE(r.Changed);
  EXPECT_FALSE(r.CMPChanged);
  EXPECT_EQ(Level->HorizonDistance, 250.0);
  r = edit.Store(*Level, With(shown, 4, "250"));
  EXPECT_FALSE(r.Changed);

  // A text that does not convert (a lone point counts as 0 already) gives 0.
  r = edit.Store(*Level, With(shown, 18, "-"));
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(Level->PPU, 0.0);

  // The colormap changed only in case: a change, but not one the preview must be rebuilt for.
  TLevelHeaderTexts cmp = shown;
  cmp.MasterCMP = "DFLT.CMP";
  r = edit.Store(*Level, cmp);
  EXPECT_TRUE(r.Changed);
  EXPECT_FALSE(r.CMPChanged);
  EXPECT_EQ(Level->MasterCMP, "DFLT.CMP");
  cmp.MasterCMP = "gray.cmp";
  r = edit.Store(*Level, cmp);
  EXPECT_TRUE(r.Changed);
  EXPECT_TRUE(r.CMPChanged);
  EXPECT_EQ(Level->MasterCMP, "gray.cmp");
}

// A master colormap the level's files cannot hold as a name (a blank, a control character, more
// than 98 characters) is refused with the reason and the old one kept; the numbers are stored.
TEST_F(LevelHeaderTest, AMasterColormapTheFilesCannotHoldIsRefused) {
  Level->MasterCMP = "dflt.cmp";
  const TLevelHeaderTexts shown = edit.Fill(*Level);
  const struct {
    std::string name, refused;
  } cases[] = {
      {"a b.cmp", "Not a valid master colormap: \"a b.cmp\" holds a blank"},
      {"x.cmp\n", "Not a valid master colormap: \"x.cmp\\x0A\" holds a control character"},
      {std::string(99, 'c'), "Not a valid master colormap: \"" + std::string(40, 'c') +
                                 "...\" is longer than 98 characters"},
  };
  for (const auto& c : cases) {
    TLevelHeaderTexts t = With(shown, 0, "5");
    t.MasterCMP = c.name;
    const TLevelHeaderStore r = edit.Store(*Level, t);
    EXPECT_EQ(r.Refused, std::vector<std::string>{c.refused});
    EXPECT_FALSE(r.CMPChanged);
    EXPECT_EQ(Level->MasterCMP, "dflt.cmp");
    EXPECT_EQ(Level->Gravity, 5.0);
  }
  TLevelHeaderTexts t = shown;
  t.MasterCMP = std::string(98, 'c');
  EXPECT_TRUE(edit.Store(*Level, t).Refused.empty());
  EXPECT_EQ(Level->MasterCMP, std::string(98, 'c'));
}

TEST_F(LevelHeaderTest, EveryValueGoesIntoTheWrittenJklAndProjectFile) {
  TLevelHeaderTexts t = edit.Fill(*Level);
  for (size_t i = 0; i < t.Numbers.size(); ++i)
    t.Numbers[i] = std::to_string(i + 1) + ".25";
  t.MasterCMP = "gray.cmp";
  ASSERT_TRUE(edit.Store(*Level, t).CMPChanged);

  moxtest::TempDir dir;
  Level->SaveToJKL(dir / "lev.jkl");
  Level->SaveToMox(dir / "lev.mox");
  const std::string jkl = moxtest::ReadBytes(dir / "lev.jkl");
  // The master colormap leads the JKL's colormap list.
  EXPECT_NE(jkl.find("World Colormaps 2\r\n0: gray.cmp\r\n1: dflt.cmp\r\n"), std::string::npos);

  const auto& fields = LevelHeaderFields();
  for (const char* file : {"lev.jkl", "lev.mox"}) {
    SCOPED_TRACE(file);
    test::ResetLevelGlobals();
    const std::string path = dir / file;
    if (std::string(file).ends_with(".jkl"))
      Level->LoadFromJKL(path);
    else
      Level->LoadFromMox(path);
    // The JKL does not hold the pixels per unit (the project file does).
    const bool jklFile = std::string(file).ends_with(".jkl");
    for (size_t i = 0; i < fields.size(); ++i) {
      if (jklFile && fields[i].Name == std::string("EBPPU")) continue;
      EXPECT_EQ(fields[i].Value(*Level), static_cast<double>(i + 1) + 0.25) << fields[i].Name;
    }
    if (!jklFile) {
      EXPECT_EQ(Level->MasterCMP, "gray.cmp");
    }
  }
}

} // namespace
} // namespace mox
