/*
 * Tests the file-command UI: its dialog filter strings and its autosave timer. The filter tests
 * split each filter on ";;" and match file names against each entry's wildcard patterns. The timer
 * test builds a TMoxMain on a fake view, installs the UI and drives its timers by invoking their
 * timeout signals directly. A tick with a modal dialog open hands the autosave to the modal-wait
 * timer, which writes the project once no modal is shown.
 */
#include "editor/ui/FileCommandsUI.h"

#include "../../LevelGlobals.h"
#include "../FakeMainView.h"
#include "QtApp.h"
#include "editor/files/FileCommandHelpers.h"
#include "editor/main/MoxMain.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace mox {
namespace {

// The patterns of one filter entry "Text (p1 p2)".
QStringList Patterns(const QString& entry) {
  // Takes the text between the last '(' and the final character, which is assumed to be ')': for
  // "A (*.x)" the size is 7 and open is 2, so mid(3, 3) gives "*.x".
  const qsizetype open = entry.lastIndexOf('(');
  return entry.mid(open + 1, entry.size() - open - 2).split(' ', Qt::SkipEmptyParts);
}

// The wildcard regex is anchored to the whole name and is case-sensitive by default, so a name in
// another case matches only if the entry lists a pattern in that case.
bool Matches(const QString& entry, const QString& file) {
  for (const QString& p : Patterns(entry))
    if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
            .match(file)
            .hasMatch())
      return true;
  return false;
}

TEST(FileCommandsUI, FiltersMatchFileNamesInAnyCase) {
  TestApp();
  // The open filter has three entries: the first accepts every kind tried below, the second only
  // .mox files.
  const QStringList open = QString::fromLatin1(DialogFilter(kOpenFilter)).split(";;");
  ASSERT_EQ(open.size(), 3);
  for (const char* name : {"level.mox", "LEVEL.MOX", "Lev.Jkl", "res2.gob", "JKM.GOO"})
    EXPECT_TRUE(Matches(open[0], name)) << name;
  EXPECT_FALSE(Matches(open[0], "notes.txt"));
  EXPECT_TRUE(Matches(open[1], "level.mox"));
  EXPECT_FALSE(Matches(open[1], "level.jkl"));
  const QStringList files = QString::fromLatin1(DialogFilter(kOpenFilterFiles)).split(";;");
  ASSERT_EQ(files.size(), 3);
  EXPECT_TRUE(Matches(files[0], "Lev.Jkl"));
  EXPECT_TRUE(Matches(files[0], "LEVEL.MOX"));
  EXPECT_FALSE(Matches(files[0], "res2.gob"));
  // The third entry of the files filter leaves out .goo containers.
  EXPECT_FALSE(Matches(files[2], "JKM.GOO"));
  const QString save = QString::fromLatin1(DialogFilter(kSaveFilter));
  EXPECT_TRUE(Matches(save, "level.mox"));
  EXPECT_TRUE(Matches(save, "LEVEL.MoX"));
}

TEST(FileCommandsUI, TimerFollowsTheSettingsAndTicksIntoTheAutosave) {
  TestApp();
  test::ResetLevelGlobals();
  {
    TFakeMainView view;
    TMoxMain main(view);
    QWidget parent;
    TFileCommandsUI ui(&parent, main);
    int cleared = 0;
    ui.OnClearMessages = [&] { ++cleared; };
    main.InstallFileCommands(&ui);
    AutoSave = true;
    SaveInterval = 2;
    main.NewLevel();
    main.ResetEditor(true);
    EXPECT_TRUE(ui.SaveTimer()->isActive());
    // SaveInterval is in minutes; 2 minutes become 120000 ms.
    EXPECT_EQ(ui.SaveTimer()->interval(), 2 * 60 * 1000);
    SaveInterval = 0;
    // An interval of zero stops the timer even though AutoSave is still on.
    main.ResetEditor(true);
    EXPECT_FALSE(ui.SaveTimer()->isActive());
    // Starting a new level clears the messages exactly once through the hook set above.
    main.New1Click();
    EXPECT_EQ(cleared, 1);
    // A tick saves the changed project into its autosave folder.
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    // A named, already-saved file marked as changed gives the tick something to write.
    main.LevelFile = dir.filePath("lev.mox").toStdString();
    main.NeedSaveAs = false;
    main.UpdateCaption();
    main.LevelChanged();
    // While a modal dialog is open the tick waits, and the autosave comes once it is closed.
    QDialog question(&parent);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    // A direct invocation runs the timer's slot at once, without waiting for the interval.
    QMetaObject::invokeMethod(ui.SaveTimer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("autosave/lev.mox")));
    EXPECT_TRUE(ui.ModalWaitTimer()->isActive());
    QMetaObject::invokeMethod(ui.ModalWaitTimer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("autosave/lev.mox")));
    question.hide();
    // With the modal hidden, the wait timer's tick writes the autosave and then stops itself.
    QMetaObject::invokeMethod(ui.ModalWaitTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("autosave/lev.mox")));
    EXPECT_FALSE(ui.ModalWaitTimer()->isActive());
    // The next tick writes only after the next change.
    QFile::remove(dir.filePath("autosave/lev.mox"));
    // Nothing has changed since the last autosave, so this tick writes nothing.
    QMetaObject::invokeMethod(ui.SaveTimer(), "timeout", Qt::DirectConnection);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("autosave/lev.mox")));
    main.LevelChanged();
    QMetaObject::invokeMethod(ui.SaveTimer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("autosave/lev.mox")));
    // Restores the working directory and the project folder so later tests start from the same
    // state.
    QDir::setCurrent(cwd);
    SetProjectDir("");
  }
  // Released after the scope closes, so the UI and main object are destroyed first.
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
