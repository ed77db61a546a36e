// Validated inputs: what each kind keeps while typed and how it reads, on a fake control and on
// the Qt line edit and combo box under real keystrokes.

#include "windows/common/ValInput.h"
#include "windows/common/FiniteFloat.h"
#include "windows/common/ValInputControls.h"

#include "QtApp.h"
#include "level/base/TextUtils.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <functional>

namespace mox {
namespace {

TEST(ValInput, LaxReadersAndValidators) {
  struct Case {
    const char* text;
    bool isInt;
    int32_t asInt;
    bool isFloat;
    double asFloat;
  };
  const Case cases[] = {
      {"", true, 0, true, 0.0},
      {"-", true, 0, true, 0.0},
      {"12", true, 12, true, 12.0},
      {"12 px", true, 12, false, 0.0},
      {"12x", false, 0, false, 0.0},
      {"3.", false, 0, true, 3.0},
      {".", false, 0, true, 0.0},
      {"-.", false, 0, true, 0.0},
      {"-.5", false, 0, true, -0.5},
      {"1.2.", false, 0, true, 1.2},
      {"1.2.3", false, 0, false, 0.0},
      {"  7", true, 7, true, 7.0},
      {"$1F", true, 31, false, 0.0},
      {"-2147483648", true, INT32_MIN, true, -2147483648.0},
      {"2147483648", false, 0, true, 2147483648.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIntText(c.text), c.isInt) << c.text;
    EXPECT_EQ(IsFloatText(c.text), c.isFloat) << c.text;
    int32_t i = 0;
    if (c.isInt) {
      std::string word;
      GetWordFrom(c.text, 1, word);
      EXPECT_TRUE(StrToIntLax(word, i));
      EXPECT_EQ(i, c.asInt) << c.text;
    }
    double d = 0;
    if (c.isFloat) {
      EXPECT_TRUE(StrToDoubleLax(c.text, d));
      EXPECT_DOUBLE_EQ(d, c.asFloat) << c.text;
    }
  }
}

// A control whose text the test types into; a change runs the hooked handler as the platform's
// change event would.
class TFakeText : public ITextControl {
public:
  std::string text;
  std::function<void()> onChange;
  int writes = 0;
  std::string GetText() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    ++writes;
  }
  void Hook(std::function<void()> f) override { onChange = std::move(f); }
  void Type(const std::string& t) {
    text = t;
    if (onChange) onChange();
  }
};

TEST(ValInput, KeepsTheTextValidWhileTyped) {
  auto owned = std::make_unique<TFakeText>();
  TFakeText& ctl = *owned;
  ctl.text = "start";
  TValInput in(std::move(owned));
  EXPECT_EQ(in.s, "start");
  ASSERT_TRUE(ctl.onChange);

  in.SetAsInt(12);
  EXPECT_EQ(ctl.text, "12");
  ctl.Type("12a");
  EXPECT_EQ(ctl.text, "12");
  ctl.Type("");
  ctl.Type("-");
  EXPECT_EQ(ctl.text, "-");
  EXPECT_EQ(in.AsInt(), 0);
  ctl.Type("40 units");
  EXPECT_EQ(in.AsInt(), 40);
  EXPECT_EQ(in.AsFloat(), 0.0);

  in.SetAsFloat(-0.25);
  EXPECT_EQ(ctl.text, "-.25");
  ctl.Type("3.");
  EXPECT_EQ(in.s, "3.");
  EXPECT_EQ(in.AsFloat(), 3.0);
  ctl.Type("3.x");
  EXPECT_EQ(ctl.text, "3.");
  ctl.Type(".");
  EXPECT_EQ(in.AsFloat(), 0.0);

  in.SetAsString("any");
  ctl.Type("12a!");
  EXPECT_EQ(in.GetS(), "12a!");
  // Writing back never re-enters the handler: each refused keystroke is one write.
  in.SetAsInt(1);
  const int writes = ctl.writes;
  ctl.Type("1q");
  EXPECT_EQ(ctl.writes, writes + 1);
}

TEST(ValInputControls, LineEditAndComboBoxUnderKeystrokes) {
  TestApp();
  QLineEdit edit;
  std::unique_ptr<TValInput> in = CreateForEdit(edit);
  in->SetAsInt(5);
  EXPECT_EQ(edit.text(), "5");
  edit.clear();
  QTest::keyClicks(&edit, "-1a2");
  EXPECT_EQ(edit.text(), "-12");
  EXPECT_EQ(in->AsInt(), -12);
  // A refused keystroke in the middle leaves the cursor where it was.
  edit.setCursorPosition(1);
  QTest::keyClicks(&edit, "z");
  EXPECT_EQ(edit.text(), "-12");
  EXPECT_EQ(edit.cursorPosition(), 1);

  QComboBox combo;
  combo.setEditable(true);
  combo.addItems({"22 (Speed)", "21 (Jump)"});
  std::unique_ptr<TValInput> cin = CreateForComboBox(combo);
  cin->SetAsInt(0);
  combo.setCurrentIndex(1);
  EXPECT_EQ(cin->AsInt(), 21);
  combo.clearEditText();
  QTest::keyClicks(&combo, "4.5");
  EXPECT_EQ(combo.currentText(), "45");

  in->SetAsFloat(1);
  in.reset();
  // The control no longer validates once the input is gone.
  edit.end(false);
  QTest::keyClicks(&edit, "q");
  EXPECT_EQ(edit.text(), "1q");
}

// Under a locale whose decimal separator is a comma, a comma typed into a decimal input is its
// point, never dropped ("1,5" is 1.5, not 15), whatever validator the input has; an integer input
// refuses it as it refuses a letter.
TEST(ValInputControls, ADecimalInputTakesATypedCommaAsItsPoint) {
  TestApp();
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QLineEdit edit;
  std::unique_ptr<TValInput> in = CreateForEdit(edit);
  const std::function<void()> kinds[] = {[&] { in->SetAsFloat(4); },
                                         [&] { SetAsFiniteFloat(*in, 4); }};
  for (const auto& kind : kinds) {
    kind();
    edit.clear();
    QTest::keyClicks(&edit, "1,5");
    EXPECT_EQ(edit.text(), "1.5");
    EXPECT_EQ(edit.cursorPosition(), 3);
    EXPECT_DOUBLE_EQ(in->AsFloat(), 1.5);
    edit.clear();
    QTest::keyClicks(&edit, "-,25");
    EXPECT_DOUBLE_EQ(in->AsFloat(), -0.25);
    // A comma after the point is a second point, as one typed as a point is: kept at the end
    // while typed, and the digit after it refused.
    QTest::keyClicks(&edit, ",5");
    EXPECT_EQ(edit.text(), "-.25.");
  }
  in->SetAsInt(0);
  edit.clear();
  QTest::keyClicks(&edit, "1,5");
  EXPECT_EQ(edit.text(), "15");
  QLocale::setDefault(before);
}

} // namespace
} // namespace mox
