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

namespace {

// Whether the bytes are UTF-8: the bus drops a service file that is not.
bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    unsigned least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xc2 && c <= 0xdf) {
      more = 1;
      least = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
      more = 2;
      least = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
      more = 3;
      least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i <= more) return false;
    unsigned code = c & (0x3fu >> more);
    for (size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      code = (code << 6) | (d & 0x3fu);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += more + 1;
  }
  return true;
}

} // namespace

std::string AutomationServiceText(const std::string& program) {
  bool writable = IsUtf8(program);
  for (unsigned char c : program)
    if (c < 0x20 || c == 0x7f) writable = false;
  if (!writable)
    throw EInOutError("The program's path cannot be written into the service file: " + program);
  // The bus reads the Exec value in two steps: first as a value of its key files, where a
  // backslash starts an escape ("\\" for one backslash), then as a command line with a shell's
  // quotes. So the path is put in single quotes, which keep every character as it is, a quote
  // itself closed, escaped and reopened ('\''); then every backslash of the line is doubled.
  std::string quoted = "'";
  for (char c : program) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  std::string exec;
  for (char c : quoted) {
    if (c == '\\') exec += '\\';
    exec += c;
  }
  return std::string("[D-BUS Service]\n") + "Name=" + kAutomationServiceName + "\n" +
         "Exec=" + exec + " /AUTOMATION\n";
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
