/*
 * Tests for the DF import options and their dialog: parsing the scaling factor, refusing a bad one
 * with a message, and a modal run of the dialog driven by clicks and keys, which keeps the
 * accepted choice for the next run and forgets a cancelled one.
 */
#include "windows/dfimport/DFImport.h"

#include "../QtApp.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mox {
namespace {

// Surrounding blanks, a trailing dot and an exponent are accepted; zero, negatives, blanks,
// partial numbers and an overflowing "1e999" are refused.
TEST(DFImportOptions, ScaleMustBeAPositiveNumber) {
  const std::vector<std::pair<std::string, double>> good = {
      {"40", 40.0}, {" 2.5 ", 2.5}, {"3.", 3.0}, {"1e2", 100.0}};
  for (const auto& [text, value] : good) {
    double scale = 0.0;
    EXPECT_TRUE(TDFImportOptions::ParseScale(text, scale)) << text;
    EXPECT_DOUBLE_EQ(scale, value) << text;
  }
  for (const char* text : {"0", "-3", "", " ", "-", "abc", "4x", "1e999"}) {
    // The sentinel 7.0 shows that a refused text leaves the output untouched.
    double scale = 7.0;
    EXPECT_FALSE(TDFImportOptions::ParseScale(text, scale)) << text;
    EXPECT_EQ(scale, 7.0) << text;
  }
}

TEST(DFImportOptions, ProceedRefusesABadScaleAndKeepsTheOptions) {
  ResetMessages();
  TDFImportOptions options;
  EXPECT_EQ(options.TextureMode, TDFImportOptions::kSetToDefault);
  EXPECT_EQ(options.Scale, 40.0);
  // A refused scale stores neither field, so TextureMode stays at the default, which equals 0.
  EXPECT_FALSE(options.Proceed(1, "0"));
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"The scaling factor must be a positive number"});
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"DF Import"});
  EXPECT_EQ(options.TextureMode, 0);
  EXPECT_EQ(options.Scale, 40.0);
  // Mode 1 is stored as kKeepNames, together with the scale.
  EXPECT_TRUE(options.Proceed(1, "12.5"));
  EXPECT_EQ(options.TextureMode, TDFImportOptions::kKeepNames);
  EXPECT_EQ(options.Scale, 12.5);
  ResetMessages();
}

// Runs act on the dialog once its modal loop runs.
void WhenShown(QWidget* dialog, std::function<void()> act) {
  // The zero-delay timer can fire before exec has shown the dialog, so the call re-posts itself
  // until the dialog is the active modal widget; otherwise the clicks would reach a hidden dialog.
  QTimer::singleShot(0, [dialog, act = std::move(act)] {
    if (QApplication::activeModalWidget() != dialog) {
      WhenShown(dialog, act);
      return;
    }
    act();
  });
}

TEST(DFImportDialog, ProceedsWithTheChoiceAndShowsItAgain) {
  TestApp();
  ResetMessages();
  TDFImport dialog;
  EXPECT_EQ(dialog.windowTitle(), "DF Import");
  EXPECT_EQ(dialog.RGTX->title(), "Textures");
  EXPECT_EQ(dialog.RBDefault->text(), "Set to DFLT.MAT");
  EXPECT_EQ(dialog.RBKeep->text(), "Keep Texture names");
  EXPECT_EQ(dialog.BNProceed->text(), "&Proceed");
  EXPECT_EQ(dialog.BNCancel->text(), "&Cancel");
  EXPECT_TRUE(dialog.RBDefault->isChecked());
  EXPECT_EQ(dialog.EBScale->text(), "40");

  bool stayedOpen = false;
  WhenShown(&dialog, [&] {
    dialog.RBKeep->click();
    dialog.EBScale->setText("0");
    dialog.BNProceed->click();
    stayedOpen = dialog.isVisible();
    // A letter is refused while typing: the field keeps the last number.
    dialog.EBScale->clear();
    QTest::keyClicks(dialog.EBScale, "12.5x");
    dialog.BNProceed->click();
  });
  int mode = -1;
  double scale = 0.0;
  // Only the second Proceed closes the dialog; the first leaves it open after its message.
  ASSERT_TRUE(dialog.Execute(mode, scale));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(scale, 12.5);
  EXPECT_EQ(RecordedMessages().boxes,
            std::vector<std::string>{"The scaling factor must be a positive number"});

  // The next import starts from that choice; a text changed and cancelled is forgotten.
  bool shownAgain = false;
  WhenShown(&dialog, [&] {
    shownAgain = dialog.RBKeep->isChecked() && dialog.EBScale->text() == "12.5";
    dialog.RBDefault->click();
    dialog.EBScale->setText("3");
    dialog.BNCancel->click();
  });
  mode = -1;
  // Cancel makes Execute return false and leaves mode as it was.
  EXPECT_FALSE(dialog.Execute(mode, scale));
  EXPECT_TRUE(shownAgain);
  EXPECT_EQ(mode, -1);
  // The options still hold the last accepted choice, not the cancelled edits.
  EXPECT_EQ(dialog.Options().TextureMode, 1);
  EXPECT_EQ(dialog.Options().Scale, 12.5);
  ResetMessages();
}

} // namespace
} // namespace mox
