// The Placed Cogs window on the real main window, wired as the program block wires it: it lists
// the COGs of the level the user opens, comes up from its menu item and F7, a COG added there is
// in the level's COG list and makes closing ask to save, and the consistency checker's Go to on
// a COG finding selects that COG in it.

#include "MainWindowFixture.h"
#include "ToolWindowPlace.h"

#include "../../LevelGlobals.h"
#include "../../windows/pickers/PickerFixtures.h"

#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/base/Messages.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/cogs/CogForm.h"
#include "windows/consistency/ConsistencyWindow.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <array>

namespace mox {
namespace {

// The save question gets Cancel; Error boxes (the templates are not there in the tests) OK.
class TCancellingBoxes : public IMessageBox {
public:
  std::vector<std::string> questions;
  int Show(const std::string& text, const std::string& caption, int) override {
    if (caption == "Error") return IDOK;
    questions.push_back(text);
    return IDCANCEL;
  }
};

TEST(PlacedCogsMenu, ListsTheOpenedLevelsCogsAndAddsOneThatMustBeSaved) {
  TestApp();
  ResetMessages();
  ResetSettings();
  ResetLevelHooks();
  const std::array<std::string, kResContainerCount> saved = ResContainers;
  ResContainers = {};
  // Opening a level makes its project folder the current one; the test puts it back.
  const auto cwd = std::filesystem::current_path();
  moxtest::TempDir dir;
  moxtest::WriteBytes(dir / "cog/door.cog", "symbols\nmaterial mat\nint speed=2\nend\n");
  moxtest::WriteBytes(dir / "cog/lift.cog", "symbols\nint floors=3\nend\n");
  const std::string file = test::WriteLevelFile(dir.Path(), [](TJKLevel& lev) {
    test::AddCubeSector(lev);
    TCOG* door = lev.Cogs.Add(std::make_unique<TCOG>());
    door->FileName = "door.cog";
    for (auto [name, type, vtype] :
         {std::tuple{"mat", ctMaterial, vtString}, {"speed", ctInt, vtInteger}}) {
      TCOGValue* v = door->vals.Add(std::make_unique<TCOGValue>());
      v->Name = name;
      v->cogtype = type;
      v->vtype = vtype;
    }
    door->vals[0]->String = "wall.bmp"; // not a material: the checker reports the COG
    door->vals[1]->Int = 4;
  });
  TCancellingBoxes boxes;
  SetMessageBox(&boxes);

  {
    TMoxMainWindow window;
    TCogForm cogs(window.Main(), &window);
    window.SetWindow(TMoxWindow::PlacedCogs, &cogs);
    TConsistencyForm consistency;
    consistency.Attach(window.Main());
    window.SetWindow(TMoxWindow::ConsistencyCheck, &consistency);
    window.show();
    QCoreApplication::processEvents();
    // The reader finds the level's scripts in the level's own project folder.
    window.Main().OpenLevel(file);
    QCoreApplication::processEvents();

    // The opened level's COG is listed, read through its script.
    ASSERT_EQ(cogs.LVCOGs->topLevelItemCount(), 1);
    EXPECT_EQ(cogs.LVCOGs->topLevelItem(0)->text(0), "DOOR.COG");
    EXPECT_EQ(cogs.LVCOGs->topLevelItem(0)->text(1), " mat=WALL.BMP speed=4");
    EXPECT_FALSE(cogs.isVisible());
    QAction* item = window.ActionOf("miPlacedCogs");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(cogs.isVisible());
    // Its first showing leaves the main window's menu bar and edit-mode buttons free.
    EXPECT_TRUE(test::LeavesTheBarsFree(window, cogs));
    cogs.hide();
    const auto pressInMap = [&](Qt::Key key) {
      // The user clicks into the map first: the key goes to the main window.
      window.activateWindow();
      window.MapArea()->setFocus();
      QCoreApplication::processEvents();
      QTest::keyClick(window.MapArea(), key);
    };
    pressInMap(Qt::Key_F7);
    EXPECT_TRUE(cogs.isVisible());

    // "Add Cog...": the script chosen is read and appended to the level.
    EXPECT_FALSE(window.Main().Changed);
    TPickerDialogs pickers(&window);
    SetPickers(&pickers);
    TResPicker& picker = pickers.ResPicker();
    moxtest::WhenShown(picker, [&] {
      moxtest::TypeText(picker.EBResName, "lift.cog");
      picker.BNOK->click();
    });
    QTest::mouseClick(cogs.BNAdd, Qt::LeftButton);
    SetPickers(nullptr);
    ASSERT_EQ(Level->Cogs.Count(), 2);
    EXPECT_EQ(Level->Cogs[1]->FileName, "lift.cog");
    ASSERT_EQ(cogs.LVCOGs->topLevelItemCount(), 2);
    EXPECT_EQ(cogs.LVCOGs->topLevelItem(1)->text(1), " floors=3");
    EXPECT_EQ(cogs.windowTitle(), "Placed Cogs - COG 1: lift.cog");
    EXPECT_TRUE(window.Main().Changed);

    // The checker's finding on COG 0: Go to selects it here.
    pressInMap(Qt::Key_F10);
    ASSERT_TRUE(consistency.isVisible());
    ASSERT_EQ(consistency.Errors->count(), 1);
    EXPECT_EQ(consistency.Errors->item(0)->text(), "Incorrect file name for parameter mat; Cog 0");
    cogs.hide();
    consistency.BNGoto->click();
    EXPECT_TRUE(cogs.isVisible());
    EXPECT_EQ(cogs.SelectedRow(), 0);
    EXPECT_EQ(cogs.windowTitle(), "Placed Cogs - COG 0: DOOR.COG");

    // Closing asks to save; Cancel keeps the editor open.
    window.close();
    EXPECT_EQ(boxes.questions, std::vector<std::string>{"The project was changed. Save?"});
    EXPECT_TRUE(window.isVisible());
    window.Main().Changed = false;
    window.SetWindow(TMoxWindow::PlacedCogs, nullptr);
  }
  SetMessageBox(nullptr);
  SetProjectDir("");
  std::filesystem::current_path(cwd);
  ResContainers = saved;
  test::ReleaseLevelGlobals();
}

} // namespace
} // namespace mox
