#pragma once
// The application object of the main-window tests, created on first use and kept for the whole
// run: the program's own, so exceptions in event handlers are caught as in the editor.

#include "../../QtTestSettings.h"
#include "editor/ui/MoxApplication.h"

namespace mox {

inline TMoxApplication& TestApp() {
  static int argc = 1;
  static char name[] = "moxeditorui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals (the input devices) may be gone before a static would be.
  static TMoxApplication* app = [] {
    auto* created = new TMoxApplication(argc, argv);
    // Qt's own state goes to the test run's own folder, never to the user's.
    test::KeepQtSettingsInTestFolder();
    return created;
  }();
  return *app;
}

} // namespace mox
