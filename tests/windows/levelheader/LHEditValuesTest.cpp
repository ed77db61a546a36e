// Hostile values typed into the real Level Header dialog (offscreen) with real keys: a number
// field keeps a number while it is typed (what is not one is refused key by key), and on OK a
// number or a master colormap the level's files cannot hold is refused with the dialog's Error
// naming its fault, the old value kept; anything else is kept through the JKL and the project
// file and a reopen of each.

#include "windows/levelheader/LHEdit.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/CubeSector.h"
#include "../../level/FormatWordTexts.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace mox {
namespace {

using test::kE;
using test::kEuro;

struct THeaderCase {
  const char* name;
  const char* field; // the control's name
  // Typed into the emptied field, each '<' a press of Left (an exponent is typed last, in front
  // of its digits, as "1e" alone is no number).
  QString keys;
  QString shown; // the field's text after typing
  // The Error on OK; none: the value is kept.
  std::string error;
  std::function<std::string(TJKLevel&)> read;
  bool jkl = true; // the JKL holds the value
};

std::ostream& operator<<(std::ostream& os, const THeaderCase& c) {
  return os << c.name;
}

const auto kGravity = [](TJKLevel& l) { return FloatToStr6(l.Gravity); };
const auto kLod = [](TJKLevel& l) { return FloatToStr6(l.LODDistances[3]); };
const auto kCmp = [](TJKLevel& l) { return l.MasterCMP; };
const std::string kTooLarge = "is too large for the level's files";

const THeaderCase kCases[] = {
    // What is no number is refused key by key; an empty field reads as 0.
    {"GravityNaN", "EBGravity", "nan", "", "", kGravity},
    {"GravityInf", "EBGravity", "inf", "", "", kGravity},
    {"GravityMinusInf", "EBGravity", "-inf", "-", "", kGravity},
    // Beyond the largest double: the exponent is refused.
    {"GravityBeyondTheLargest", "EBGravity", "1.8309<<<e", "1.8309", "", kGravity},
    {"GravityLargest", "EBGravity", "1.7976931348623157308<<<e", "1.7976931348623157e308",
     "Not a valid Gravity: \"1.7976931348623157e308\" " + kTooLarge, kGravity},
    {"GravityNegativeLargest", "EBGravity", "-1.7976931348623157308<<<e", "-1.7976931348623157e308",
     "Not a valid Gravity: \"-1.7976931348623157e308\" " + kTooLarge, kGravity},
    {"GravityHuge", "EBGravity", "1300<<<e", "1e300", "Not a valid Gravity: \"1e300\" " + kTooLarge,
     kGravity},
    {"GravityLarge", "EBGravity", "138<<e", "1e38", "", kGravity},
    // A comma is the decimal point, as a decimal-comma keyboard types it.
    {"GravityComma", "EBGravity", "1,5", "1.5", "", kGravity},
    {"LodLargest", "EBLOD4", "1.7976931348623157308<<<e", "1.7976931348623157e308",
     "Not a valid 4th LOD distance: \"1.7976931348623157e308\" " + kTooLarge, kLod},
    {"LodHuge", "EBLOD4", "-1300<<<e", "-1e300",
     "Not a valid 4th LOD distance: \"-1e300\" " + kTooLarge, kLod},
    {"LodTiny", "EBLOD4", "1300<<<e-", "1e-300", "", kLod},
    // The master colormap: may be empty, else a word of at most 98 characters.
    {"CmpEmpty", "EBCMP", "", "", "", kCmp, false},
    {"CmpHash", "EBCMP", "gray#.cmp", "gray#.cmp",
     "Not a valid master colormap: \"gray#.cmp\" holds a '#', which starts a comment in the "
     "level's files",
     kCmp, false},
    {"CmpDash", "EBCMP", "-", "-",
     "Not a valid master colormap: \"-\" is \"-\", which the project file reads as no name", kCmp,
     false},
    {"CmpBlank", "EBCMP", "a b.cmp", "a b.cmp",
     "Not a valid master colormap: \"a b.cmp\" holds a blank", kCmp, false},
    {"CmpLatin1", "EBCMP", "gr" + kE + ".cmp", "gr" + kE + ".cmp", "", kCmp, false},
    {"CmpOutsideLatin1", "EBCMP", kEuro + ".cmp", kEuro + ".cmp",
     "Not a valid master colormap: \"?.cmp\" holds a character outside Latin-1, which the "
     "level's files cannot hold",
     kCmp, false},
    {"CmpLongest", "EBCMP", QString(98, 'c'), QString(98, 'c'), "", kCmp, false},
    // The words the JKL's lists give a meaning stand nowhere a colormap does: they are kept.
    {"CmpEnd", "EBCMP", "end", "end", "", kCmp, false},
    {"CmpSection", "EBCMP", "SECTION:x", "SECTION:x", "", kCmp, false},
    {"CmpNone", "EBCMP", "None", "None", "", kCmp, false},
    {"CmpTooLong", "EBCMP", QString(99, 'c'), QString(99, 'c'),
     "Not a valid master colormap: \"" + std::string(40, 'c') +
         "...\" is longer than 98 characters",
     kCmp, false},
};

// Every word the level's files give a meaning, in each case, and a few random names (without a
// '<', which the cases type as Left), typed as the master colormap: only "-", which the project
// file reads as no name, stands where a colormap does.
std::vector<THeaderCase> Cases() {
  std::vector<THeaderCase> cases(std::begin(kCases), std::end(kCases));
  const std::vector<std::string> texts = moxtest::WordAndRandomTexts(
      6, 73, [](const std::string& t) { return t.find('<') == std::string::npos; });
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    const QString typed = QString::fromStdString(t);
    cases.push_back({moxtest::TextCaseName("CmpWord_", t, i), "EBCMP", typed, typed,
                     t == "-" ? "Not a valid master colormap: \"-\" is \"-\", which the project "
                                "file reads as no name"
                              : "",
                     kCmp, false});
  }
  return cases;
}

