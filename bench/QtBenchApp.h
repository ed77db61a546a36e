#pragma once
// The application object of the benchmarks that draw with Qt or run its widgets, on the offscreen
// platform unless QT_QPA_PLATFORM names another (xcb under an X server, for OpenGL).

#include <QApplication>

namespace mox {

inline QGuiApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "mox_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

} // namespace mox
