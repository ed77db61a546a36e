#pragma once
// The editor's windows as the application object's pickers and editors reach them: the pickers
// installed at start-up, and the foreground saved around a dialog with the main window brought
// to the front.

#include "automation/core/AppWindows.h"

namespace mox {

class TAutomationWindows : public IAppWindows {
public:
  IPickers& Pickers() override;
  std::unique_ptr<IForegroundWindow> SaveForeground() override;
};

} // namespace mox
