// The error report window: a report shown fills its text and brings the hidden window up, a
// second one replaces it, Copy To Clipboard puts the whole text on the clipboard, and Save to
// Mox.log writes the text's lines.

#include "windows/errors/ErrForm.h"

#include "../../LevelGlobals.h"
#include "../../level/FileFixtures.h"
#include "../QtApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mox {
namespace {

TEST(ErrForm, ShowsCopiesAndSavesTheReport) {
  TestApp();
  test::ResetLevelGlobals();
  TErrForm form;
  EXPECT_EQ(form.windowTitle(), "Unexpected Error");
  EXPECT_TRUE(form.BNCopy->isDefault());
  EXPECT_FALSE(form.isVisible());

  form.ShowError("mox::EListError", "Thing Index is out of bounds: 3", "00000000004011AA");
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.isVisible());
  std::vector<std::string> lines = form.Lines();
  ASSERT_GT(lines.size(), 10u);
  ASSERT_LE(lines.size(), 10u + kStackRows);
  EXPECT_EQ(lines[0], "mox::EListError: Thing Index is out of bounds: 3 at 00000000004011AA");
  EXPECT_EQ(lines[2], "Mox 0.85 beta");
  EXPECT_EQ(lines[9], "Stack: ");
  EXPECT_EQ(lines[10].size(), 8u * 9u);

  form.ShowError("std::bad_alloc", "std::bad_alloc", "");
  lines = form.Lines();
  EXPECT_EQ(lines[0], "std::bad_alloc: std::bad_alloc at 0000000000000000");

  QApplication::clipboard()->clear();
  form.BNCopy->click();
  EXPECT_EQ(QApplication::clipboard()->text(), form.MMError->toPlainText());
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("std::bad_alloc: "));
  QApplication::clipboard()->clear();

  moxtest::TempDir dir;
  form.Logic().Folders = [&] { return std::vector<std::string>{dir.Path() + "/"}; };
  form.BNSave->click();
  const std::string saved = moxtest::ReadBytes(dir / "Mox.log");
  EXPECT_EQ(
      saved.rfind("std::bad_alloc: std::bad_alloc at 0000000000000000\r\n\r\nMox 0.85 beta\r\n", 0),
      0u);
  EXPECT_NE(saved.find("\r\nStack: \r\n"), std::string::npos);

  form.BNClose->click();
  EXPECT_FALSE(form.isVisible());
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
