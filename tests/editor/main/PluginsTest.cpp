/*
 * Tests the plug-in folder scanner, the per-file classifier, the description reader and the main
 * window's rebuild of its Plugins menu. Before each test, SetUp makes a fresh temporary root
 * holding a plugins folder with an empty x subfolder, and TearDown deletes it afterwards.
 * ScanPluginFolder turns the folder tree into sorted menu items whose click passes the plug-in's
 * path to a start callback. ClassifyPluginFile decides which files count as plug-ins and what
 * caption and description path each gets. ReadPluginDescription fills an item's caption and
 * shortcut from that description.
 */
#include "editor/main/Plugins.h"

#include "../../level/FuzzSeeds.h"
#include "FakeMainView.h"
#include "editor/main/MenuTree.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mox {
namespace {

namespace fs = std::filesystem;

class PluginsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The random seed and the test's name go into the folder name, so each test gets a folder of
    // its own.
    root = fs::temp_directory_path() /
           ("mox_plugins_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run under the same name are cleared before the tree is made.
    fs::remove_all(root);
    // The x subfolder always exists, so even an empty one is counted as a menu entry in the
    // rebuild test.
    fs::create_directories(root / "plugins" / "x");
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    // Each description written is also kept as a fuzz seed, e.g. tool.sh.dsc is kept as
    // plugin_tool.sh.dsc.
    if (p.extension() == ".dsc") moxtest::KeepFuzzSeed("plugin_" + p.filename().string(), text);
  }
  fs::path root;
};

TEST_F(PluginsTest, FolderBecomesMenuTree) {
  const fs::path plugins = root / "plugins";
  Write(plugins / "a.exe", "");
  Write(plugins / "b.txt", "");
  Write(plugins / "x" / "c.lnk", "");
  // The line without an equals sign is skipped without disturbing the two keys before it.
  Write(plugins / "x" / "c.dsc", "name=Cee\r\nkey=Ctrl+K\r\nno equals sign here\r\n");
  Write(plugins / "tool.sh", "");
  // KEY matches key once lowered, but " key" with its space does not, so the shortcut stays
  // Shift+F3; the bare "name" and the unknown foo change nothing.
  Write(plugins / "tool.sh.dsc", "Name=Tool\nKEY=Shift+F3\n key=Ctrl+Q\nname\nfoo=bar\n");
  Write(plugins / "run", "");
  // With no extension, only the owner's execute bit makes run a plug-in; run.dsc stays out even
  // when executable.
  fs::permissions(plugins / "run", fs::perms::owner_exec, fs::perm_options::add);
  Write(plugins / "run.dsc", "");
  fs::permissions(plugins / "run.dsc", fs::perms::owner_exec, fs::perm_options::add);

  TMenuItem menu;
  std::vector<std::string> started;
  ScanPluginFolder(plugins.string(), menu, [&](const std::string& p) { started.push_back(p); });
  // b.txt and both descriptions are left out.
  ASSERT_EQ(menu.Count(), 4); // a.exe, run, tool.sh, x: sorted by name
  EXPECT_EQ(menu.Items(0)->Caption, "a.exe");
  // The hint holds the full path that a click starts.
  EXPECT_EQ(menu.Items(0)->Hint, (plugins / "a.exe").string());
  EXPECT_EQ(menu.Items(0)->ShortCut, scNone);
  EXPECT_EQ(menu.Items(1)->Caption, "run");
  // Keys compared in lower case and not trimmed: " key" is another key.
  EXPECT_EQ(menu.Items(2)->Caption, "Tool");
  EXPECT_EQ(menu.Items(2)->ShortCut, ShortCut(VK_F3, ssShift));
  TMenuItem* x = menu.Items(3);
  EXPECT_EQ(x->Caption, "x");
  ASSERT_EQ(x->Count(), 1);
  EXPECT_EQ(x->Items(0)->Caption, "Cee");
  EXPECT_EQ(x->Items(0)->ShortCut, ShortCut('K', ssCtrl));
  EXPECT_EQ(x->Items(0)->ShownCaption(), "Cee\tCtrl+K");
  // The click starts the .lnk itself, not its description.
  EXPECT_TRUE(x->Items(0)->Click());
  EXPECT_EQ(started, (std::vector<std::string>{(plugins / "x" / "c.lnk").string()}));
}

