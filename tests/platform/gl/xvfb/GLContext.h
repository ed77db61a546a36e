#pragma once
// Test support of the drawing through the system's OpenGL: whether a context can be made on this
// display, so that the tests skip cleanly where none can.

#include "../../../editor/ui/QtApp.h"

#include "platform/gl/GLTable.h"
#include "platform/gl/qt/QtGLSurface.h"

#include <gtest/gtest.h>

#include <exception>

namespace mox::test {

// True when the GL libraries load and a context with its frame can be made.
inline bool CanMakeGLContext() {
  TestApp();
  static const bool can = [] {
    if (!LoadOpenGL()) return false;
    try {
      return CreateQtGLSurface(8, 8, {}) != nullptr;
    } catch (const std::exception&) {
      return false;
    }
  }();
  return can;
}

#define MOX_SKIP_WITHOUT_GL()                                                                      \
  if (!::mox::test::CanMakeGLContext()) GTEST_SKIP() << "No OpenGL context on this display"

} // namespace mox::test
