#pragma once
// The QApplication of the widget tests, created on first use and kept for the whole run.

#include "../QtTestSettings.h"

#include <QApplication>

namespace mox {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "moxwindows_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals (the input devices the key and mouse tests create) may be
  // gone before a static would be.
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // Qt's own state goes to the test run's own folder, never to the user's.
    test::KeepQtSettingsInTestFolder();
    return created;
  }();
  return *app;
}

} // namespace mox
