// What clients hold and give back over the bus: the reference protocol, a client that leaves or
// is killed, level replacement by the editor's own commands, and a plug-in started from the
// Plugins menu.

#include "AutomationBusFixture.h"

#include "automation/AutomationStartup.h"
#include "editor/main/MenuTree.h"
#include "editor/main/Plugins.h"

#include <QAction>
#include <QDBusObjectPath>
#include <QMenu>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Puts the plug-in reach.sh into the folder plugins of base, which becomes the program's folder:
// it writes its first argument and the bus name it was told, a line each, into the file it
// answers, then, when it was told a name, runs the helper plug-in, which adds a sector to the
// level of that editor.
fs::path InstallReachPlugin(const fs::path& base) {
  fs::create_directories(base / "plugins");
  const fs::path record = base / "started";
  const fs::path script = base / "plugins" / "reach.sh";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "printf '%s\\n%s\\n' \"$1\" \"$MOX_BUS_NAME\" > '" << record.string()
                        << ".part'\n"
                        << "mv '" << record.string() << ".part' '" << record.string() << "'\n"
                        << "[ -n \"$MOX_BUS_NAME\" ] || exit 0\n"
                        << "exec '" << fs::read_symlink("/proc/self/exe").string()
                        << "' --gtest_filter=AutomationHelper.Plugin\n";
  fs::permissions(script, fs::perms::owner_all);
  BaseDir = base.string() + "/";
  return record;
}

// The lines of a file (none when it is missing).
std::vector<std::string> LinesOf(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The Plugins menu starts a plug-in with "/MOX"; the plug-in reaches the running editor.
TEST_F(AutomationLifetimeTest, PluginFromTheMenuReachesTheEditor) {
  const moxtest::TempDir tmp;
  const fs::path record = InstallReachPlugin(tmp.Path());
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
  EXPECT_EQ(LinesOf(record).at(0), "/MOX");
}

// A second service, while another owns the name, waits for it in the bus's queue and answers on
// its own unique name meanwhile; when the owner leaves the bus it takes the name, and says so.
TEST_F(AutomationLifetimeTest, SecondServiceWaitsForTheNameAndTakesItWhenFree) {
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
  {
    TAutomationServer second(bus);
    std::string error;
    ASSERT_TRUE(second.Start(error)) << error;
    EXPECT_TRUE(server->OwnsName());
    EXPECT_FALSE(second.OwnsName());
    // Said from the event loop.
    const size_t before = RecordedMessages().lines.size();
    ASSERT_TRUE(ServeUntil([&] { return RecordedMessages().lines.size() > before; }));
    EXPECT_EQ(RecordedMessages().lines.back(),
              "Warning: Another program owns the name MOX.App: the editor takes it when that "
              "program leaves the bus; until then, only the plug-ins it starts reach it");
    EXPECT_EQ(PluginBusName(), bus.baseService().toStdString());
    // "MOX.App" reaches the first, the unique name the second.
    TBusClient byName("by-name"), byUnique("by-unique");
    byUnique.SetService(bus.baseService());
    RunClient(byName, [](TBusClient& c) { c.CreateApp(); });
    RunClient(byUnique, [](TBusClient& c) { c.CreateApp(); });
    EXPECT_EQ(server->ClientCount(), 1);
    EXPECT_EQ(second.ClientCount(), 1);

    const size_t lines = RecordedMessages().lines.size();
    server.reset();
    TAutomationServer::CloseServiceConnection();
    ASSERT_TRUE(ServeUntil([&] { return second.OwnsName(); }));
    ASSERT_EQ(RecordedMessages().lines.size(), lines + 1);
    EXPECT_EQ(RecordedMessages().lines.back(),
              "Info: The editor took the name MOX.App: every plug-in reaches it now");
    RunClient(byName, [](TBusClient& c) { c.CreateApp(); });
    EXPECT_EQ(second.ClientCount(), 2);
  }
  EXPECT_EQ(PluginBusName(), "");
  QDBusConnection::disconnectFromBus("second");
}

// A plug-in started from the Plugins menu is told the editor's own bus name, so it reaches this
// editor even while another program owns "MOX.App".
TEST_F(AutomationLifetimeTest, PluginReachesThisEditorWhileAnotherProgramOwnsTheName) {
  server.reset();
  TAutomationServer::CloseServiceConnection();
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  ASSERT_TRUE(other.registerService("MOX.App"));
  server = std::make_unique<TAutomationServer>(TAutomationServer::ServiceConnection());
  std::string error;
  ASSERT_TRUE(server->Start(error)) << error;
  EXPECT_FALSE(server->OwnsName());

  const moxtest::TempDir tmp;
  const fs::path record = InstallReachPlugin(tmp.Path());
  ::setenv("MOX_AUTOMATION_HELPER", "plugin", 1);
  // A name the editor inherited is not what its plug-ins are told.
  ::setenv("MOX_BUS_NAME", ":1.9999", 1);
  Main().RebuildPluginsMenu();
  window->ActionOf("miPlugins")->menu()->actions().value(0)->trigger();
  const bool reached = ServeUntil([] { return Level->sectors.Count() == 3; });
  ::unsetenv("MOX_AUTOMATION_HELPER");
  ::unsetenv("MOX_BUS_NAME");
  EXPECT_TRUE(reached);
  ServeUntilNoClients();
  EXPECT_EQ(LinesOf(record),
            (std::vector<std::string>{
                "/MOX", TAutomationServer::ServiceConnection().baseService().toStdString()}));

  // Without the service, a plug-in is told no name at all.
  server.reset();
  fs::remove(record);
  ::setenv("MOX_BUS_NAME", ":1.9999", 1);
  window->ActionOf("miPlugins")->menu()->actions().value(0)->trigger();
  ::unsetenv("MOX_BUS_NAME");
  EXPECT_TRUE(ServeUntil([&] { return fs::exists(record); }));
  EXPECT_EQ(LinesOf(record), (std::vector<std::string>{"/MOX", ""}));
  other.unregisterService("MOX.App");
  QDBusConnection::disconnectFromBus("other");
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
