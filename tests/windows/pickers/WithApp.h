#pragma once
// A base that makes the widget tests' application object before the widgets of a fixture.

#include "../QtApp.h"

namespace moxtest {

struct TWithApp {
  TWithApp() { mox::TestApp(); }
};

} // namespace moxtest
