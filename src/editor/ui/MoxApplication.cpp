/*
 * Wraps Qt's event delivery in a catch-all and hands any escaping exception to
 * ReportCurrentException. That function rethrows the exception to learn its class, message and
 * throw site, then passes these to the main window or to the message log.
 */
#include "editor/ui/MoxApplication.h"

#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "platform/StackWords.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace mox {

TMoxApplication::TMoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TMoxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
    // An event whose handler threw counts as not handled.
    return false;
  }
}

std::string ExceptionClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // If demangling fails (nonzero status or a null result), the mangled name is returned; the
  // unique_ptr frees the buffer that __cxa_demangle allocated.
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void ReportCurrentException() {
  std::string className = "unknown exception";
  std::string message;
  uintptr_t site = 0;
  try {
    // Rethrows the exception in flight, so this works only inside a catch handler, as in notify. A
    // non-std exception keeps the default class name, an empty message and site 0.
    throw;
  } catch (const std::exception& e) {
    className = ExceptionClassName(e);
    message = e.what();
    // The most-derived object is the one that was thrown.
    site = ThrowSiteOf(dynamic_cast<const void*>(&e));
  } catch (...) {
  }
  // The report itself must not throw out of the event loop either.
  try {
    if (MoxMain)
      MoxMain->AppException(className, message, AddressText(site));
    else
      PanMessage(mkError, className + ": " + message);
  } catch (...) {
    std::fprintf(stderr, "%s: %s\n", className.c_str(), message.c_str());
  }
}

} // namespace mox
