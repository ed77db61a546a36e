/*
 * Handles the registration switches and owns the automation server for the editor's run.
 * RunRegistrationSwitch acts only on REGSERVER and UNREGSERVER; TAutomationService registers,
 * starts a server on its own connection and, for an automation start, ends the program when the
 * last object is freed.
 */
#include "automation/AutomationStartup.h"

#include "automation/AutomationServer.h"
#include "automation/core/AutoObject.h"
#include "level/base/Messages.h"

#include <QTimer>

#include <cstdio>
#include <exception>

namespace mox {

bool RunRegistrationSwitch(const std::vector<std::string>& args, const std::string& program,
                           int& exitCode) {
  const TAutomationStart start = AutomationStartMode(args);
  if (start != TAutomationStart::RegServer && start != TAutomationStart::UnregServer) return false;
  try {
    if (start == TAutomationStart::RegServer)
      RegisterAutomationServer(program);
    else
      UnregisterAutomationServer();
    exitCode = 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    exitCode = 1;
  }
  return true;
}

TAutomationService::TAutomationService(TAutomationStart start, const std::string& program,
                                       std::function<void()> endByItself) {
  try {
    // A failed registration is only warned about; the service still starts.
    RegisterAutomationServer(program);
  } catch (const std::exception& e) {
    PanMessage(mkWarning, std::string("Plug-ins cannot start the editor: ") + e.what());
  }
  server_ = std::make_unique<TAutomationServer>(TAutomationServer::ServiceConnection());
  std::string error;
  if (!server_->Start(error)) {
    PanMessage(mkWarning, "The automation service is not available: " + error);
    server_.reset();
    return;
  }
  if (start == TAutomationStart::Automation && endByItself)
    SetLastAutoObjectFreed([end = std::move(endByItself)] { QTimer::singleShot(0, end); });
}

TAutomationService::~TAutomationService() {
  // Cleared first, because the server's Stop gives back client references and may free the last
  // object.
  SetLastAutoObjectFreed(nullptr);
  server_.reset();
  TAutomationServer::CloseServiceConnection();
}

} // namespace mox
