#pragma once
// The QApplication of the map widget tests, created on first use and kept for the whole run.

#include <QApplication>

namespace mox {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "moxeditorui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

} // namespace mox
