// The service file as the bus itself reads it: a dbus-daemon of the test's own, whose only
// service folder is the one the editor wrote its file into, lists "MOX.App" among the names it
// can start, and starting it runs the program by its exact path with "/AUTOMATION", whatever the
// install path holds.

#include "../editor/ui/QtApp.h"
#include "../level/FileFixtures.h"
#include "automation/core/AutomationRegistration.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

// A dbus-daemon with one service folder, and a connection to it.
class TServiceFolderBus {
public:
  TServiceFolderBus(const fs::path& work, const fs::path& services, const QString& name)
      : name_(name) {
    const fs::path config = work / "bus.conf";
    std::ofstream(config) << "<busconfig>\n"
                          << "  <type>session</type>\n"
                          << "  <listen>unix:dir=" << work.string() << "</listen>\n"
                          << "  <servicedir>" << services.string() << "</servicedir>\n"
                          << "  <policy context=\"default\">\n"
                          << "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          << "    <allow eavesdrop=\"true\"/>\n"
                          << "    <allow own=\"*\"/>\n"
                          << "  </policy>\n"
                          << "</busconfig>\n";
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    EXPECT_FALSE(daemon.isEmpty()) << "no dbus-daemon";
    daemon_.setProgram(daemon);
    daemon_.setArguments({"--nofork", "--print-address=1",
                          "--config-file=" + QString::fromStdString(config.string())});
    daemon_.start();
    QByteArray address;
    while (daemon_.waitForReadyRead(10000)) {
      address += daemon_.readAllStandardOutput();
      if (address.contains('\n')) break;
    }
    EXPECT_TRUE(address.contains('\n')) << daemon_.readAllStandardError().toStdString();
    bus_ = QDBusConnection::connectToBus(QString::fromUtf8(address.trimmed()), name_);
    EXPECT_TRUE(bus_.isConnected()) << address.toStdString();
  }
  ~TServiceFolderBus() {
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name_);
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) daemon_.kill();
    daemon_.waitForFinished();
  }
  TServiceFolderBus(const TServiceFolderBus&) = delete;
  TServiceFolderBus& operator=(const TServiceFolderBus&) = delete;

  QStringList Activatable() {
    const QDBusReply<QStringList> names = bus_.interface()->activatableServiceNames();
    EXPECT_TRUE(names.isValid()) << names.error().message().toStdString();
    return names.isValid() ? names.value() : QStringList();
  }
  // Asks the bus to start the service; the answer is not waited for (the stand-in program
  // ends without taking the name).
  void Activate(const QString& service) {
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "StartServiceByName");
    call.setArguments({service, 0u});
    bus_.send(call);
  }

private:
  QString name_;
  QProcess daemon_;
  QDBusConnection bus_{QString()};
};

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Install folders that the bus's two readings of the Exec value (key-file escapes, then
// shell-like quotes) would each spoil if they were not quoted for both.
TEST(AutomationServiceFileTest, TheBusListsAndStartsTheProgramWhateverItsPath) {
  const char* const folders[] = {
      "plain",      "with blanks",  "it's",        "say \"hi\"",       "back\\slash", "\\s\\n\\\\",
      "$HOME `id`", "%s %f #h;x|y", "caf\xc3\xa9", " lead and trail ", "a=b[c]&<d>",  "'\"\\'",
  };
  TestApp();
  const moxtest::TempDir tmp;
  int n = 0;
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    const fs::path work = fs::path(tmp.Path()) / ("case" + std::to_string(++n));
    const fs::path data = work / "data";
    const fs::path install = work / folder;
    const fs::path output = work / "started";
    fs::create_directories(install);
    // A stand-in for the program: it writes its path and arguments, whole, and ends.
    const fs::path program = install / "mox";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" << output.string()
                           << ".part' && mv '" << output.string() << ".part' '" << output.string()
                           << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    RegisterAutomationServer(program.string());
    ::unsetenv("XDG_DATA_HOME");

    TServiceFolderBus bus(work, data / "dbus-1" / "services", QString("case%1").arg(n));
    EXPECT_TRUE(bus.Activatable().contains("MOX.App"))
        << FileText(data / "dbus-1" / "services" / "MOX.App.service");
    bus.Activate("MOX.App");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FileText(output).empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(FileText(output), program.string() + "|/AUTOMATION|");
  }
}

} // namespace
} // namespace mox::test
