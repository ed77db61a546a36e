#pragma once
// The application object of the benchmarks that draw with Qt, on the offscreen platform.

#include <QGuiApplication>

namespace mox {

inline QGuiApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "mox_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

} // namespace mox
