#pragma once
// How the automation service is found: the D-Bus service file of "MOX.App" in the user's D-Bus
// services folder, through which the session bus starts the editor with "/AUTOMATION" when a
// client asks for the service, and the start-up switches that write it, delete it or mark a
// start by the bus.

#include <string>
#include <vector>

namespace mox {

inline constexpr const char* kAutomationServiceName = "MOX.App";

// What the command line asks of the automation service.
enum class TAutomationStart {
  Normal,      // a start by the user
  Automation,  // "AUTOMATION" or "EMBEDDING": a start by the bus
  RegServer,   // "REGSERVER": write the service file and end
  UnregServer, // "UNREGSERVER": delete the service file and end
};

// The switches after '/' or '-', in any case, anywhere after the program's name; UNREGSERVER
// before REGSERVER before AUTOMATION and EMBEDDING.
TAutomationStart AutomationStartMode(const std::vector<std::string>& args);

// $XDG_DATA_HOME/dbus-1/services/MOX.App.service (~/.local/share when XDG_DATA_HOME is unset).
std::string AutomationServiceFile();
// The service file's text for that program: its name and the program quoted as the bus reads
// the Exec value (its key-file escapes, then its shell-like quotes), started with "/AUTOMATION".
// Lines end with LF, as the bus reads them. A program path the bus could not read back (a
// control character, bytes that are not UTF-8) raises EInOutError.
std::string AutomationServiceText(const std::string& program);
// Writes the service file through the replacing writer (a temporary file of its own, synced and
// renamed over it; its folder made when missing); EInOutError naming the file and the reason
// when that fails, and the file is then left as it was.
void RegisterAutomationServer(const std::string& program);
// Deletes the service file; a missing file is no error, another failure raises EInOutError.
void UnregisterAutomationServer();

} // namespace mox
