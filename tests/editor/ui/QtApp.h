#pragma once
// The application object of the main-window tests, created on first use and kept for the whole
// run: the program's own, so exceptions in event handlers are caught as in the editor.

#include "editor/ui/MoxApplication.h"

namespace mox {

inline TMoxApplication& TestApp() {
  static int argc = 1;
  static char name[] = "moxeditorui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals (the input devices) may be gone before a static would be.
  static TMoxApplication* app = new TMoxApplication(argc, argv);
  return *app;
}

} // namespace mox