class LHEditValuesTest : public ::testing::TestWithParam<THeaderCase> {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    Level->Clear();
    Level->SetDefaultHeader();
    Level->MasterCMP = "dflt.cmp";
    test::AddCubeSector(*Level);
    main = std::make_unique<TMoxMain>(mainView);
    dialog = std::make_unique<TLHEdit>(*main);
  }
  void TearDown() override {
    dialog.reset();
    main.reset();
    test::ReleaseLevelGlobals();
  }
  // Runs the dialog: once it is shown, act on it and press OK.
  bool Run(const std::function<void()>& act) {
    QTimer::singleShot(0, dialog.get(), [this, act] {
      act();
      QTest::mouseClick(dialog->BNOK, Qt::LeftButton);
    });
    return dialog->EditLevelHeader();
  }
  QLineEdit* Field(const char* name) const { return dialog->findChild<QLineEdit*>(name); }

  moxtest::TempDir dir;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TLHEdit> dialog;
};

TEST_P(LHEditValuesTest, IsRefusedWithItsFaultOrKeptThroughBothFiles) {
  const THeaderCase& c = GetParam();
  const std::string before = c.read(*Level);
  QString shown;
  Run([&] {
    QLineEdit* edit = Field(c.field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar k : c.keys)
      if (k == '<')
        QTest::keyClick(edit, Qt::Key_Left);
      else
        test::TypeText(edit, QString(k));
    shown = edit->text();
  });
  EXPECT_EQ(shown, c.shown);
  if (!c.error.empty()) {
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.error});
    EXPECT_EQ(c.read(*Level), before);
    return;
  }
  EXPECT_TRUE(RecordedMessages().boxes.empty()) << RecordedMessages().boxes.front();
  const std::string kept = c.read(*Level);
  EXPECT_NE(kept, before);
  test::SaveAndReopenBoth(dir, [&](bool fromJkl) {
    if (fromJkl && !c.jkl) return;
    EXPECT_TRUE(SameText(c.read(*Level), kept)) << c.read(*Level) << " is not " << kept;
  });
}

INSTANTIATE_TEST_SUITE_P(Values, LHEditValuesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<THeaderCase>& info) {
                           return std::string(info.param.name);
                         });

// NaN pasted into a number field is refused as pasted letters are: the field keeps its number.
TEST_F(LHEditValuesTest, NaNPastedIntoANumberIsRefused) {
  QString shown;
  Run([&] {
    QLineEdit* edit = Field("EBGravity");
    edit->setFocus();
    edit->selectAll();
    QApplication::clipboard()->setText("NAN");
    edit->paste();
    shown = edit->text();
  });
  EXPECT_EQ(shown, "4");
  EXPECT_EQ(Level->Gravity, 4.0);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

// Under a locale with a decimal comma (set here for Qt, so that no installed locale is needed), the
// Gravity typed "1,5" is 1.5, and both files keep it with '.'.
TEST_F(LHEditValuesTest, ACommaTypedUnderADecimalCommaLocaleIsThePoint) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QString shown;
  Run([&] {
    QLineEdit* edit = Field("EBGravity");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1,5");
    shown = edit->text();
  });
  QLocale::setDefault(before);
  EXPECT_EQ(shown, "1.5");
  EXPECT_EQ(Level->Gravity, 1.5);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  Level->SaveToJKL(dir / "lev.jkl");
  Level->SaveToMox(dir / "lev.mox");
  EXPECT_NE(moxtest::ReadBytes(dir / "lev.jkl").find("World Gravity 1.5\r\n"), std::string::npos);
  const std::string mox = moxtest::ReadBytes(dir / "lev.mox");
  const size_t hdr = mox.find("HDR ");
  ASSERT_NE(hdr, std::string::npos);
  EXPECT_EQ(GetWord(mox.substr(hdr, mox.find('\r', hdr) - hdr), 3), "1.5");
}

} // namespace
} // namespace mox
