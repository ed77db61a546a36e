#pragma once
// The windows that the application object's pickers and editors open, as the Qt-free automation
// objects reach them: the editor's pickers and the foreground window around a dialog. The D-Bus
// service installs the editor's own at its start; tests install fakes. Without one, a picker
// member is an automation error.

#include "windows/pickers/Pickers.h"

#include <memory>

namespace mox {

// A window remembered as the foreground one; Restore gives it the foreground again when that is
// still possible.
class IForegroundWindow {
public:
  virtual ~IForegroundWindow() = default;
  virtual void Restore() = 0;
};

class IAppWindows {
public:
  virtual ~IAppWindows() = default;
  virtual IPickers& Pickers() = 0;
  // Remembers the window that has the foreground now, then brings the main window to the
  // foreground.
  virtual std::unique_ptr<IForegroundWindow> SaveForeground() = 0;
};

// The installed windows (not owned; none uninstalls); raises EMoxError when none is installed.
void SetAppWindows(IAppWindows* windows);
IAppWindows& AppWindows();

} // namespace mox
