// What clients hold and give back over the bus: the reference protocol, a client that leaves or
// is killed, level replacement by the editor's own commands, and a plug-in started from the
// Plugins menu.

#include "AutomationBusFixture.h"

#include "automation/AutomationStartup.h"
#include "editor/main/MenuTree.h"

#include <QAction>
#include <QDBusObjectPath>
#include <QMenu>
#include <QProcess>

#include <filesystem>
#include <fstream>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

using AutomationLifetimeTest = AutomationBusTest;

// Two Gets of a sector give one wrapper; after the client gives back both Gets' references the
// wrapper stays cached and a third Get gives it again. A client gives back no more than it holds.
TEST_F(AutomationLifetimeTest, ReferenceProtocol) {
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    const QString a = c.Object(level, "GetSector", {1});
    EXPECT_EQ(c.Object(level, "GetSector", {1}), a);
    for (int i = 0; i < 2; ++i) {
      c.Ok(a, "Release");
      c.Ok(a, "Release", {}, "MOX.Object");
    }
    EXPECT_EQ(c.Fails(a, "Release"), "MOX.Error.NoReference");
    EXPECT_EQ(c.Fails(a, "Release", {}, nullptr, "MOX.Object"), "MOX.Error.NoReference");
    EXPECT_EQ(c.Object(level, "GetSector", {1}), a);
    c.Ok(a, "AddRef", {}, "MOX.Object");
    // The application's Release gives back its creation: its objects go with it.
    c.Ok(app, "Release");
    EXPECT_EQ(c.Fails(app, "Release"), "org.freedesktop.DBus.Error.UnknownObject");
    QString text;
    EXPECT_EQ(c.Fails(a, "Update", {}, &text), "MOX.Error.ItemGone");
    EXPECT_EQ(text, "item no longer exists");
    EXPECT_EQ(c.Fails(level, "AddSector"), "MOX.Error.ItemGone");
  });
  ServeUntilNoClients();
  EXPECT_EQ(Level->sectors.Count(), 2);
}

// Everything a client holds goes when it leaves the bus, killed or not.
TEST_F(AutomationLifetimeTest, LeavingClientsLeaveNoObjects) {
  RunClient([&](TBusClient& c) {
    const QString level = c.Get(c.CreateApp(), "Level").toString();
    c.Object(level, "GetSector", {0});
    c.Object(level, "GetThing", {1});
    c.Object(c.Object(level, "GetSector", {1}), "GetSurface", {2});
    c.CreateApp();
  });
  ServeUntilNoClients();
  EXPECT_EQ(LiveAutoObjects(), 0);

  QProcess holder;
  holder.setProgram(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()));
  holder.setArguments({"--gtest_filter=AutomationHelper.Hold"});
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("MOX_AUTOMATION_HELPER", "hold");
  holder.setProcessEnvironment(env);
  holder.start();
  QByteArray output;
  ASSERT_TRUE(ServeUntil([&] {
    output += holder.readAllStandardOutput();
    return output.contains("READY") || holder.state() == QProcess::NotRunning;
  }));
  ASSERT_TRUE(output.contains("READY")) << output.toStdString();
  EXPECT_EQ(server->ClientCount(), 1);
  EXPECT_EQ(LiveAutoObjects(), 5);
  holder.kill();
  holder.waitForFinished();
  EXPECT_TRUE(ServeUntil([] { return LiveAutoObjects() == 0; }));
  EXPECT_EQ(server->ClientCount(), 0);
}

// New from the File menu replaces the level: the wrappers a client holds answer that their items
// are gone, and the client goes on with the new level.
TEST_F(AutomationLifetimeTest, EditorsOwnNewKillsTheWrappers) {
  TBusClient c("plugin");
  QString level, sector, thing;
  RunClient(c, [&](TBusClient& c) {
    level = c.Get(c.CreateApp(), "Level").toString();
    sector = c.Object(level, "GetSector", {1});
    thing = c.Object(level, "GetThing", {0});
  });
  // An item the editor deletes is noticed at the wrapper's next call.
  Level->Things.Delete(0);
  ASSERT_NE(window->ActionOf("miNewJK"), nullptr);
  window->ActionOf("miNewJK")->trigger();
  ASSERT_EQ(Level->sectors.Count(), 1);
  RunClient(c, [&](TBusClient& c) {
    EXPECT_EQ(c.Fails(sector, "Update"), "MOX.Error.ItemGone");
    EXPECT_EQ(c.Fails(thing, "GetXYZ"), "MOX.Error.ItemGone");
    EXPECT_EQ(
        c.Fails(sector, "Get", {"MOX.Sector", "Flags"}, nullptr, "org.freedesktop.DBus.Properties"),
        "MOX.Error.ItemGone");
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 1);
    const QString fresh = c.Object(level, "GetSector", {0});
    EXPECT_NE(fresh, sector);
    EXPECT_EQ(c.Get(fresh, "NSurfaces").toInt(), 6);
    // Giving back a dead wrapper's references works.
    c.Ok(sector, "Release");
    c.Ok(sector, "Release", {}, "MOX.Object");
  });
  EXPECT_TRUE(window->isVisible());
}

