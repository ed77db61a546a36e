#pragma once
// Test support of the windows' setters: what a window kept, taken through both files of the
// level as the editor's Save JKL and Save write them, and read back from each; and a value typed
// into a real property grid as a user types it.

#include "../level/FileFixtures.h"
#include "../level/GameJklView.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/level/ReadResult.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "windows/common/FieldGrid.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace mox::test {

// The characters the value tests type: a Latin-1 letter beyond ASCII, which the level keeps, and
// one outside Latin-1, which it refuses.
inline const QString kE = QString::fromUtf8("\xC3\xA9");
inline const QString kEuro = QString::fromUtf8("\xE2\x82\xAC");

// Whether every template a thing names that the library holds, with its parents, is defined in
// the written JKL's list of templates, as the game reads it.
inline void ExpectThingTemplatesDefined(const std::string& written) {
  if (!TemplateLib) return;
  const std::vector<std::string> defined = moxtest::GameJklTemplates(written);
  for (const TThing* t : Level->Things) {
    bool known = true;
    std::string name = t->Template;
    for (int hop = 0; known && hop < 99 && !IsNoName(name); ++hop) {
      const int i = TemplateLib->IndexOfName(name);
      known = i >= 0;
      if (known) name = TemplateLib->GetItem(i)->Parent;
    }
    if (!known) continue;
    EXPECT_NE(std::find(defined.begin(), defined.end(), moxtest::GameUpper(t->Template)),
              defined.end())
        << "the JKL does not define the template " << t->Template;
  }
}

// Writes Level as "lev.jkl" and as "lev.mox" in the folder (a writer that refuses the level
// raises), checks that the game reads every section and list of the JKL as the writer wrote them
// and the templates of its things defined, then reads each file back into Level and calls check
// with whether it came from the JKL. The game mode that reading the JKL sets is put back
// afterwards.
inline void SaveAndReopenBoth(const moxtest::TempDir& dir,
                              const std::function<void(bool fromJkl)>& check) {
  const std::string jkl = dir / "lev.jkl", mox = dir / "lev.mox";
  Level->SaveToJKL(jkl);
  Level->SaveToMox(mox);
  const std::string written = moxtest::ReadBytes(jkl);
  EXPECT_EQ(moxtest::GameJklFault(written, Level->MotsFormat), "");
  ExpectThingTemplatesDefined(written);
  const int mode = IsMOTS;
  for (const bool fromJkl : {true, false}) {
    SCOPED_TRACE(fromJkl ? "reopened from the JKL" : "reopened from the project file");
    const TReadResult read = fromJkl ? Level->LoadFromJKL(jkl) : Level->LoadFromMox(mox);
    EXPECT_TRUE(read.Complete) << read.FirstProblem;
    check(fromJkl);
  }
  IsMOTS = mode;
}

// Types the text into the widget key by key, each character as the text of its key (so also one
// outside ASCII, which QTest::keyClicks cannot type), a line break as Enter.
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c == '\n')
      QTest::keyClick(widget, Qt::Key_Return);
    else if (c.unicode() < 0x80 && c.unicode() >= 0x20)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Clicks the value cell of the row, types the text into the grid's in-place editor in place of
// what it holds (an empty text: deletes it) and presses Enter.
inline void TypeIntoGrid(TFieldGrid& grid, int row, const QString& text) {
  ASSERT_GE(row, 0);
  const QRect cell = grid.visualRect(grid.model()->index(row, 1));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QLineEdit* editor = grid.Editor();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(grid.currentRow(), row);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  TypeText(editor, text);
  ASSERT_EQ(editor->text(), text);
  QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace mox::test
