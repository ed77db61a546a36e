/*
 * Checks how message-box flags become a list of buttons and a default button index, and that the
 * Qt box installed with SetMessageBox returns the button pressed. PressLater queues a click for
 * the modal box before MsgBox or PanMessage opens it.
 */
#include "QtApp.h"

#include "level/base/Messages.h"
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace mox {
namespace {

TEST(MessageBoxesTest, ButtonsFromFlags) {
  EXPECT_EQ(MsgBoxButtons(MB_OK), std::vector<int>{IDOK});
  EXPECT_EQ(MsgBoxButtons(MB_OKCANCEL | MB_ICONQUESTION), (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(MsgBoxButtons(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_EQ(MsgBoxButtons(MB_YESNO), (std::vector<int>{IDYES, IDNO}));
  EXPECT_EQ(MsgBoxButtons(MB_ABORTRETRYIGNORE), (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
  EXPECT_EQ(MsgBoxButtons(MB_RETRYCANCEL), (std::vector<int>{IDRETRY, IDCANCEL}));
  EXPECT_EQ(MsgBoxDefaultIndex(MB_YESNO | MB_DEFBUTTON2), 1);
  // A default button past the last one falls back to index 0.
  EXPECT_EQ(MsgBoxDefaultIndex(MB_YESNO | MB_DEFBUTTON3), 0); // no third button
}

// Presses the button with the given text in the modal box once it is up.
void PressLater(const QString& text, QString* seenTitle, QString* seenText) {
  // A zero-delay timer fires once the event loop runs, which happens inside the modal box, so the
  // box is up by then.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *seenTitle = box->windowTitle();
    *seenText = box->text();
    // Only "No" maps to QMessageBox::No; any other text presses Ok.
    for (QAbstractButton* b : box->buttons())
      if (box->standardButton(b) == (text == "No" ? QMessageBox::No : QMessageBox::Ok)) b->click();
  });
}

TEST(MessageBoxesTest, QtBoxReturnsThePressedButton) {
  TestApp();
  ResetMessages();
  TQtMessageBox qtBox;
  SetMessageBox(&qtBox);
  QString title, text;
  PressLater("No", &title, &text);
  EXPECT_EQ(MsgBox("Save changes?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(title, "Confirm");
  EXPECT_EQ(text, "Save changes?");

  PressLater("OK", &title, &text);
  // An error is shown in a box titled "Error" and also recorded as a line with an "Error: "
  // prefix.
  PanMessage(mkError, "It broke");
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "It broke");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0], "Error: It broke");
  // Clears the record so the tests after this one start with none.
  ResetMessages();
}

} // namespace
} // namespace mox
