#pragma once
// What the program block does for the automation service: the registration switches, which end
// the program at once, and the service itself while the editor runs: the service file written at
// the start (it stays until UNREGSERVER deletes it, so that the bus can start the editor again
// after it ended), the bus name taken before anything can show a modal box, and the end of a
// start by the bus when its last automation object is freed.

#include "automation/core/AutomationRegistration.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox {

class TAutomationServer;

// REGSERVER and UNREGSERVER: writes or deletes the service file for the program and returns true
// with the program's exit code (a failure is told on standard error). False for other starts.
bool RunRegistrationSwitch(const std::vector<std::string>& args, const std::string& program,
                           int& exitCode);

class TAutomationService {
public:
  // Writes the service file and starts the service on a session bus connection of its own;
  // failures go to the message log and the editor runs without the service. Calls are answered
  // from the message loop only, never while a modal dialog runs, so the service may start before
  // the windows exist. For a start by the bus, endByItself is called (from the event loop) when
  // the last automation object is freed.
  TAutomationService(TAutomationStart start, const std::string& program,
                     std::function<void()> endByItself);
  // Gives back what the clients hold and leaves the bus; the service file stays.
  ~TAutomationService();
  TAutomationService(const TAutomationService&) = delete;
  TAutomationService& operator=(const TAutomationService&) = delete;

  TAutomationServer* Server() const { return server_.get(); }

private:
  std::unique_ptr<TAutomationServer> server_;
};

} // namespace mox
