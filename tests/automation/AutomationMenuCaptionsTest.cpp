// Menu captions as the user reads them: a plug-in's name from its description file, and the
// key-help items that show an '&', are shown as written and found by ExecuteMenu by the caption
// shown; a name too long for the screen is shown cut short and still found by its whole text.

#include "AutomationBusFixture.h"

#include "platform/QtText.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

class AutomationMenuCaptionsTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    savedBaseDir = BaseDir;
    BaseDir = dir.Path() + "/";
    fs::create_directories(dir / "plugins/R&D");
  }
  void TearDown() override {
    BaseDir = savedBaseDir;
    AutomationBusTest::TearDown();
  }
  // A plug-in that does nothing, named by its description file.
  void AddPlugin(const std::string& file, const std::string& name) {
    moxtest::WriteBytes(dir / ("plugins/" + file), "exit 0\n");
    moxtest::WriteBytes(dir / ("plugins/" + file + ".dsc"), "name=" + name + "\r\n");
  }
  // The entries of the menu bar's menu of that shown title, by the text each shows.
  QMenu* ShownMenu(QMenu* in, const QString& title) {
    const QList<QAction*> actions = in ? in->actions() : window->menuBar()->actions();
    for (QAction* a : actions)
      if (a->menu() && a->iconText() == title) return a->menu();
    return nullptr;
  }

  moxtest::TempDir dir;
  std::string savedBaseDir;
};

TEST_F(AutomationMenuCaptionsTest, CaptionsAreShownAsWrittenAndFoundAsShown) {
  const std::string longName = "Long " + std::string(3000, 'n') + " end";
  AddPlugin("odd.sh", "Odd & name");
  AddPlugin("long.sh", longName);
  AddPlugin("R&D/tool.sh", "Tool && more");
  Main().RebuildPluginsMenu();

  QMenu* plugins = ShownMenu(nullptr, "Plugins");
  ASSERT_NE(plugins, nullptr);
  std::vector<std::string> shown;
  for (QAction* a : plugins->actions())
    shown.push_back(FromQString(a->iconText()));
  // Sorted by file name: the folder, then long.sh, then odd.sh.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], "R&D");
  EXPECT_EQ(shown[2], "Odd & name");
  QMenu* rd = ShownMenu(plugins, "R&D");
  ASSERT_NE(rd, nullptr);
  ASSERT_EQ(rd->actions().size(), 1);
  EXPECT_EQ(FromQString(rd->actions()[0]->iconText()), "Tool && more");
  // The long name is cut short, so the menu stays narrower than the screen.
  const std::string cut = shown[1];
  EXPECT_EQ(cut.substr(0, 8), "Long nnn");
  EXPECT_LT(cut.size(), 200u);
  const int width = QFontMetrics(QApplication::font("QMenu")).horizontalAdvance(ToQString(cut));
  EXPECT_LT(width, window->screen()->geometry().width() / 2);

  QMenu* commands = ShownMenu(nullptr, "Commands");
  ASSERT_NE(commands, nullptr);
  QMenu* mapControl = ShownMenu(ShownMenu(commands, "Keyboard"), "Map Control");
  ASSERT_NE(mapControl, nullptr);
  EXPECT_EQ(FromQString(mapControl->actions()[6]->iconText().section('\t', 0, 0)), "Top view&grid");

  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const auto menu = [&](const std::string& path) {
      return c.Ok(app, "ExecuteMenu", {ToQString(path)}).value(0).toBool();
    };
    const struct {
      std::string path;
      bool found;
    } paths[] = {
        {"Plugins\\Odd & name", true},
        {"plugins\\ODD & NAME", true},
        {"Plugins\\Odd  name", false},
        {"Plugins\\Odd && name", false},
        {"Plugins\\R&D\\Tool && more", true},
        {"Plugins\\RD\\Tool & more", false},
        {"Plugins\\" + longName, true},
        {"Commands\\Keyboard\\Map Control\\Top view&grid", true},
        {"Commands\\Keyboard\\Map Control\\Right view&grid", true},
        {"Commands\\Keyboard\\Map Control\\Top viewgrid", false},
    };
    for (const auto& p : paths)
      EXPECT_EQ(menu(p.path), p.found) << p.path.substr(0, 60);
    // The Undo item names a plug-in's record as the plug-in wrote its name.
    c.Ok(app, "StartUndo", {"Odd & edit"});
    c.Ok(app, "SaveUndoForLight", {0, 0});
    EXPECT_TRUE(menu("Edit\\Undo Odd & edit"));
    EXPECT_FALSE(menu("Edit\\Undo Odd  edit"));
  });
  ServeUntilNoClients();
}

} // namespace
} // namespace mox::test
