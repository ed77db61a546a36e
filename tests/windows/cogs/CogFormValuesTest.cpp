// Hostile values typed into the value grid of the real Placed Cogs window (offscreen): each is
// either refused with the window's "Invalid value" Error naming its fault, the old text back and
// the COG untouched, or kept through the JKL and the project file and a reopen of each. And the
// scripts whose COG's line in the JKL the game could not read, which are not placed.

#include "windows/cogs/CogForm.h"

#include "../../editor/FakeMainView.h"
#include "../../level/FormatWordTexts.h"
#include "../pickers/ScriptedPickers.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "platform/QtText.h"
#include "windows/common/FieldGrid.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <array>
#include <string>
#include <vector>

namespace mox {
namespace {

using test::kE;
using test::kEuro;

constexpr char kScript[] = "symbols\n"
                           "material mat=wall.mat\n"
                           "sound snd=door.wav\n"
                           "template tpl=crate\n"
                           "flex speed=1.5\n"
                           "int count=3\n"
                           "vector dir=(0/0/1)\n"
                           "end\n";

struct TCogCase {
  const char* name;
  const char* value; // the value's name
  QString text;
  // The Error of a refusal; none: the value is kept.
  std::string error;
  // What a kept value reads at once, when it is checked: a typed value the text its type's
  // reader gives back.
  std::string reads = "";
};

std::ostream& operator<<(std::ostream& os, const TCogCase& c) {
  return os << c.name;
}

const std::string kLatin1 =
    "holds a character outside Latin-1, which the level's files cannot hold";
const std::string kHash = "holds a '#', which starts a comment in the level's files";
const std::string kNotFinite = "is not a finite number";
const std::string kBeyond32 =
    "is beyond the whole numbers of 32 bits the level's files hold: it would read back as ";
const std::string kNoVector = "is not a vector of three numbers, (x/y/z)";

const TCogCase kCases[] = {
    {"MaterialEmpty", "mat", "", "Invalid value for material: \"\" is empty"},
    {"MaterialHash", "mat", "wall#.mat", "Invalid value for material: \"wall#.mat\" " + kHash},
    {"MaterialDash", "mat", "-", ""},
    {"MaterialBlank", "mat", "a b.mat", "Invalid value for material: \"a b.mat\" holds a blank"},
    {"MaterialLatin1", "mat", kE + "t" + kE + ".mat", ""},
    {"MaterialOutsideLatin1", "mat", kEuro + ".mat",
     "Invalid value for material: \"?.mat\" " + kLatin1},
    {"MaterialLongest", "mat", QString(127, 'm'), ""},
    {"MaterialTooLong", "mat", QString(128, 'm'),
     "Invalid value for material: \"" + std::string(40, 'm') +
         "...\" is longer than 127 characters"},
    {"SoundHash", "snd", "door#.wav", "Invalid value for sound: \"door#.wav\" " + kHash},
    {"SoundDash", "snd", "-", ""},
    {"TemplateHash", "tpl", "cr#ate", "Invalid value for template: \"cr#ate\" " + kHash},
    {"TemplateEmpty", "tpl", "", "Invalid value for template: \"\" is empty"},
    {"FlexNaN", "speed", "nan", "Invalid value for flex: \"nan\" " + kNotFinite},
    {"FlexInf", "speed", "inf", "Invalid value for flex: \"inf\" " + kNotFinite},
    {"FlexMinusInf", "speed", "-inf", "Invalid value for flex: \"-inf\" " + kNotFinite},
    {"FlexLargest", "speed", "1.7976931348623157e308",
     "Invalid value for flex: \"1.7976931348623157e308\" is too large for the level's files"},
    {"FlexHuge", "speed", "1e300",
     "Invalid value for flex: \"1e300\" is too large for the level's files"},
    {"FlexLarge", "speed", "1e38", ""},
    {"FlexTiny", "speed", "1e-300", ""},
    {"IntHuge", "count", "1e300", "Invalid value for int: 1e300"},
    {"IntOutsideLatin1", "count", "1" + kEuro, "Invalid value for int: \"1?\" " + kLatin1},
    // An int is a whole number of 32 bits, which its reader gives back.
    {"IntLargest", "count", "2147483647", "", "2147483647"},
    {"IntSmallest", "count", "-2147483648", "", "-2147483648"},
    {"IntBeyondTheLargest", "count", "2147483648",
     "Invalid value for int: \"2147483648\" " + kBeyond32 + "-2147483648"},
    {"IntAllBits", "count", "4294967295",
     "Invalid value for int: \"4294967295\" " + kBeyond32 + "-1"},
    {"IntBeyondTheSmallest", "count", "-2147483649", "Invalid value for int: -2147483649"},
    // A vector is three numbers in (x/y/z).
    {"Vector", "dir", "(1.5/-2/3e2)", "", "(1.5/-2/3e2)"},
    {"VectorWords", "dir", "(a/b/c)", "Invalid value for vector: \"(a/b/c)\" " + kNoVector},
    {"VectorCommas", "dir", "(1,2,3)", "Invalid value for vector: \"(1,2,3)\" " + kNoVector},
    {"VectorBare", "dir", "1/2/3", "Invalid value for vector: \"1/2/3\" " + kNoVector},
    {"VectorTwo", "dir", "(1/2)", "Invalid value for vector: \"(1/2)\" " + kNoVector},
    {"VectorHuge", "dir", "(1/2/1e39)",
     "Invalid value for vector: \"(1/2/1e39)\" is too large for the level's files"},
    // Values are no names: the words the files give a meaning are values like any other.
    {"TemplateEnd", "tpl", "end", "", "end"},
    {"TemplateNone", "tpl", "none", "", "none"},
    {"MaterialSection", "mat", "SECTION:x", "", "SECTION:x"},
};

// Every word the level's files give a meaning, in each case, and a few random names, typed as a
// sound, a template and a material. The JKL lists a COG's sounds one to a line, where "end" ends
// the list and a word beginning "SECTION:" starts a section: a sound is none of these. Any other
// is a value like any other, kept through both files.
std::vector<TCogCase> Cases() {
  std::vector<TCogCase> cases(std::begin(kCases), std::end(kCases));
  const std::vector<std::string> texts = moxtest::WordAndRandomTexts(4, 71);
  const struct {
    const char* id;
    const char* value;
    const char* type;
  } rows[] = {
      {"Sound", "snd", "sound"}, {"Template", "tpl", "template"}, {"Material", "mat", "material"}};
  for (const auto& r : rows) {
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string& t = texts[i];
      const std::string up = moxtest::GameUpper(t);
      std::string error;
      if (std::string(r.value) == "snd" && up == "END")
        error = "is the word \"end\", which ends a list in the JKL";
      else if (std::string(r.value) == "snd" && up.starts_with("SECTION:"))
        error = "begins with \"SECTION:\", which starts a section of the JKL";
      if (!error.empty())
        error = std::string("Invalid value for ") + r.type + ": \"" + t + "\" " + error;
      cases.push_back({moxtest::TextCaseName(std::string(r.id) + "Word_", t, i), r.value,
                       QString::fromStdString(t), error, error.empty() ? t : ""});
    }
  }
  return cases;
}

class CogFormValuesTest : public ::testing::TestWithParam<TCogCase> {
protected:
  void SetUp() override {
    TestApp();
    ResetMessages();
    ResetLevelHooks();
    ResetLevel();
    saved_ = ResContainers;
    ResContainers = {};
    SetProjectDir(dir.Path() + "/");
    moxtest::WriteBytes(dir / "cog/all.cog", kScript);
    main = std::make_unique<TMoxMain>(mainView);
    form = std::make_unique<TCogForm>(*main);
    form->resize(600, 300);
    form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    main.reset();
    SetProjectDir("");
    ResContainers = saved_;
    IsMOTS = 0;
    ResetLevel();
    ResetLevelHooks();
    ResetMessages();
  }
  // Places the script through "Add Cog...", the picker answering its name.
  void Place(const std::string& script) {
    moxtest::TScriptedPickers pickers;
    pickers.answers[TResKind::COG] = script;
    QTest::mouseClick(form->BNAdd, Qt::LeftButton);
  }
  int Row(const std::string& value) const {
    for (int r = 0; r < form->SGVals->rowCount(); ++r)
      if (form->SGVals->Cell(0, r).starts_with(value + " (")) return r;
    return -1;
  }
  std::string Text(const std::string& value) const {
    const TCOG* cog = Level->Cogs.GetItem(0);
    const int i = cog->vals.IndexOfName(value);
    return i < 0 ? "(none)" : cog->vals.GetItem(i)->AsString();
  }

