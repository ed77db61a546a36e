// The keyboard command set on the real main window: Qt key events in the map run the commands of
// the editor's key codes, the keys change the shown level and view, and a new user's first edits
// are done by keys alone.

#include "MainWindowFixture.h"

#include "../../level/CubeSector.h"
#include "../../level/FileFixtures.h"
#include "../../level/GameShapedLevel.h"
#include "editor/main/MoxMain.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/PanelLabel.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace mox {
namespace {

namespace fs = std::filesystem;

class KeyCommandsUITest : public test::TShownMainWindowTest {
protected:
  void SetUp() override {
    TShownMainWindowTest::SetUp();
    QCoreApplication::processEvents();
  }
  TRenderer& R() { return *Main().Renderer; }
  QWidget* Map() { return window->MapArea(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Map(), key, mods);
    QCoreApplication::processEvents();
  }
};

TEST_F(KeyCommandsUITest, QtKeysRunTheCommandsOfTheirKeyCodes) {
  ASSERT_TRUE(Main().Renderer);
  // '@' arrives for Shift+2: the key 2 with Shift, the front view with the grid.
  Key(Qt::Key_At, Qt::ShiftModifier);
  EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
  EXPECT_NEAR(R().GridNormal.y, 1, 1e-12);
  // Keypad 2 is no view preset; the key 1 is the top view, the grid staying.
  Key(Qt::Key_2, Qt::KeypadModifier);
  EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
  Key(Qt::Key_1);
  EXPECT_NEAR(R().CamZAxis.z, 1, 1e-12);
  EXPECT_NEAR(R().GridNormal.y, 1, 1e-12);
  // T is the thing mode and Shift+T the frame mode; the Shift pressed first is no command.
  Key(Qt::Key_T);
  EXPECT_EQ(Main().MapMode, mmThing);
  Key(Qt::Key_T, Qt::ShiftModifier);
  EXPECT_EQ(Main().MapMode, mmFrame);
  // Ctrl+2 is no command, but with a mouse button held it is the plain key: the front view.
  Key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_NEAR(R().CamZAxis.z, 1, 1e-12);
  QTest::mousePress(Map(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  Key(Qt::Key_2, Qt::ControlModifier);
  QTest::mouseRelease(Map(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
}

TEST_F(KeyCommandsUITest, KeysMoveTheViewAndMenuShortcutsComeFirst) {
  ASSERT_TRUE(Main().Renderer);
  Key(Qt::Key_1);
  const double scale = R().Scale;
  Key(Qt::Key_2); // front view
  EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
  Key(Qt::Key_1, Qt::KeypadModifier); // keypad 1 is no preset
  EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(R().Scale, scale * 2 / 3);
  Key(Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(R().Scale, scale);
  // Shift+S is the Commands menu's grid snap: the grid goes to the current sector's first vertex.
  Main().SetMapMode(mmSector);
  Main().SetCurSC(0);
  const TVector v = Level->sectors[0]->vertices[1]->AsVector();
  Main().SetCurVX(0, 1);
  Main().SetMapMode(mmVertex);
  Key(Qt::Key_S, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(R().GridX, v.x);
  EXPECT_DOUBLE_EQ(R().GridY, v.y);
  EXPECT_DOUBLE_EQ(R().GridZ, v.z);
  EXPECT_EQ(Main().MapMode, mmVertex);
}

// A user's first edits by keys alone: open a level of two rooms, select a room, extrude a
// surface by an entered depth, undo it, delete a thing, and merge the two rooms.
TEST_F(KeyCommandsUITest, FirstEditsByKeys) {
  // Opening a project makes its folder the current one; it is put back at the end.
  const fs::path cwd = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / "mox-first-edits-by-keys";
  fs::create_directories(dir);
  const std::string file = (dir / "rooms.mox");
  {
    ResetLevel();
    TJKLevel& lev = *Level;
    lev.SetDefaultHeader();
    TJKSector* a = test::AddBoxSector(lev, 0, 0, 0, 2, 2, 2);
    TJKSector* b = test::AddBoxSector(lev, 2, 0, 0, 2, 2, 2);
    ASSERT_TRUE(AdjoinSectors(a, b));
    for (double x : {0.5, 1.5}) {
      TThing* t = lev.Things.Add(lev.NewThing());
      t->Template = "crate";
      t->X = x;
      t->Y = t->Z = 0.5;
      t->Sec = a;
    }
    lev.RenumThings();
    lev.SaveToMox(file);
  }
  Main().OpenLevel(file);
  QCoreApplication::processEvents();
  ASSERT_EQ(Level->sectors.Count(), 2);
  ASSERT_EQ(Level->Things.Count(), 2);

  // Sector mode, the second room selected, then its surfaces: the floor is current.
  Key(Qt::Key_S);
  Key(Qt::Key_N);
  EXPECT_EQ(Main().CurSC, 1);
  Key(Qt::Key_Space);
  EXPECT_EQ(Main().SCSel.Count(), 1);
  Key(Qt::Key_F);
  EXPECT_EQ(Main().MapMode, mmSurface);
  EXPECT_EQ(Main().SFSel.Count(), 6);
  TJKSurface* floor = Level->sectors[Main().CurSC]->surfaces[Main().CurSF];
  ASSERT_EQ(floor->Adjoin, nullptr);

  // Shift+X asks by how much, starting from the surface's own depth.
  QString caption, label, text;
  test::WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    label = box->labelText();
    text = box->textValue();
    box->setTextValue("1.5");
    box->accept();
  });
  Key(Qt::Key_X, Qt::ShiftModifier);
  EXPECT_EQ(caption, "Extrude");
  EXPECT_EQ(label, "By:");
  EXPECT_EQ(text.toStdString(), FloatToStr6(floor->ExtrudeSize()));
  ASSERT_EQ(Level->sectors.Count(), 3);
  EXPECT_NE(floor->Adjoin, nullptr);
  EXPECT_TRUE(Main().Changed);

  // Ctrl+Z takes it back.
  Key(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors[1]->surfaces[0]->Adjoin, nullptr);

  // Thing mode, Del: the current thing goes.
  Key(Qt::Key_T);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Level->Things.Count(), 1);

  // Sector mode, both rooms selected, M: one room remains.
  Key(Qt::Key_S);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Main().SCSel.Count(), 0);
  Key(Qt::Key_Space);
  Key(Qt::Key_P);
  Key(Qt::Key_M);
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(window->PMsg->text(), "1 sectors merged");
  // The thing that was in the first room stands in the merged one.
  EXPECT_EQ(Level->Things[0]->Sec, Level->sectors[0]);
  fs::current_path(cwd);
  fs::remove_all(dir);
}

// Shift+X on a wall of a level of the game's shapes, with the shipped templates loaded, by a depth
// whose result no file could hold (the new sector's texture coordinates beyond a single's) is
// refused before anything changes, with the Error that names the fault: the undo buffer keeps its
// records and the level can still be saved. A depth typed with a decimal comma is refused too.
TEST_F(KeyCommandsUITest, ShiftXByADepthNoFileCouldHoldIsRefusedBeforeAnyChange) {
  const test::TShippedDataFolder data;
  const moxtest::TempDir dir;
  ASSERT_FALSE(test::OpenGameShapedLevel(Main(), dir.Path()).empty());
  EXPECT_GE(TemplateLib->IndexOfName("walkplayer"), 0);
  // An edit before, which Undo still names afterwards.
  ASSERT_TRUE(test::ExtrudeByKeys(*window));
  const int sectors = Level->sectors.Count() - 1;
  const size_t records = UndoStack.size();
  const std::string saved = dir / "before.mox";
  Level->SaveToMox(saved);
  Main().Changed = false;

  Main().SetCurSF(0, testing::kHallPlainSegment);
  for (const char* depth : {"1e35", "1,5"}) {
    SCOPED_TRACE(depth);
    ResetMessages();
    test::WhenModal([depth](QWidget* modal) {
      auto* box = qobject_cast<QInputDialog*>(modal);
      ASSERT_NE(box, nullptr);
      box->setTextValue(depth);
      box->accept();
    });
    Key(Qt::Key_X, Qt::ShiftModifier);
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0],
              std::string(depth) == "1e35"
                  ? "Can't extrude - Sector 6 surface 2: U, V is not a finite number"
                  : "Invalid Value: 1,5");
    EXPECT_EQ(Level->sectors.Count(), sectors + 1);
    EXPECT_EQ(Level->sectors[0]->surfaces[testing::kHallPlainSegment]->Adjoin, nullptr);
    EXPECT_EQ(UndoStack.size(), records);
    EXPECT_EQ(GetUndoName(), "Extrude surface");
    EXPECT_FALSE(Main().Changed);
  }
  Level->SaveToMox(dir / "after.mox");
  EXPECT_EQ(moxtest::ReadBytes(dir / "after.mox"), moxtest::ReadBytes(saved));
  EXPECT_TRUE(Main().SaveJKLToPath(dir / "saved.jkl"));
  Main().Changed = false;
}

// A menu opened from the map, by its letter or by a click on the menu bar, and closed by one
// Escape gives the keys back to the map at once: the map's keys, Ctrl+Z and Ctrl+F act on the
// next press, as the keyboard delivers it to the focused control.
TEST_F(KeyCommandsUITest, AMenuClosedByOneEscapeGivesTheKeysBackToTheMap) {
  const test::TShippedDataFolder data;
  const moxtest::TempDir dir;
  ASSERT_FALSE(test::OpenGameShapedLevel(Main(), dir.Path()).empty());
  QMenuBar* bar = window->menuBar();
  QAction* edit = window->ActionOf("miEdit");
  ASSERT_NE(edit, nullptr);
  int finds = 0;
  ASSERT_TRUE(Main().SetCommand("miFind", [&] { ++finds; }));
  const std::function<void()> opens[] = {
      [&] { QTest::keyClick(Map(), Qt::Key_E, Qt::AltModifier); },
      [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit).center()); }};
  // Keys as the keyboard delivers them: to the control that has the focus.
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, mods);
    QCoreApplication::processEvents();
  };
  for (size_t k = 0; k < std::size(opens); ++k) {
    SCOPED_TRACE(k == 0 ? "opened by Alt+E" : "opened by a click");
    window->activateWindow();
    Map()->setFocus();
    QCoreApplication::processEvents();
    R().SetCamZAxis(0, 0, 1);
    ASSERT_TRUE(test::ExtrudeByKeys(*window));
    const int sectors = Level->sectors.Count();
    opens[k]();
    QCoreApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Map());
    press(Qt::Key_2);
    EXPECT_NEAR(R().CamZAxis.y, 1, 1e-12);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Level->sectors.Count(), sectors - 1);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(finds, static_cast<int>(k) + 1);
  }
  Main().Changed = false;
}

} // namespace
} // namespace mox
