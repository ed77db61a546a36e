// File > Open and File > Import on the real main window (offscreen) through the container open
// dialog: a level file chosen inside a folder of a GOB written by the project's writer opens as
// a container path, a 3DO inside a GOB imports, and a plain level file opens as before.

#include "MainWindowFixture.h"

#include "../../level/CubeSector.h"
#include "../../windows/openfile/GobFixture.h"
#include "../../windows/pickers/PickerFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/files/ContainerCache.h"
#include "level/model/Level.h"
#include "platform/QtText.h"
#include "windows/openfile/GetFileOpen.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace mox {
namespace {

class OpenFromContainerTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    FreeContainerCache();
    Open()->OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  void TearDown() override {
    TShownMainWindowTest::TearDown();
    FreeContainerCache();
    std::filesystem::current_path(cwd);
  }
  TGetFileOpen* Open() { return window->FileCommands()->FileOpen(); }

  // When the file-open dialog shows, path is chosen in it; then, when the file is a container,
  // browse runs in the browser.
  void Choose(const std::string& path, std::function<void(TGetFileOpen&)> browse = {}) {
    TGetFileOpen* open = Open();
    moxtest::WhenShown(*open->OpenDialog, [open, path] {
      const QFileInfo file(ToQPath(path));
      open->OpenDialog->setDirectory(file.absolutePath());
      for (QAbstractItemView* view : open->OpenDialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->selectionModel()->clearSelection();
      open->OpenDialog->findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
      static_cast<QDialog*>(open->OpenDialog)->accept();
    });
    if (browse) moxtest::WhenShown(*open, [open, browse] { browse(*open); });
  }
  static void Enter(TGetFileOpen& b, const char* line) {
    const auto found = b.DirList->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line;
    moxtest::ClickRow(b.DirList, b.DirList->indexFromItem(found.front()), true);
  }

  std::filesystem::path cwd = std::filesystem::current_path();
  moxtest::TempDir tmp;
};

TEST_F(OpenFromContainerTest, CtrlOOpensALevelInsideAFolderOfAGob) {
  const std::string file = test::WriteLevelFile(tmp.Path() + "/src", [](TJKLevel& lev) {
    test::AddCubeSector(lev, 0, 0, 0);
    test::AddCubeSector(lev, 1, 0, 0);
  });
  const std::string gob = tmp / "Episode.gob";
  moxtest::WriteGob2(gob, {{"jkl\\Lev.jkl", moxtest::ReadBytes(file)},
                           {"mat\\dflt.mat", "m"},
                           {"readme.txt", "r"}});
  std::vector<std::string> root;
  Choose(gob, [&](TGetFileOpen& b) {
    for (int i = 0; i < b.DirList->count(); ++i)
      root.push_back(FromQString(b.DirList->item(i)->text()));
    Enter(b, "[jkl]");
    Enter(b, "lev.jkl");
  });
  QTest::keyClick(window->MapArea(), Qt::Key_O, Qt::ControlModifier);
  QCoreApplication::processEvents();
  // The open filter lists levels and containers; the text file is left out.
  EXPECT_EQ(root, (std::vector<std::string>{"[jkl]", "[mat]"}));
  const std::string path = gob + ">jkl\\lev.jkl";
  EXPECT_EQ(Main().LevelFile, path);
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_TRUE(Main().NeedSaveAs);
  EXPECT_EQ(window->windowTitle(), ToQPath("Mox - " + path));
}

TEST_F(OpenFromContainerTest, ImportTakesA3DOFromInsideAGobAndOpenTakesAPlainFile) {
  const std::string model = moxtest::ReadBytes(std::string(MOX_TEST_DATA) + "/model3do/two_meshes.3do");
  ASSERT_FALSE(model.empty());
  const std::string gob = tmp / "models.gob";
  moxtest::WriteGob2(gob, {{"3do\\two.3do", model}});
  Choose(gob, [&](TGetFileOpen& b) {
    Enter(b, "[3do]");
    Enter(b, "two.3do");
  });
  Main().MenuItem("miImport")->Click();
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");

  const std::string file = test::WriteLevelFile(tmp.Path() + "/disk", [](TJKLevel& lev) {
    test::AddCubeSector(lev, 0, 0, 0);
  });
  Main().Changed = false;
  bool browsed = false;
  Choose(file, [&](TGetFileOpen&) { browsed = true; });
  Main().MenuItem("miOpen")->Click();
  EXPECT_FALSE(browsed);
  EXPECT_EQ(Main().LevelFile, file);
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_FALSE(Main().NeedSaveAs);
}

} // namespace
} // namespace mox