  moxtest::TempDir dir;
  std::array<std::string, kResContainerCount> saved_;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TCogForm> form;
};

TEST_P(CogFormValuesTest, IsRefusedWithItsFaultOrKeptThroughBothFiles) {
  const TCogCase& c = GetParam();
  Place("all.cog");
  ASSERT_EQ(Level->Cogs.Count(), 1);
  const int row = Row(c.value);
  ASSERT_GE(row, 0);
  const std::string old = form->SGVals->Cell(1, row);
  const std::string oldText = Text(c.value);
  RecordedMessages().boxes.clear();

  test::TypeIntoGrid(*form->SGVals, row, c.text);

  if (!c.error.empty()) {
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.error});
    EXPECT_EQ(form->SGVals->Cell(1, row), old);
    EXPECT_EQ(Text(c.value), oldText);
    return;
  }
  EXPECT_TRUE(RecordedMessages().boxes.empty()) << RecordedMessages().boxes.front();
  const std::string kept = Text(c.value);
  EXPECT_NE(kept, oldText);
  if (!c.reads.empty()) {
    EXPECT_EQ(kept, c.reads);
  }
  test::SaveAndReopenBoth(dir, [&](bool) {
    ASSERT_EQ(Level->Cogs.Count(), 1);
    EXPECT_TRUE(SameText(Text(c.value), kept)) << Text(c.value) << " is not " << kept;
  });
}

