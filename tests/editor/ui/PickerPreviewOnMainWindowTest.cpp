// The resource picker's previews as the running editor has them: the item editor on the real
// main window opens the material picker from its +MATERIAL row by a double click, the picker
// shows the clicked material in the level's colours, and OK and Enter put it on the surface.

#include "ItemEditorOnMainWindow.h"
#include "QtApp.h"

#include "../../windows/pickers/PreviewFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/undo/Undo.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Shapes.h"
#include "platform/GuiThreadQueue.h"
#include "platform/QtText.h"
#include "windows/common/FieldGrid.h"
#include "windows/itemeditor/ItemEditForm.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"
#include "windows/pickers/ResPreviewer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace mox {
namespace {

class PickerPreviewOnMainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    world = std::make_unique<moxtest::TPickerWorld>();
    moxtest::MakePreviewGame(*world);
    InstallGuiThreadQueue();
    InitShapes();
    ClearUndoBuffer();
    InstallUndoHook();
    test::ShowMainWindowWithItemEditor(window, form);
    // The new level the editor starts with has no project folder; the test's level has one.
    SetProjectDir(world->tmp.Path() + "/Proj/");
    dialogs = std::make_unique<TPickerDialogs>(window.get());
    SetPickers(dialogs.get());
    previewer = std::make_unique<TResPreviewer>(std::make_unique<moxtest::TRecordingPlayer>(sound));
    dialogs->ResPicker().SetPreview(previewer.get());
  }
  void TearDown() override {
    dialogs->ResPicker().SetPreview(nullptr);
    previewer.reset();
    SetPickers(nullptr);
    dialogs.reset();
    test::FreeMainWindowWithItemEditor(window, form);
    UninstallUndoHook();
    ClearUndoBuffer();
    FreeShapes();
    RemoveGuiThreadQueue();
    world.reset();
  }

  std::unique_ptr<moxtest::TPickerWorld> world;
  std::vector<std::string> sound;
  std::unique_ptr<TMoxMainWindow> window;
  std::unique_ptr<TItemEditForm> form;
  std::unique_ptr<TPickerDialogs> dialogs;
  std::unique_ptr<TResPreviewer> previewer;
};

TEST_F(PickerPreviewOnMainWindowTest, TheMaterialRowOpensThePickerThatShowsTheLevelsColours) {
  Level->MasterCMP = "Mine.cmp";
  window->Main().SetMapMode(mmSurface);
  window->Main().SetCurSF(0, 2);
  TFieldGrid* grid = form->SGFields;
  int row = -1;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->Cell(0, r) == "+MATERIAL") row = r;
  ASSERT_GE(row, 0);

  TResPicker& picker = dialogs->ResPicker();
  QString cmp, details;
  QRgb shown = 0;
  bool imageShown = false;
  moxtest::WhenShown(picker, [&] {
    cmp = picker.CBCMPs->currentText();
    for (QTreeWidgetItemIterator it(picker.TVGroups); *it; ++it)
      if ((*it)->text(0) == "mat\\") picker.TVGroups->setCurrentItem(*it);
    moxtest::ClickRow(picker.ResList, picker.ResList->model()->index(0, 0));
    imageShown = QTest::qWaitFor([&] { return picker.BMPreview->isVisible(); }, 5000);
    shown = picker.BMPreview->pixmap().toImage().pixel(3, 2);
    details = picker.LBDetails->text();
    picker.BNOK->click();
  });
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());

  EXPECT_TRUE(imageShown);
  EXPECT_EQ(cmp, "Mine.cmp");
  EXPECT_EQ(shown, qRgb(200, 10, 20));
  EXPECT_EQ(details, "Width 8 height 4");
  // The picked name waits in its cell for Enter.
  EXPECT_EQ(grid->Cell(1, row), "Floor.mat");
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(Level->sectors.GetItem(0)->surfaces.GetItem(2)->Material, "Floor.mat");
  EXPECT_FALSE(previewer->Running());
}

// A damaged material clicked in the picker: its message where the picture was and a line in the
// Messages window, with no message box to stop the clicking and no window brought up over it.
TEST_F(PickerPreviewOnMainWindowTest, ADamagedMaterialIsALineInTheMessagesWithoutABox) {
  TResPicker& picker = dialogs->ResPicker();
  QString details;
  bool reported = false;
  size_t boxes = 0;
  const auto threadLines = [] {
    std::vector<std::string> out;
    for (const std::string& line : RecordedMessages().lines)
      if (line.find("Exception in thread: ") != std::string::npos) out.push_back(line);
    return out;
  };
  int bringUps = 0;
  std::vector<std::string> clickedLines;
  moxtest::WhenShown(picker, [&] {
    boxes = RecordedMessages().boxes.size();
    bringUps = RecordedMessages().bringUps;
    // The preview of the material shown as the picker opens may report before the click; what
    // the click reports comes after it, and a late result of the earlier preview is dropped.
    const size_t before = threadLines().size();
    moxtest::ClickGroupRow(picker, "res2.gob>mat", 0);
    reported = QTest::qWaitFor([&] { return threadLines().size() > before; }, 5000);
    const std::vector<std::string> all = threadLines();
    clickedLines.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    details = picker.LBDetails->text();
    boxes = RecordedMessages().boxes.size() - boxes;
    picker.reject();
  });
  // The picker opened as the user opens it, from the surface's +MATERIAL row.
  window->Main().SetMapMode(mmSurface);
  window->Main().SetCurSF(0, 2);
  TFieldGrid* grid = form->SGFields;
  int row = -1;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->Cell(0, r) == "+MATERIAL") row = r;
  ASSERT_GE(row, 0);
  const QRect cell = grid->visualRect(grid->model()->index(row, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_TRUE(reported);
  EXPECT_EQ(details, "Damaged MAT file");
  EXPECT_EQ(boxes, 0u);
  EXPECT_EQ(clickedLines, std::vector<std::string>{"Info: Exception in thread: Damaged MAT file"});
  // The Messages window is not brought up over the picker the user is clicking in.
  EXPECT_EQ(RecordedMessages().bringUps, bringUps);
}

} // namespace
} // namespace mox
