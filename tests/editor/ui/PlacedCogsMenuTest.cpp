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
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/cogs/CogForm.h"
#include "windows/common/FieldGrid.h"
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
#include <filesystem>
#include <initializer_list>
#include <tuple>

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

// The tests' settings, hooks and search folders fresh, and put back afterwards.
class PlacedCogsMenu : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ClearUndoBuffer();
    ResContainers = {};
  }
  void TearDown() override {
    ClearUndoBuffer();
    SetProjectDir("");
    std::filesystem::current_path(cwd_);
    ResContainers = saved_;
    test::ReleaseLevelGlobals();
  }
  // A placed COG "door.cog" with values of these names, COG types and value types.
  static TCOG* AddDoorCog(TJKLevel& lev,
                          std::initializer_list<std::tuple<const char*, uint8_t, uint8_t>> values) {
    TCOG* door = lev.Cogs.Add(std::make_unique<TCOG>());
    door->FileName = "door.cog";
    for (auto [name, type, vtype] : values) {
      TCOGValue* v = door->vals.Add(std::make_unique<TCOGValue>());
      v->Name = name;
      v->cogtype = type;
      v->vtype = vtype;
    }
    return door;
  }

  moxtest::TempDir dir;

private:
  const std::array<std::string, kResContainerCount> saved_ = ResContainers;
  // Opening a level makes its project folder the current one; the test puts it back.
  const std::filesystem::path cwd_ = std::filesystem::current_path();
};

TEST_F(PlacedCogsMenu, ListsTheOpenedLevelsCogsAndAddsOneThatMustBeSaved) {
  moxtest::WriteBytes(dir / "cog/door.cog", "symbols\nmaterial mat\nint speed=2\nend\n");
  moxtest::WriteBytes(dir / "cog/lift.cog", "symbols\nint floors=3\nend\n");
  const std::string file = test::WriteLevelFile(dir.Path(), [](TJKLevel& lev) {
    test::AddCubeSector(lev);
    TCOG* door = AddDoorCog(lev, {{"mat", ctMaterial, vtString}, {"speed", ctInt, vtInteger}});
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
}

// The value grid shows the shown COG's values as they are after every change: U in the map,
// the deletion of the sector a value names or of one before it, Ctrl+Z; a text typed for another
// value and not yet accepted stays there to be accepted.
TEST_F(PlacedCogsMenu, TheValueGridFollowsEveryChangeOfTheShownCog) {
  moxtest::WriteBytes(dir / "cog/door.cog", "symbols\nsector door0\nint speed=2\nend\n");
  const std::string file = test::WriteLevelFile(dir.Path(), [](TJKLevel& lev) {
    for (int x : {0, 2, 4})
      test::AddCubeSector(lev, x, 0, 0);
    TCOG* door = AddDoorCog(lev, {{"door0", ctSector, vtInteger}, {"speed", ctInt, vtInteger}});
    door->vals[1]->Int = 4;
  });

  {
    TMoxMainWindow window;
    InstallUndoHook();
    TCogForm cogs(window.Main(), &window);
    window.SetWindow(TMoxWindow::PlacedCogs, &cogs);
    TPickerDialogs pickers(&window);
    SetPickers(&pickers);
    // As the program wires it: U picks the COG value in the resource picker.
    window.Main().Parts.PickCOGValue = [](int& cogIndex, int& valueIndex, int cogType) {
      return Pickers().PickCOGValue(cogIndex, valueIndex, cogType);
    };
    window.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.Main().OpenLevel(file));
    const auto inMap = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      window.activateWindow();
      window.MapArea()->setFocus();
      QCoreApplication::processEvents();
      QTest::keyClick(window.MapArea(), key, mods);
      // The map's paint follows the change.
      QCoreApplication::processEvents();
    };
    inMap(Qt::Key_F7);
    ASSERT_TRUE(cogs.isVisible());
    const auto shows = [&](const char* door0, const char* speed, const char* row) {
      EXPECT_EQ(cogs.SGVals->Cell(1, 0), door0);
      EXPECT_EQ(cogs.SGVals->Cell(1, 1), speed);
      EXPECT_EQ(cogs.LVCOGs->topLevelItem(0)->text(1).toStdString(), row);
    };
    shows("-1", "4", " door0=-1 speed=4");

    // U on sector 2: the user picks door0 of the COG.
    window.Main().SetMapMode(mmSector);
    window.Main().CurSC = 2;
    TResPicker& picker = pickers.ResPicker();
    moxtest::WhenShown(picker, [&] {
      picker.TVGroups->setCurrentItem(picker.TVGroups->topLevelItem(0));
      const QList<QListWidgetItem*> found = picker.ResList->findItems("door0", Qt::MatchExactly);
      if (!found.isEmpty())
        moxtest::ClickRow(picker.ResList, picker.ResList->indexFromItem(found.front()));
      picker.BNOK->click();
    });
    inMap(Qt::Key_U);
    ASSERT_EQ(Level->Cogs[0]->vals[0]->ObjSector(), Level->sectors[2]);
    shows("2", "4", " door0=2 speed=4");

    // A text typed for speed, not yet accepted, when the map deletes sector 0: door0 now names
    // sector 1, and the typed text waits.
    QTest::mouseClick(cogs.SGVals->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cogs.SGVals->visualRect(cogs.SGVals->model()->index(1, 1)).center());
    QLineEdit* ed = cogs.SGVals->Editor();
    ASSERT_NE(ed, nullptr);
    ed->selectAll();
    QTest::keyClicks(ed, "7");
    window.Main().CurSC = 0;
    inMap(Qt::Key_Delete);
    ASSERT_EQ(Level->sectors.Count(), 2);
    shows("1", "7", " door0=1 speed=4");
    // Deleting the sector it names: none.
    window.Main().CurSC = 1;
    inMap(Qt::Key_Delete);
    shows("-1", "7", " door0=-1 speed=4");
    // Ctrl+Z brings it back, and door0 names it again.
    inMap(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Level->sectors.Count(), 2);
    EXPECT_EQ(cogs.SGVals->Cell(1, 0), "1");
    EXPECT_EQ(cogs.LVCOGs->topLevelItem(0)->text(1).toStdString(), " door0=1 speed=4");

    SetPickers(nullptr);
    window.Main().Parts.PickCOGValue = nullptr;
    window.Main().Changed = false;
    window.SetWindow(TMoxWindow::PlacedCogs, nullptr);
  }
}

} // namespace
} // namespace mox
