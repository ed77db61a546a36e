// The autosave on the real main window (offscreen), with the shipped data loaded: the timer's
// ticks write only work not yet written, and work autosaved before the editor ended without a
// save is kept when the project is opened again, named in a Warning and offered by File > Open.

#include "MainWindowFixture.h"

#include "../../level/FileFixtures.h"
#include "../../level/MessageFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"
#include "platform/QtText.h"
#include "windows/openfile/GetFileOpen.h"

#include "../../windows/pickers/PickerFixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mox {
namespace {

namespace fs = std::filesystem;

class AutosaveOnMainWindowTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    AutoSave = true;
    SaveInterval = 1;
    NativeDialogsOff();
  }
  void NativeDialogsOff() {
    window->FileCommands()->FileOpen()->OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  // A tick of the autosave timer, as its interval ends.
  void Tick() {
    QMetaObject::invokeMethod(window->FileCommands()->SaveTimer(), "timeout", Qt::DirectConnection);
  }
  // The editor ends without a save (killed) and starts again with the file as its argument.
  void KillAndStartOn(const std::string& file) {
    window.reset();
    ClearUndoBuffer();
    RecordedMessages().lines.clear();
    window = std::make_unique<TMoxMainWindow>();
    window->SetStartupArguments({"mox", file});
    NativeDialogsOff();
    window->show();
    QCoreApplication::processEvents();
  }
};

TEST_F(AutosaveOnMainWindowTest, WorkAutosavedBeforeAKillIsKeptAndFileOpenOpensIt) {
  const test::TShippedDataFolder data;
  const moxtest::TempDir tmp;
  const std::string jkl = test::OpenGameShapedLevel(Main(), tmp.Path());
  ASSERT_FALSE(jkl.empty());
  // A JKL is not autosaved, and the open says so once.
  EXPECT_EQ(moxtest::RecordedLinesWith("Info: ", "Autosave covers"),
            std::vector<std::string>{"Autosave covers project files on disk only: " + jkl +
                                     " is not autosaved until it is saved as a project file"});
  // File > Save makes the project file beside it; the tick after it writes nothing.
  window->ActionOf("miSave")->trigger();
  const std::string project = tmp / "jkl/lev.mox";
  ASSERT_EQ(Main().LevelFile, project);
  const std::string autosave = tmp / "jkl/autosave/lev.mox";
  ASSERT_TRUE(window->FileCommands()->SaveTimer()->isActive());
  Tick();
  EXPECT_FALSE(fs::exists(autosave));

  // An edit by keys, autosaved by the next tick; the editor is then killed.
  ASSERT_TRUE(test::ExtrudeByKeys(*window));
  const int sectors = Level->sectors.Count();
  Tick();
  ASSERT_TRUE(fs::exists(autosave));
  const std::string work = moxtest::ReadBytes(autosave);
  // The file system's clock may keep whole seconds: the autosave is made plainly newer.
  fs::last_write_time(autosave, fs::last_write_time(project) + std::chrono::seconds(5));
  KillAndStartOn(project);

  ASSERT_EQ(Main().LevelFile, project);
  EXPECT_EQ(Level->sectors.Count(), sectors - 1);
  const std::string kept = tmp / "jkl/autosave/kept/lev00.mox";
  EXPECT_EQ(moxtest::RecordedLinesWith("Warning: ", "autosave"),
            std::vector<std::string>{"The autosave " + autosave + " is newer than " + project +
                                     " and differs from it: it holds work that was not saved. "
                                     "It is kept as " +
                                     kept + ", which File > Open opens."});
  EXPECT_EQ(moxtest::ReadBytes(kept), work);
  // No tick replaces it: not one of the level as opened, nor one after a change.
  Tick();
  EXPECT_FALSE(fs::exists(autosave));

  // File > Open starts at the kept autosave: accepted as it is shown, it opens with the work.
  QString shownFolder, shownFile;
  QFileDialog* dialog = window->FileCommands()->FileOpen()->OpenDialog;
  moxtest::WhenShown(*dialog, [&] {
    shownFolder = dialog->directory().absolutePath();
    const QStringList selected = dialog->selectedFiles();
    shownFile = selected.isEmpty() ? QString() : selected.front();
    static_cast<QDialog*>(dialog)->accept();
  });
  window->ActionOf("miOpen")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(FromQPath(shownFolder), tmp / "jkl/autosave/kept");
  EXPECT_EQ(FromQPath(shownFile), kept);
  EXPECT_EQ(Main().LevelFile, kept);
  EXPECT_EQ(Level->sectors.Count(), sectors);
  EXPECT_EQ(window->windowTitle(), ToQPath("Mox - " + kept));
}

} // namespace
} // namespace mox
