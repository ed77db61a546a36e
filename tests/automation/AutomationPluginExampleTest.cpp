// The example plug-in of the README: the script kept in scripts/plugins is the one the README
// shows, and run as it is it lists the sectors of the level open in the editor.

#include "AutomationBusFixture.h"

#include <QProcess>

#include <fstream>
#include <sstream>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

using AutomationPluginExampleTest = AutomationBusTest;

const fs::path kSourceRoot = fs::path(MOX_TEST_DATA).parent_path().parent_path();

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first python block after the README's Plug-ins heading.
std::string ReadmeExample() {
  const std::string readme = FileText(kSourceRoot / "README.md");
  const size_t section = readme.find("\n## Plug-ins\n");
  if (section == std::string::npos) return {};
  const std::string open = "```python\n";
  const size_t start = readme.find(open, section);
  if (start == std::string::npos) return {};
  const size_t end = readme.find("\n```\n", start + open.size());
  if (end == std::string::npos) return {};
  return readme.substr(start + open.size(), end + 1 - start - open.size());
}

TEST_F(AutomationPluginExampleTest, TheReadmesPluginListsTheSectors) {
  const fs::path script = kSourceRoot / "scripts" / "plugins" / "list-sectors.py";
  ASSERT_TRUE(fs::exists(script));
  EXPECT_EQ(ReadmeExample(), FileText(script));
  EXPECT_NE(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::none);

  Main().LevelFile = "rooms.jkl";
  Level->sectors[0]->Layer = 0;
  Level->sectors[1]->Layer = 1;
  QProcess plugin;
  plugin.setProgram(QString::fromStdString(script.string()));
  plugin.setArguments({"/MOX"});
  plugin.start();
  ASSERT_TRUE(ServeUntil([&] { return plugin.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(plugin.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(plugin.exitCode(), 0) << plugin.readAllStandardError().toStdString();
  EXPECT_EQ(plugin.readAllStandardOutput().toStdString(),
            "rooms.jkl: 2 sectors\n"
            "sector 0: 8 vertices, 6 surfaces, layer Default\n"
            "sector 1: 8 vertices, 6 surfaces, layer Rooms\n");
  ServeUntilNoClients();
}

} // namespace
} // namespace mox::test