TEST_F(PluginsTest, FileRules) {
  struct Case {
    const char* path;
    bool executable;
    bool isPlugin;
    const char* caption;
    const char* dsc;
  };
  // Extensions are matched in any case; a .lnk loses its extension in the caption and its
  // description replaces it, while the others keep theirs and append .dsc.
  const Case cases[] = {
      {"/p/tool.exe", false, true, "tool.exe", "/p/tool.exe.dsc"},
      {"/p/TOOL.EXE", false, true, "TOOL.EXE", "/p/TOOL.EXE.dsc"},
      {"/p/tool.lnk", false, true, "tool", "/p/tool.dsc"},
      {"/p/Tool.LNK", false, true, "Tool", "/p/Tool.dsc"},
      {"/p/s.js", false, true, "s.js", "/p/s.js.dsc"},
      {"/p/s.vbs", false, true, "s.vbs", "/p/s.vbs.dsc"},
      {"/p/s.bat", false, true, "s.bat", "/p/s.bat.dsc"},
      {"/p/s.sh", false, true, "s.sh", "/p/s.sh.dsc"},
      {"/p/readme.txt", false, false, "", ""},
      {"/p/bin", true, true, "bin", "/p/bin.dsc"},
      {"/p/bin.dsc", true, false, "", ""},
  };
  for (const Case& c : cases) {
    const TPluginFile f = ClassifyPluginFile(c.path, c.executable);
    EXPECT_EQ(f.IsPlugin, c.isPlugin) << c.path;
    EXPECT_EQ(f.Caption, c.caption) << c.path;
    EXPECT_EQ(f.DscPath, c.dsc) << c.path;
  }
}

TEST_F(PluginsTest, MissingFolderOrDescriptionChangesNothing) {
  TMenuItem menu;
  ScanPluginFolder((root / "none").string(), menu, [](const std::string&) {});
  EXPECT_EQ(menu.Count(), 0);
  TMenuItem item("", "keep");
  // A missing description leaves the item as it was.
  ReadPluginDescription((root / "none.dsc").string(), item);
  EXPECT_EQ(item.Caption, "keep");
}

TEST_F(PluginsTest, RebuildReplacesThePluginsMenu) {
  // Global messages, settings and hooks are reset so no earlier test's state leaks in.
  ResetMessages();
  ResetSettings();
  ResetLevelHooks();
  // The plugins folder is looked for under BaseDir, which ends in a slash.
  BaseDir = root.string() + "/";
  Write(root / "plugins" / "a.exe", "");
  TFakeMainView view;
  TMoxMain main(view);
  main.FormCreate();
  main.RebuildPluginsMenu();
  // A second rebuild replaces the entries rather than appending, so the count stays 2.
  main.RebuildPluginsMenu();
  TMenuItem* plugins = main.MenuItem("miPlugins");
  ASSERT_EQ(plugins->Count(), 2); // a.exe and the empty sub-folder x
  EXPECT_EQ(plugins->Items(0)->Caption, "a.exe");
  EXPECT_EQ(view.menuChanged.back(), "miPlugins");
  EXPECT_TRUE(plugins->Items(0)->Click());
  ASSERT_EQ(view.started.size(), 1u);
  // Each plug-in is started with the single argument /MOX.
  EXPECT_EQ(view.started[0].second, (std::vector<std::string>{"/MOX"}));
  // The plug-in is told the editor's own bus name; without the service the variable is removed,
  // never left as the editor inherited it.
  using TEnvironment = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(view.startedEnvironments[0], (TEnvironment{{"MOX_BUS_NAME", ""}}));
  SetPluginBusName(":1.42");
  EXPECT_TRUE(plugins->Items(0)->Click());
  // The bus name is cleared again so later tests start without one.
  SetPluginBusName("");
  ASSERT_EQ(view.startedEnvironments.size(), 2u);
  EXPECT_EQ(view.startedEnvironments[1], (TEnvironment{{"MOX_BUS_NAME", ":1.42"}}));
  ResetSettings();
}

} // namespace
} // namespace mox
