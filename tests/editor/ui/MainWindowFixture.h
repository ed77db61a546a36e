#pragma once
// The program's real main window (offscreen) over the level it starts with, shown with its first
// events handled, and the undo hook installed as the program block does at start-up.

#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/undo/Undo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace mox::test {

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