// The Plugins menu starts a plug-in with "/MOX"; the plug-in reaches the running editor.
TEST_F(AutomationLifetimeTest, PluginFromTheMenuReachesTheEditor) {
  const moxtest::TempDir tmp;
  const fs::path base = tmp.Path();
  fs::create_directories(base / "plugins");
  const fs::path argFile = base / "argument";
  const fs::path script = base / "plugins" / "reach.sh";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "echo \"$1\" > '" << argFile.string() << "'\n"
                        << "exec '" << fs::read_symlink("/proc/self/exe").string()
                        << "' --gtest_filter=AutomationHelper.Plugin\n";
  fs::permissions(script, fs::perms::owner_all);
  BaseDir = base.string() + "/";
  ::setenv("MOX_AUTOMATION_HELPER", "plugin", 1);
  Main().RebuildPluginsMenu();
  QMenu* plugins = window->ActionOf("miPlugins")->menu();
  ASSERT_NE(plugins, nullptr);
  ASSERT_EQ(plugins->actions().size(), 1);
  EXPECT_EQ(plugins->actions()[0]->text(), "reach.sh");
  plugins->actions()[0]->trigger();
  const bool reached = ServeUntil([] { return Level->sectors.Count() == 3; });
  ::unsetenv("MOX_AUTOMATION_HELPER");
  ASSERT_TRUE(reached);
  EXPECT_TRUE(Main().Changed);
  ServeUntilNoClients();
  std::ifstream in(argFile);
  std::string arg;
  std::getline(in, arg);
  EXPECT_EQ(arg, "/MOX");
}

// One program owns the service name; a second is told so.
TEST_F(AutomationLifetimeTest, SecondServiceIsRefused) {
  TAutomationServer second(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second"));
  std::string error;
  EXPECT_FALSE(second.Start(error));
  EXPECT_EQ(error, "another program owns the name MOX.App");
  QDBusConnection::disconnectFromBus("second");
}

// A start by the bus ends by itself when its last automation object is freed; the service file
// is written at the start and stays after the end, so that the bus can start the editor again;
// REGSERVER and UNREGSERVER write and delete it.
TEST_F(AutomationLifetimeTest, ServiceStartedByTheBus) {
  server.reset();
  TAutomationServer::CloseServiceConnection();
  const moxtest::TempDir tmp;
  const fs::path data = tmp.Path();
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const fs::path file = data / "dbus-1" / "services" / "MOX.App.service";
  int ends = 0;
  {
    TAutomationService service(TAutomationStart::Automation, "/opt/mox/mox", [&] { ++ends; });
    ASSERT_NE(service.Server(), nullptr);
    EXPECT_TRUE(fs::exists(file));
    RunClient([&](TBusClient& c) {
      const QString level = c.Get(c.CreateApp(), "Level").toString();
      c.Object(level, "GetLight", {0});
    });
    EXPECT_TRUE(ServeUntil([&] { return ends == 1; }));
  }
  EXPECT_TRUE(fs::exists(file));
  fs::remove(file);

  int code = -1;
  EXPECT_FALSE(RunRegistrationSwitch({"mox", "level.jkl"}, "/opt/mox/mox", code));
  EXPECT_TRUE(RunRegistrationSwitch({"mox", "-RegServer"}, "/opt/mox/mox", code));
  EXPECT_EQ(code, 0);
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[D-BUS Service]");
  in.close();
  EXPECT_TRUE(RunRegistrationSwitch({"mox", "/UNREGSERVER"}, "/opt/mox/mox", code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(file));
  ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace mox::test
