// Hostile texts typed into the real template creator (offscreen) with real keys: a template
// that things could not name in the level's files, a parameter they could not keep, a box the
// template file cannot write back or a line the game could not read in the JKL is refused with
// the creator's message naming the fault and the window stays open; any other template is
// written to the template file, read back from it, and a thing placed from it goes through the
// JKL and the project file and a reopen of each.

#include "windows/templates/TPLCreator.h"

#include "../../LevelGlobals.h"
#include "../../level/CubeSector.h"
#include "../../level/FormatWordTexts.h"
#include "../../level/RetailTemplates.h"
#include "../pickers/PickerFixtures.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace mox {
namespace {

using test::kE;
using test::kEuro;

struct TTplCase {
  const char* name;
  QString tpl;    // "Template"
  QString params; // the parameter lines
  QString box;    // "Bounding Box"
  QString desc;   // "Description"
  // The message of a refusal; none: the template is saved.
  std::string refusal;
};

std::ostream& operator<<(std::ostream& os, const TTplCase& c) {
  return os << c.name;
}

const std::string kLatin1 =
    "holds a character outside Latin-1, which the level's files cannot hold";
const std::string kHash = "holds a '#', which starts a comment in the level's files";
const std::string kEnd = "is the word \"end\", which ends a list in the JKL";
const std::string kSection = "begins with \"SECTION:\", which starts a section of the JKL";
const std::string kNone = "is the word \"none\", which the JKL's lists take as no name";

// Eight parameters of 120 characters each: a line longer than the JKL's.
QString LongParameters() {
  QString lines;
  for (int i = 0; i < 8; ++i)
    lines += QString("p%1=").arg(i) + QString(120, 'v') + "\n";
  return lines;
}

const TTplCase kCases[] = {
    {"NameEmpty", "", "", "", "", "The template name \"\" is empty"},
    {"NameHash", "cr#ate", "", "", "", "The template name \"cr#ate\" " + kHash},
    {"NameDash", "-", "", "", "", ""},
    {"NameBlank", "cr ate", "", "", "", "The template name \"cr ate\" holds a blank"},
    {"NameLatin1", "caf" + kE, "", "", "", ""},
    {"NameOutsideLatin1", kEuro + "thing", "", "", "", "The template name " + kLatin1},
    {"NameLongest", QString(98, 't'), "", "", "", ""},
    {"NameTooLong", QString(99, 't'), "", "", "",
     "The template name \"" + std::string(40, 't') + "...\" is longer than 98 characters"},
    // The words the JKL's readers give a meaning where a template's name stands: its list ends
    // at "end", a section starts at "SECTION:", and "none" is no template.
    {"NameEnd", "end", "", "", "", "The template name \"end\" " + kEnd},
    {"NameEndUpper", "END", "", "", "", "The template name \"END\" " + kEnd},
    {"NameEndCapital", "End", "", "", "", "The template name \"End\" " + kEnd},
    {"NameSection", "SECTION:x", "", "", "", "The template name \"SECTION:x\" " + kSection},
    {"NameSectionLower", "section:X", "", "", "", "The template name \"section:X\" " + kSection},
    {"NameSectionAlone", "Section:", "", "", "", "The template name \"Section:\" " + kSection},
    {"NameNone", "none", "", "", "", "The template name \"none\" " + kNone},
    {"NameNoneUpper", "NONE", "", "", "", "The template name \"NONE\" " + kNone},
    {"NameSec", "SEC:", "", "", "", ""},
    {"NameEnding", "endx", "", "", "", ""},
    // Values are no names: a word of the files is a value like any other; a frame is up to six
    // numbers.
    {"ParameterEnd", "crate2", "puppet=end", "", "", ""},
    {"FrameWords", "crate2", "frame=(a/b/c:0/0/0)", "", "",
     "The parameter \"frame=(a/b/c:0/0/0)\" has a value that is not a frame of up to six "
     "numbers, (x/y/z:pitch/yaw/roll)"},
    {"ParameterHash", "crate2", "size=#1", "", "",
     "The parameter \"size=#1\" has a value that " + kHash},
    {"ParameterNameHash", "crate2", "si#ze=1", "", "",
     "The parameter \"si#ze=1\" has a name that " + kHash},
    {"ParameterDash", "crate2", "size=-", "", "", ""},
    {"ParameterOutsideLatin1", "crate2", "size=" + kEuro, "", "", "The parameter text " + kLatin1},
    {"ParameterLongest", "crate2", "model3d=" + QString(127, 'm'), "", "", ""},
    {"ParameterTooLong", "crate2", "model3d=" + QString(128, 'm'), "", "",
     "The parameter \"model3d=" + std::string(32, 'm') +
         "...\" has a value that is longer than 127 characters"},
    {"FrameNaN", "crate2", "frame=(nan/0/0:0/0/0)", "", "",
     "The parameter \"frame=(nan/0/0:0/0/0)\" has a value that is not a finite number"},
    {"LineTooLong", "crate2", LongParameters(), "", "",
     "The template's line in the JKL would be unreadable: it holds 1028 characters, more than "
     "the 1022 the game reads"},
    {"BoxNaN", "crate2", "", "nan 0 0 1 1 1", "",
     "The bounding box \"nan 0 0 1 1 1\" holds a number the template file cannot hold: it is not "
     "a finite number"},
    {"BoxLargest", "crate2", "", "-1.7976931348623157e308 0 0 1 1 1", "",
     "The bounding box \"-1.7976931348623157e308 0 0 1 1 1\" holds a number the template file "
     "cannot hold: it is too large for the level's files"},
    // The box is kept as singles.
    {"BoxHuge", "crate2", "", "-1e300 0 0 1 1 1", "",
     "The bounding box \"-1e300 0 0 1 1 1\" holds a number the template file cannot hold: it is "
     "too large for the level's files"},
    {"BoxLarge", "crate2", "", "-1e30 0 0 1 1 1e30", "", ""},
    // A text that is no box gives the box of zeros.
    {"BoxOfFiveNumbers", "crate2", "", "1 2 3 4 5", "", ""},
    {"DescLatin1", "crate2", "", "", "Caf" + kE + " #1", ""},
    {"DescOutsideLatin1", "crate2", "", "", kEuro, "The description " + kLatin1},
};

// Every word the level's files give a meaning, in each case, and a few random names, typed as a
// template's name: the JKL's list of templates ends at "end", a section starts at a word
// beginning "SECTION:", and "none" is no template; any other is a name like any other.
std::vector<TTplCase> Cases() {
  std::vector<TTplCase> cases(std::begin(kCases), std::end(kCases));
  const std::vector<std::string> texts = moxtest::WordAndRandomTexts(4, 72);
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    const std::string up = moxtest::GameUpper(t);
    const std::string fault = up == "END"                  ? kEnd
                              : up.starts_with("SECTION:") ? kSection
                              : up == "NONE"               ? kNone
                                                           : "";
    cases.push_back({moxtest::TextCaseName("NameWord_", t, i), QString::fromStdString(t), "", "",
                     "", fault.empty() ? fault : "The template name \"" + t + "\" " + fault});
  }
  return cases;
}

