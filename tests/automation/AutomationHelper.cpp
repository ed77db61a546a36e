// The separate client processes of the automation service tests: the tests start this program
// again with MOX_AUTOMATION_HELPER set, as a plug-in the editor starts or as a client that is
// killed while it holds objects. Run on their own, these cases do nothing.

#include "../editor/ui/QtApp.h"
#include "BusClient.h"

#include <gtest/gtest.h>

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mox::test {
namespace {

std::string HelperMode() {
  const char* mode = std::getenv("MOX_AUTOMATION_HELPER");
  return mode ? mode : "";
}

// A plug-in: it reaches the editor that started it, by the bus name it was told, and adds a
// sector to its level.
TEST(AutomationHelper, Plugin) {
  if (HelperMode() != "plugin") GTEST_SKIP() << "a client process of the automation tests";
  TestApp();
  TBusClient c("plugin");
  const char* editor = std::getenv("MOX_BUS_NAME");
  ASSERT_TRUE(editor && *editor) << "the editor did not tell its bus name";
  c.SetService(editor);
  const QString app = c.CreateApp();
  const QString level = c.Get(app, "Level").toString();
  c.Ok(level, "AddSector");
}

// A client that holds an application object, a level object and wrappers until it is killed.
TEST(AutomationHelper, Hold) {
  if (HelperMode() != "hold") GTEST_SKIP() << "a client process of the automation tests";
  TestApp();
  TBusClient c("holder");
  const QString app = c.CreateApp();
  const QString level = c.Get(app, "Level").toString();
  c.Object(level, "GetSector", {0});
  c.Object(level, "GetSurface", {1, 4});
  c.Object(level, "GetThing", {0});
  std::printf("READY\n");
  std::fflush(stdout);
  for (;;)
    QThread::sleep(1);
}

} // namespace
} // namespace mox::test
