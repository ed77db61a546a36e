#pragma once
// The QApplication of the widget tests, created on first use and kept for the whole run.

#include <QApplication>

namespace mox {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "moxwindows_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals (the input devices the key and mouse tests create) may be
  // gone before a static would be.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

} // namespace mox