INSTANTIATE_TEST_SUITE_P(Values, CogFormValuesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCogCase>& info) {
                           return std::string(info.param.name);
                         });

class CogFormLinesTest : public CogFormValuesTest {};

// The values of a COG are written on its line in the JKL, which the game reads up to 1022
// characters: a value that would make it longer is refused with the window's Error.
TEST_F(CogFormLinesTest, AValueThatWouldMakeTheLineTooLongIsRefused) {
  std::string script = "symbols\n";
  for (int i = 0; i < 10; ++i)
    script += "material m" + std::to_string(i) + "=m.mat\n";
  moxtest::WriteBytes(dir / "cog/long.cog", script + "end\n");
  Place("long.cog");
  ASSERT_EQ(Level->Cogs.Count(), 1);
  std::string refused;
  int taken = 0;
  for (int i = 0; i < 10 && refused.empty(); ++i) {
    RecordedMessages().boxes.clear();
    const std::string before = Text("m" + std::to_string(i));
    test::TypeIntoGrid(*form->SGVals, Row("m" + std::to_string(i)),
                       QString(120, QChar(static_cast<char16_t>('a' + i))));
    if (RecordedMessages().boxes.empty()) {
      ++taken;
      continue;
    }
    refused = RecordedMessages().boxes.front();
    EXPECT_EQ(Text("m" + std::to_string(i)), before);
  }
  EXPECT_EQ(taken, 8);
  EXPECT_TRUE(refused.starts_with("Invalid value for material: \"" + std::string(40, 'i')))
      << refused;
  EXPECT_TRUE(refused.ends_with("would leave the COG's line in the JKL unreadable: it holds 1106 "
                                "characters, more than the 1022 the game reads"))
      << refused;
  test::SaveAndReopenBoth(dir, [&](bool) {
    ASSERT_EQ(Level->Cogs.Count(), 1);
    EXPECT_TRUE(SameText(Text("m7"), std::string(120, 'h')));
    EXPECT_TRUE(SameText(Text("m8"), "m.mat"));
  });
}

// A COG's line holds its script's name and a field per value: 128 fields in all (256 in MOTS).
// A script of more values is not placed, with an Error; one of as many as fit is placed and goes
// into both files and back.
TEST_F(CogFormLinesTest, AScriptOfMoreValuesThanTheLineHoldsIsNotPlaced) {
  for (const bool mots : {false, true}) {
    SCOPED_TRACE(mots ? "MOTS" : "JK");
    Level->MotsFormat = mots;
    const int most = MaxCogValues(mots);
    for (const int count : {most + 1, most}) {
      std::string script = "symbols\n";
      for (int i = 0; i < count; ++i)
        script += "int v" + std::to_string(i) + "=1\n";
      const std::string name = "n" + std::to_string(count) + ".cog";
      moxtest::WriteBytes(dir / ("cog/" + name), script + "end\n");
      RecordedMessages().boxes.clear();
      const int before = Level->Cogs.Count();
      Place(name);
      if (count > most) {
        EXPECT_EQ(Level->Cogs.Count(), before);
        EXPECT_EQ(RecordedMessages().boxes,
                  std::vector<std::string>{"Can't place the COG " + name + ": its script has " +
                                           std::to_string(count) + " values, more than the " +
                                           std::to_string(most) +
                                           " a COG's line in the JKL holds"});
        continue;
      }
      ASSERT_EQ(Level->Cogs.Count(), before + 1);
      test::SaveAndReopenBoth(dir, [&](bool) {
        ASSERT_EQ(Level->Cogs.Count(), before + 1);
        EXPECT_EQ(Level->Cogs.Last()->vals.Count(), most);
      });
    }
  }
}

