/*
 * Keeps the installed IAppWindows in a file-level pointer. AppWindows raises EMoxError while none
 * is set, including after SetAppWindows(nullptr).
 */
#include "automation/core/AppWindows.h"

#include "level/base/Exceptions.h"

namespace mox {

namespace {
IAppWindows* installed = nullptr;
}

void SetAppWindows(IAppWindows* windows) {
  installed = windows;
}

IAppWindows& AppWindows() {
  if (!installed) throw EMoxError("The editor's dialogs are not available");
  return *installed;
}

} // namespace mox
