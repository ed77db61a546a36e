/*
 * Drives File > Import on the shown main window with the modal dialogs answered in the order they
 * open. ChooseFile queues an answer for the open dialog. A Dark Forces .lev is then followed by
 * the TDFImport options dialog, which needs its own queued answer. An .asc file is imported with
 * only the file dialog answered. Each import leaves the level unnamed and never saved.
 */
#include "MainWindowFixture.h"

#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/dfimport/DFImport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>

namespace mox {
namespace {

class ImportMenuTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    // Taken before the base SetUp and restored after its TearDown, so any change of the working
    // directory made by the window or an import is undone.
    cwd = std::filesystem::current_path();
    TShownMainWindowTest::SetUp();
  }
  void TearDown() override {
    TShownMainWindowTest::TearDown();
    std::filesystem::current_path(cwd);
    SetProjectDir("");
  }

  // The user chooses the file in the open dialog.
  static void ChooseFile(const std::string& path, QString* filter = nullptr) {
    // The path and the filter pointer are captured by value because the handler runs later, when
    // the dialog opens. The string that filter points to must outlive that call.
    test::WhenModal([path, filter](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      if (filter) *filter = dialog->nameFilters().join(";;");
      dialog->selectFile(QString::fromStdString(path));
      static_cast<QDialog*>(dialog)->accept();
    });
  }

  std::filesystem::path cwd;
  moxtest::TempDir dir;
};

TEST_F(ImportMenuTest, DarkForcesLevelIsImportedWithTheDialogsOptions) {
  // One sector with three vertices and three walls, each wall without an adjoin, textured with the
  // single ROCK.BM.
  const std::string lev = dir / "ROOM.LEV";
  moxtest::WriteBytes(
      lev, "TEXTURES 1\r\n TEXTURE: ROCK.BM\r\nNUMSECTORS 1\r\nSECTOR 0\r\n AMBIENT 31\r\n"
           " FLOOR ALTITUDE 0\r\n CEILING ALTITUDE -16\r\n LAYER 0\r\n VERTICES 3\r\n"
           "  X: 0 Z: 0\r\n  X: 0 Z: 16\r\n  X: 16 Z: 0\r\n WALLS 3\r\n"
           "  WALL LEFT: 0 RIGHT: 1 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
           "  WALL LEFT: 1 RIGHT: 2 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n"
           "  WALL LEFT: 2 RIGHT: 0 MID: 0 0 0 TOP: 0 0 0 BOT: 0 0 0 SIGN: -1 0 0 ADJOIN: -1\r\n");
  // The object file beside the level, named in lower case, supplies the one thing checked below.
  moxtest::WriteBytes(dir / "room.o", "OBJECTS 1\r\nCLASS: SAFE DATA: 0 X: 4 Y: 0 Z: 4 PCH: 0 "
                                      "YAW: 0 ROL: 0 DIFF: 1\r\n");
  QString filter;
  ChooseFile(lev, &filter);
  bool refused = false;
  test::WhenModal([&](QWidget* w) {
    auto* options = dynamic_cast<TDFImport*>(w);
    ASSERT_NE(options, nullptr);
    options->RBKeep->click();
    // A negative scale is refused and the options dialog stays open. The second click, with scale
    // 8, then proceeds.
    options->EBScale->setText("-8");
    options->BNProceed->click();
    refused = options->isVisible();
    options->EBScale->setText("8");
    options->BNProceed->click();
  });
  window->ActionOf("miImport")->trigger();
  EXPECT_TRUE(filter.contains("DF files")) << filter.toStdString();
  EXPECT_TRUE(refused);
  ASSERT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 5);
  EXPECT_EQ(Level->sectors[0]->surfaces[2]->Material, "ROCK.mat");
  EXPECT_DOUBLE_EQ(Level->PPU, 64.0);
  ASSERT_EQ(Level->Things.Count(), 1);
  // The imported object is placed in the imported sector.
  EXPECT_EQ(Level->Things[0]->Sec, Level->sectors[0]);
  // The import gives the level no file name, so it still counts as never saved.
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");
  EXPECT_TRUE(Main().NeverSaved);
}

TEST_F(ImportMenuTest, CancelledOptionsLeaveTheLevelAndAscNeedsNone) {
  const int sectors = Level->sectors.Count();
  moxtest::WriteBytes(dir / "any.lev", "NUMSECTORS 0\r\n");
  ChooseFile(dir / "any.lev");
  test::WhenModal([](QWidget* w) {
    auto* options = dynamic_cast<TDFImport*>(w);
    ASSERT_NE(options, nullptr);
    // Cancelling the options dialog after the file was chosen must not touch the level.
    options->BNCancel->click();
  });
  window->ActionOf("miImport")->trigger();
  EXPECT_EQ(Level->sectors.Count(), sectors);

  const std::string asc = dir / "scene.asc";
  // Two tri-meshes of one face each, which the checks below expect to become two sectors.
  moxtest::WriteBytes(asc, "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                           "Vertex 0: X:0 Y:0 Z:0\r\nVertex 1: X:1 Y:0 Z:0\r\n"
                           "Vertex 2: X:0 Y:1 Z:0\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n"
                           "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                           "Vertex 0: X:5 Y:0 Z:0\r\nVertex 1: X:6 Y:0 Z:0\r\n"
                           "Vertex 2: X:5 Y:1 Z:0\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n");
  // No options dialog is queued, so this import proceeds with only the file dialog answered.
  ChooseFile(asc);
  window->ActionOf("miImport")->trigger();
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");
}

} // namespace
} // namespace mox