// A script refreshed to more values than a COG's line holds, or to values whose line the game
// could not read, leaves its COG as it was, with a Warning.
TEST_F(CogFormLinesTest, ARefreshBeyondTheLineKeepsTheValues) {
  moxtest::WriteBytes(dir / "cog/grow.cog", "symbols\nint a=1\nend\n");
  Place("grow.cog");
  ASSERT_EQ(Level->Cogs.Count(), 1);
  test::TypeIntoGrid(*form->SGVals, Row("a"), "7");
  const struct {
    std::string script;
    std::string warning;
  } cases[] = {
      {[] {
         std::string s = "symbols\n";
         for (int i = 0; i < 127; ++i)
           s += "int v" + std::to_string(i) + "=1\n";
         return s + "end\n";
       }(),
       "its script has 127 values, more than the 126 a COG's line in the JKL holds"},
      {[] {
         std::string s = "symbols\n";
         for (int i = 0; i < 9; ++i)
           s += "material m" + std::to_string(i) + "=" + std::string(120, 'm') + "\n";
         return s + "end\n";
       }(),
       "its line in the JKL would be unreadable: it holds 1100 characters, more than the 1022 "
       "the game reads"},
  };
  for (const auto& c : cases) {
    moxtest::WriteBytes(dir / "cog/grow.cog", c.script);
    const size_t lines = RecordedMessages().lines.size();
    QTest::mouseClick(form->BNRefresh, Qt::LeftButton);
    ASSERT_EQ(RecordedMessages().lines.size(), lines + 1);
    EXPECT_EQ(RecordedMessages().lines.back(),
              "Warning: COG grow.cog is not refreshed; it keeps its values: " + c.warning);
    ASSERT_EQ(Level->Cogs.GetItem(0)->vals.Count(), 1);
    EXPECT_EQ(Text("a"), "7");
  }
}

class CogFormRefreshTest : public CogFormValuesTest {};

// A value the JKL gives in a text its type would give back otherwise (an int "12.7", which the
// game reads as 12, a flex "1.50") keeps that text through the window's Refresh, as through both
// files; so does a value taken back in the grid as it is shown.
TEST_F(CogFormRefreshTest, RefreshKeepsTheTextAValueWasReadAs) {
  Place("all.cog");
  ASSERT_EQ(Level->Cogs.Count(), 1);
  // The JKL as a hand may write it.
  TCOG* cog = Level->Cogs.GetItem(0);
  cog->vals.GetItem(cog->vals.IndexOfName("count"))->ValAsRead("12.7");
  cog->vals.GetItem(cog->vals.IndexOfName("speed"))->ValAsRead("1.50");
  const std::string jkl = dir / "read.jkl";
  Level->SaveToJKL(jkl);
  ASSERT_NE(moxtest::ReadBytes(jkl).find(" 1.50 12.7 "), std::string::npos);
  ASSERT_TRUE(Level->LoadFromJKL(jkl).Complete);
  form->Logic().RefreshList();
  ASSERT_EQ(Text("count"), "12.7");

  RecordedMessages().boxes.clear();
  QTest::mouseClick(form->BNRefresh, Qt::LeftButton);
  EXPECT_EQ(Text("count"), "12.7");
  EXPECT_EQ(Text("speed"), "1.50");
  EXPECT_EQ(form->SGVals->Cell(1, Row("count")), "12.7");
  test::TypeIntoGrid(*form->SGVals, Row("count"), "12.7");
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{});
  test::SaveAndReopenBoth(dir, [&](bool) {
    ASSERT_EQ(Level->Cogs.Count(), 1);
    EXPECT_EQ(Text("count"), "12.7");
    EXPECT_EQ(Text("speed"), "1.50");
  });
}

} // namespace
} // namespace mox