class TPLCreatorValuesTest : public ::testing::TestWithParam<TTplCase> {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    ResetTemplateLib();
    saved_ = ResContainers;
    ResContainers = {};
    IsMOTS = 0;
    SetProjectDir(dir.Path() + "/");
    // The shipped library, as the editor runs.
    ASSERT_TRUE(TemplateLib->LoadFromFile(testing::ShippedData("master.tpl").string()));
    shipped_ = TemplateLib->Count();
  }
  void TearDown() override {
    SetProjectDir("");
    IsMOTS = 0;
    ResContainers = saved_;
    ResetTemplateLib();
    test::ReleaseLevelGlobals();
  }
  static void Type(QWidget* w, const QString& text) {
    w->setFocus();
    test::TypeText(w, text);
  }

  moxtest::TempDir dir;
  std::array<std::string, kResContainerCount> saved_;
  int shipped_ = 0;
};

TEST_P(TPLCreatorValuesTest, IsRefusedWithItsFaultOrKeptThroughEveryFile) {
  const TTplCase& c = GetParam();
  TTPLCreator form;
  bool stayed = false;
  moxtest::WhenShown(form, [&] {
    Type(form.EBTPL, c.tpl);
    Type(form.MMFields, c.params);
    Type(form.EBBBox, c.box);
    Type(form.EBDesc, c.desc);
    QTest::mouseClick(form.BNSave, Qt::LeftButton);
    stayed = form.isVisible();
    if (!stayed) return;
    RecordedMessages().boxAnswer = IDYES;
    QTest::mouseClick(form.BNCancel, Qt::LeftButton);
  });
  const int result = form.exec();
  const std::vector<std::string> boxes = RecordedMessages().boxes;
  if (!c.refusal.empty()) {
    EXPECT_TRUE(stayed) << "a refused template closed the window";
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), c.refusal);
    EXPECT_EQ(TemplateLib->Count(), shipped_);
    EXPECT_FALSE(std::filesystem::exists(dir / "master.tpl"));
    return;
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  ASSERT_EQ(result, QDialog::Accepted);
  const std::string name = FromQString(c.tpl);
  // The template file gives the template back.
  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir / "master.tpl"));
  const int i = back.IndexOfName(name);
  ASSERT_GE(i, 0);
  const TTemplate& t = *back.GetItem(i);
  EXPECT_EQ(t.Desc, FromQString(c.desc));
  EXPECT_EQ(t.GetAsString(), TemplateLib->GetItem(TemplateLib->IndexOfName(name))->GetAsString());
  EXPECT_EQ(t.BBox, TemplateLib->GetItem(TemplateLib->IndexOfName(name))->BBox);
  // A thing placed from it goes into both level files and back.
  test::AddCubeSector(*Level);
  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->Template = name;
  thing->Sec = Level->sectors.GetItem(0);
  test::SaveAndReopenBoth(dir, [&](bool) {
    ASSERT_EQ(Level->Things.Count(), 1);
    EXPECT_TRUE(SameText(Level->Things.GetItem(0)->Template, name));
  });
}

INSTANTIATE_TEST_SUITE_P(Values, TPLCreatorValuesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TTplCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace mox
