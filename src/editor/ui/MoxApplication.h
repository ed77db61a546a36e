#pragma once
// The application object: every exception that would leave an event handler is caught here
// and handed to the main window's AppException, so none crosses Qt's event loop.

#include <QApplication>

#include <exception>
#include <string>

namespace mox {

class TMoxApplication : public QApplication {
public:
  TMoxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The readable class name of an exception.
std::string ExceptionClassName(const std::exception& e);
// Hands the exception being handled, with the address it was thrown from, to MoxMain's
// AppException, or without a main window to the message log as an Error with its class and
// message.
void ReportCurrentException();

} // namespace mox
