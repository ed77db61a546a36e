// File > Open and File > Import on the real main window (offscreen) through the container open
// dialog: a level file chosen inside a folder of a GOB written by the project's writer opens as
// a container path, a 3DO inside a GOB imports, and a plain level file opens as before; a Dark
// Forces level inside a Dark Forces GOB imports with its objects after the DF Import dialog, and
// an ASC scene imports without it.

#include "MainWindowFixture.h"
#include "OpenDialogChoice.h"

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
#include "windows/dfimport/DFImport.h"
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
#include <QRadioButton>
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

  // When the file-open dialog shows, path is chosen in it (with the file type whose name begins
  // with type, when one is given); then, when the file is a container, browse runs in the
  // browser.
  void Choose(const std::string& path, std::function<void(TGetFileOpen&)> browse = {},
              const QString& type = {}) {
    TGetFileOpen* open = Open();
    test::ChooseWhenShown(*open, path, type);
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
  // The 3DOs are listed in the container under their own file type; the first one offered is
  // that of the Dark Forces levels.
  Choose(
      gob,
      [&](TGetFileOpen& b) {
        Enter(b, "[3do]");
        Enter(b, "two.3do");
      },
      "JK 3DOs");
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

// A Dark Forces room of 16 by 16 units (a triangle) and its objects: the player inside it.
constexpr char kRoomLev[] =
    "TEXTURES 1\r\n TEXTURE: ROCK.BM\r\nNUMSECTORS 1\r\nSECTOR 0\r\n AMBIENT 31\r\n"
    " FLOOR ALTITUDE 0\r\n CEILING ALTITUDE -16\r\n LAYER 0\r\n VERTICES 3\r\n"
    "  X: 0 Z: 0\r\n  X: 0 Z: 16\r\n  X: 16 Z: 0\r\n WALLS 3\r\n"
    "  WALL LEFT: 0 RIGHT: 1 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
    "  WALL LEFT: 1 RIGHT: 2 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
    "  WALL LEFT: 2 RIGHT: 0 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n";
constexpr char kRoomO[] =
    "OBJECTS 1\r\nCLASS: SAFE DATA: 0 X: 4 Y: 0 Z: 4 PCH: 0 YAW: 0 ROL: 0 DIFF: 1\r\n";

TEST_F(OpenFromContainerTest, ImportTakesADarkForcesLevelFromInsideAGobAfterItsOptions) {
  const std::string gob = tmp / "dark.gob";
  moxtest::WriteBytes(gob, moxtest::MakeOldGob({{"ROOM.LEV", kRoomLev}, {"ROOM.O", kRoomO}}));
  Choose(gob, [&](TGetFileOpen& b) { Enter(b, "ROOM.LEV"); });
  TDFImport& options = *window->FileCommands()->DFImportDialog();
  bool refused = false;
  moxtest::WhenShown(options, [&] {
    options.RBKeep->click();
    options.EBScale->setText("-8");
    options.BNProceed->click();
    refused = options.isVisible();
    options.EBScale->setText("8");
    options.BNProceed->click();
  });
  Main().MenuItem("miImport")->Click();
  EXPECT_TRUE(refused);
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 5);
  EXPECT_EQ(Level->sectors[0]->surfaces[2]->Material, "ROCK.mat");
  EXPECT_DOUBLE_EQ(Level->PPU, 64.0);
  // The O file is read from beside the LEV, inside the container.
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Things[0]->Sec, Level->sectors[0]);
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");
  EXPECT_TRUE(Main().NeverSaved);
}

TEST_F(OpenFromContainerTest, CancelledDarkForcesOptionsKeepTheLevelAndAnAscNeedsNone) {
  const int sectors = Level->sectors.Count();
  moxtest::WriteBytes(tmp / "room.lev", kRoomLev);
  Choose(tmp / "room.lev");
  TDFImport& options = *window->FileCommands()->DFImportDialog();
  moxtest::WhenShown(options, [&] { options.BNCancel->click(); });
  Main().MenuItem("miImport")->Click();
  EXPECT_EQ(Level->sectors.Count(), sectors);

  const std::string asc = tmp / "scene.asc";
  moxtest::WriteBytes(asc, "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                           "Vertex 0: X:0 Y:0 Z:0\r\nVertex 1: X:1 Y:0 Z:0\r\n"
                           "Vertex 2: X:0 Y:1 Z:0\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n"
                           "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                           "Vertex 0: X:5 Y:0 Z:0\r\nVertex 1: X:6 Y:0 Z:0\r\n"
                           "Vertex 2: X:5 Y:1 Z:0\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n");
  Choose(asc);
  Main().MenuItem("miImport")->Click();
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");
}

} // namespace
} // namespace mox
