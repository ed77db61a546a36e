// File > Import on the real main window (offscreen), with the shipped data loaded: an ASC scene,
// a Dark Forces level and a 3DO model whose level no level file could hold are each refused with
// one Error that names the sector and why, before the open level changes: it keeps its items,
// its undo records, its file name and its modified state. An import the files can hold still
// replaces the level.

#include "MainWindowFixture.h"
#include "OpenDialogChoice.h"

#include "../../level/DFLevelText.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "windows/dfimport/DFImport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include <string>
#include <vector>

namespace mox {
namespace {

class ImportOnMainWindowTest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    Open()->OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  }
  TGetFileOpen* Open() { return window->FileCommands()->FileOpen(); }

  // File > Import of the file at path, chosen in the file-open dialog; a Dark Forces level (a
  // LEV) is taken at the scale given in the DF Import dialog, which only it shows.
  void Import(const std::string& path, const char* scale = "40") {
    test::ChooseWhenShown(*Open(), path);
    if (QFileInfo(ToQPath(path)).suffix().toUpper() == "LEV") {
      TDFImport& options = *window->FileCommands()->DFImportDialog();
      moxtest::WhenShown(options, [&options, scale] {
        options.EBScale->setText(scale);
        options.BNProceed->click();
      });
    }
    Main().MenuItem("miImport")->Click();
    QCoreApplication::processEvents();
  }
  // The open level as its project file writes it.
  std::string ProjectText() {
    const std::string path = tmp / "dump.mox";
    Level->SaveToMox(path);
    return moxtest::ReadBytes(path);
  }

  moxtest::TempDir tmp;
};

// A scene of one mesh, its second vertex x from the first.
std::string AscTriangle(const char* x) {
  return std::string("Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                     "Vertex 0: X:0 Y:0 Z:0\r\nVertex 1: X:") +
         x + " Y:0 Z:0\r\nVertex 2: X:0 Y:1 Z:0\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n";
}

TEST_F(ImportOnMainWindowTest, AnImportNoFileCouldHoldIsRefusedAndTheOpenLevelStays) {
  const test::TShippedDataFolder data;
  const std::string file = test::OpenGameShapedLevel(Main(), tmp.Path());
  ASSERT_FALSE(file.empty());
  ASSERT_GE(TemplateLib->IndexOfName("walkplayer"), 0);
  // An edit by keys, which Undo takes back afterwards: the level is modified.
  ASSERT_TRUE(test::ExtrudeByKeys(*window));
  const int sectors = Level->sectors.Count() - 1;
  ASSERT_TRUE(Main().Changed);
  const size_t records = UndoStack.size();
  const std::string before = ProjectText();
  const QString title = window->windowTitle();

  // The files: an ASC mesh with two vertices 0.00001 apart; a Dark Forces level whose second
  // room has a wall of 0.000125 (at scale 400) past the first room's corner, which the JKL would
  // pool as one vertex; a 3DO model whose first mesh has two vertices 0.00001 apart.
  const std::string asc = tmp / "near.asc";
  moxtest::WriteBytes(asc, AscTriangle("0.00001"));
  moxtest::TDFLevText lev;
  lev.Add(moxtest::Square(0, 0, 8));
  lev.Add({{0, -8}, {0, 0}, {7.98, 0}, {8.03, 0}, {8, -8}}).name = "LEDGE";
  const std::string levPath = tmp / "LEDGE.LEV";
  moxtest::WriteBytes(levPath, lev.Text());
  moxtest::WriteBytes(tmp / "LEDGE.O", "O 1.1\r\nOBJECTS 0\r\n");
  std::string model = moxtest::ReadBytes(std::string(MOX_TEST_DATA) + "/model3do/two_meshes.3do");
  ASSERT_NE(model.find("1: 2 0 0 0"), std::string::npos);
  model.replace(model.find("1: 2 0 0 0"), 10, "1: 0.00001 0 0 0");
  const std::string model3do = tmp / "near.3do";
  moxtest::WriteBytes(model3do, model);

  const char* joined =
      "vertices 0 and 1 lie within 0.0001 of each other: the JKL would write them as one vertex";
  struct TCase {
    std::string path;
    const char* scale;
    std::string fault;
  };
  const TCase cases[] = {
      {asc, "40", std::string("Sector 0 ") + joined + ". Sector 0 is made from the mesh at line 1."},
      {levPath, "400",
       "Sector 1 vertices 1 and 2 would be written as one vertex, as the JKL joins vertices "
       "within 0.0001 of each other. Sector 1 is made from Dark Forces sector 1 (LEDGE)."},
      {model3do, "40", std::string("Sector 0 ") + joined + ". Sector 0 is made from mesh 0 (BOX0)."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    ResetMessages();
    // "No" to the question whether to save the changed level first.
    RecordedMessages().boxAnswer = IDNO;
    Import(c.path, c.scale);
    EXPECT_EQ(RecordedMessages().boxes,
              (std::vector<std::string>{"The project was changed. Save?",
                                        "Can't import " + c.path + ": " + c.fault +
                                            " No level file could hold the level it would make, "
                                            "so the open level stays as it is"}));
    EXPECT_EQ(ProjectText(), before);
    EXPECT_EQ(UndoStack.size(), records);
    EXPECT_EQ(GetUndoName(), "Extrude surface");
    EXPECT_EQ(Main().LevelFile, file);
    EXPECT_FALSE(Main().NeedSaveAs);
    EXPECT_TRUE(Main().Changed);
    EXPECT_EQ(window->windowTitle(), title);
  }
  // Edit > Undo still takes the edit back, and the level saves.
  QMenu* edit = window->ActionOf("miEdit")->menu();
  ASSERT_NE(edit, nullptr);
  emit edit->aboutToShow();
  QAction* undo = window->ActionOf("miUndo");
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), "&Undo Extrude surface\tCtrl+Z");
  undo->trigger();
  EXPECT_EQ(Level->sectors.Count(), sectors);
  EXPECT_TRUE(Main().SaveJKLToPath(tmp / "saved.jkl"));

  // A scene the files can hold replaces the level, as an import does.
  ResetMessages();
  RecordedMessages().boxAnswer = IDNO;
  const std::string good = tmp / "good.asc";
  moxtest::WriteBytes(good, AscTriangle("1"));
  Import(good);
  ASSERT_EQ(Level->sectors.Count(), 1);
  ASSERT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Main().LevelFile, "Untitled.mox");
  EXPECT_TRUE(Main().NeverSaved);
  EXPECT_FALSE(Main().Changed);
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"The project was changed. Save?"});
}

} // namespace
} // namespace mox
