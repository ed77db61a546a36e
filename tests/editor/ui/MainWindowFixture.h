#pragma once
// Test support of the main-window tests: the program's real main window (offscreen) over the
// level it starts with, shown with its first events handled, and the undo hook installed as the
// program block does at start-up; a level file written for a test to open as the user does; the
// handling of a modal dialog from inside its own event loop.

#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/undo/Undo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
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
