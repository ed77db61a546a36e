#pragma once
// The automation service on a private session bus, over the real main window (offscreen) and
// the automation tests' level.

#include "../LevelGlobals.h"
#include "../editor/ui/QtApp.h"
#include "../level/FileFixtures.h"
#include "BusClient.h"
#include "automation/AutomationServer.h"
#include "automation/core/AutoObject.h"
#include "core/AutomationLevel.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace mox::test {

class AutomationBusTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    window = std::make_unique<TMoxMainWindow>();
    window->show();
    QCoreApplication::processEvents();
    Level->Clear();
    BuildAutomationLevel(*Level);
    Main().Changed = false;
    server = std::make_unique<TAutomationServer>(TAutomationServer::ServiceConnection());
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
  }
  void TearDown() override {
    server.reset();
    TAutomationServer::CloseServiceConnection();
    EXPECT_EQ(LiveAutoObjects(), 0);
    window.reset();
    test::ReleaseLevelGlobals();
  }
  TMoxMain& Main() { return window->Main(); }
  // Serves the bus until the service has heard that every client left.
  void ServeUntilNoClients() {
    EXPECT_TRUE(ServeUntil([this] { return server->ClientCount() == 0; }));
  }

  std::unique_ptr<TMoxMainWindow> window;
  std::unique_ptr<TAutomationServer> server;
};

} // namespace mox::test
