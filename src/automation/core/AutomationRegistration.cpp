#include "automation/core/AutomationRegistration.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"
#include "level/files/ReplacingFile.h"
#include "level/resources/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mox {

namespace fs = std::filesystem;

TAutomationStart AutomationStartMode(const std::vector<std::string>& args) {
  const auto has = [&](const char* name) {
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (a.size() >= 2 && (a[0] == '/' || a[0] == '-') && SameText(a.substr(1), name)) return true;
    }
    return false;
  };
  if (has("UNREGSERVER")) return TAutomationStart::UnregServer;
  if (has("REGSERVER")) return TAutomationStart::RegServer;
  if (has("AUTOMATION") || has("EMBEDDING")) return TAutomationStart::Automation;
  return TAutomationStart::Normal;
}

std::string AutomationServiceFile() {
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    base = x;
  else
    base = HomeDir() + "/.local/share";
  if (base.empty() || base.back() != '/') base += '/';
  return base + "dbus-1/services/" + kAutomationServiceName + ".service";
}

std::string AutomationServiceText(const std::string& program) {
  for (unsigned char c : program)
    if (c < 0x20 || c == 0x7f)
      throw EInOutError("The program's path cannot be written into the service file: " + program);
  // Single quotes keep every character as it is; a quote itself is closed, escaped and reopened.
  std::string quoted = "'";
  for (char c : program) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return std::string("[D-BUS Service]\n") + "Name=" + kAutomationServiceName + "\n" +
         "Exec=" + quoted + " /AUTOMATION\n";
}

void RegisterAutomationServer(const std::string& program) {
  const std::string text = AutomationServiceText(program);
  const fs::path target(AutomationServiceFile());
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec)
    throw EInOutError("Can't write " + target.string() +
                      ": cannot create its folder: " + ec.message());
  // Two editors starting at once each write a temporary file of their own; the last rename wins,
  // and both texts are the same.
  TReplacingFile out(target.string());
  out.Write(text);
  out.Commit();
}

void UnregisterAutomationServer() {
  const std::string path = AutomationServiceFile();
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) throw EInOutError("Can't delete " + path + ": " + ec.message());
}

} // namespace mox
