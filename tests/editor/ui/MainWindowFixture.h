#pragma once
// Test support of the main-window tests: the program's real main window (offscreen) over the
// level it starts with, shown with its first events handled, and the undo hook installed as the
// program block does at start-up; a level file written for a test to open as the user does, and
// the shipped data folder; the handling of a modal dialog from inside its own event loop.

#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "../../level/GameShapedLevel.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/undo/Undo.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace mox::test {

// The file jkl/lev.jkl in folder, written from a fresh level with the default header that build
// fills; the level is fresh again afterwards.
inline std::string WriteLevelFile(const std::filesystem::path& folder,
                                  const std::function<void(TJKLevel&)>& build) {
  std::filesystem::create_directories(folder / "jkl");
  const std::string file = (folder / "jkl" / "lev.jkl").string();
  ResetLevel();
  Level->SetDefaultHeader();
  build(*Level);
  Level->SaveToJKL(file);
  ResetLevel();
  return file;
}

// While it lives, the program's data folder is the repository's, with the shipped MoxData (its
// templates); the data folder and the current folder come back when it ends.
class TShippedDataFolder {
public:
  TShippedDataFolder() {
    BaseDir = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path().string() + "/";
  }
  ~TShippedDataFolder() {
    BaseDir = baseDir_;
    std::filesystem::current_path(cwd_);
  }
  TShippedDataFolder(const TShippedDataFolder&) = delete;
  TShippedDataFolder& operator=(const TShippedDataFolder&) = delete;

private:
  std::string baseDir_ = BaseDir;
  std::filesystem::path cwd_ = std::filesystem::current_path();
};

// A level of the game's shapes (GameShapedLevel.h) written as jkl/lev.jkl in folder and opened on
// the main window, as the user opens a file, with its first events handled: the file, or empty
// when it did not open.
inline std::string OpenGameShapedLevel(TMoxMain& main, const std::filesystem::path& folder) {
  const std::string file =
      WriteLevelFile(folder, [](TJKLevel& l) { testing::GenerateGameShapedLevel(l); });
  if (!main.OpenLevel(file)) return {};
  QCoreApplication::processEvents();
  return file;
}

// An edit by keys on the main window showing a level of the game's shapes: surface 0 of sector 4
// (the round room's floor) extruded by F, then X, in the map, which Undo names "Extrude
// surface". Whether it added its sector.
inline bool ExtrudeByKeys(TMoxMainWindow& window) {
  const int sectors = Level->sectors.Count();
  window.Main().SetCurSF(4, 0);
  for (const Qt::Key key : {Qt::Key_F, Qt::Key_X}) {
    QTest::keyClick(window.MapArea(), key);
    QCoreApplication::processEvents();
  }
  return Level->sectors.Count() == sectors + 1 && GetUndoName() == "Extrude surface";
}

// Runs act on the modal dialog once it is shown (from inside its own event loop).
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      WhenModal(act);
      return;
    }
    act(modal);
  });
}

class TShownMainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    ClearUndoBuffer();
    ResetLevelGlobals();
    InstallUndoHook();
    window = std::make_unique<TMoxMainWindow>();
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    window.reset();
    ClearUndoBuffer();
    ReleaseLevelGlobals();
  }
  TMoxMain& Main() { return window->Main(); }

  std::unique_ptr<TMoxMainWindow> window;
};

} // namespace mox::test
