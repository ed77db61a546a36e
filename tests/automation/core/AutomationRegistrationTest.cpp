#include "automation/core/AutomationRegistration.h"

#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mox {
namespace {

namespace fs = std::filesystem;

TEST(AutomationRegistrationTest, StartSwitches) {
  struct Case {
    std::vector<std::string> args;
    TAutomationStart mode;
  };
  const Case cases[] = {
      {{"mox"}, TAutomationStart::Normal},
      {{"mox", "level.jkl"}, TAutomationStart::Normal},
      {{"mox", "/Automation"}, TAutomationStart::Automation},
      {{"mox", "-EMBEDDING"}, TAutomationStart::Automation},
      {{"mox", "/regserver"}, TAutomationStart::RegServer},
      {{"mox", "level.jkl", "-RegServer"}, TAutomationStart::RegServer},
      {{"mox", "/REGSERVER", "/UnRegServer"}, TAutomationStart::UnregServer},
      {{"mox", "REGSERVER"}, TAutomationStart::Normal},
      {{"mox", "/REGSERVERS"}, TAutomationStart::Normal},
      {{"/AUTOMATION"}, TAutomationStart::Normal}, // the program's name is no switch
  };
  for (const Case& c : cases)
    EXPECT_EQ(AutomationStartMode(c.args), c.mode) << c.args.back();
}

TEST(AutomationRegistrationTest, ServiceFileText) {
  EXPECT_EQ(AutomationServiceText("/opt/mox/bin/mox"),
            "[D-BUS Service]\nName=MOX.App\nExec='/opt/mox/bin/mox' /AUTOMATION\n");
  // A quote is closed, escaped and reopened, and every backslash of the line is doubled for the
  // bus's key-file reading; AutomationServiceFileTest has the bus itself read such files.
  EXPECT_EQ(AutomationServiceText("/home/a b/it's/mox"),
            "[D-BUS Service]\nName=MOX.App\nExec='/home/a b/it'\\\\''s/mox' /AUTOMATION\n");
  EXPECT_EQ(AutomationServiceText("/opt/a\\b/mox"),
            "[D-BUS Service]\nName=MOX.App\nExec='/opt/a\\\\b/mox' /AUTOMATION\n");
  for (const char* refused : {"/tmp/x\nExec=/bin/evil", "/tmp/caf\xe9/mox", "/tmp/\xc3/mox"})
    EXPECT_THROW(AutomationServiceText(refused), EInOutError) << refused;
  EXPECT_NO_THROW(AutomationServiceText("/tmp/caf\xc3\xa9/mox"));
}

TEST(AutomationRegistrationTest, RegisterWritesAndUnregisterDeletes) {
  const moxtest::TempDir tmp;
  const fs::path root = tmp.Path();
  ::setenv("XDG_DATA_HOME", root.c_str(), 1);
  const fs::path file = root / "dbus-1" / "services" / "MOX.App.service";
  EXPECT_EQ(AutomationServiceFile(), file.string());
  UnregisterAutomationServer(); // nothing there: no error
  RegisterAutomationServer("/usr/bin/mox");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), AutomationServiceText("/usr/bin/mox"));
  RegisterAutomationServer("/usr/local/bin/mox");
  EXPECT_EQ(fs::file_size(file), AutomationServiceText("/usr/local/bin/mox").size());
  UnregisterAutomationServer();
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 0);
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(AutomationServiceFile(),
              std::string(home) + "/.local/share/dbus-1/services/MOX.App.service");
  }
}

// The service file is written by the replacing writer: a write that fails (a full disk) names the
// file and the reason, leaves the file there as it was, and no temporary file beside it.
TEST(AutomationRegistrationTest, AFailedWriteKeepsTheServiceFileAndSaysWhy) {
  const moxtest::TempDir tmp;
  ::setenv("XDG_DATA_HOME", tmp.Path().c_str(), 1);
  const fs::path file = fs::path(tmp.Path()) / "dbus-1" / "services" / "MOX.App.service";
  RegisterAutomationServer("/usr/bin/mox");
  const std::string before = moxtest::ReadBytes(file.string());
  {
    moxtest::TDiskFull full(8);
    EXPECT_EQ(moxtest::ErrorOf([] { RegisterAutomationServer("/opt/other/mox"); }),
              "Cannot write file " + file.string() + ": No space left on device");
  }
  EXPECT_EQ(moxtest::ReadBytes(file.string()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace mox
