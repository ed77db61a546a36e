/*
 * Tests the editor's main window as the user meets it: the menu bar and its states, the stored
 * placement, how keys reach menu shortcuts and the map, coalesced repaints, the status panels, the
 * plug-ins menu, exceptions in events, the start-up report of missing operations, the mode
 * buttons, the multiselection panel, and the file commands around unsaved changes. MainWindowTest
 * points BaseDir at the repository's data folder, resets the level globals and only then builds
 * the window, unshown, so each test decides when start-up runs by calling show(). TearDown undoes
 * this in reverse. MainWindowFileTest adds a saved and then changed project, and TAnsweringBoxes
 * answers its message boxes. The last tests check the key translation table and the saber cursor
 * without a window.
 */
#include "QtApp.h"

#include "../../LevelGlobals.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/KeyTranslate.h"
#include "editor/ui/MainWindow.h"

#include "../../level/DiskFull.h"
#include "../../level/FileFixtures.h"
#include "MainWindowFixture.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MapCursor.h"
#include "editor/ui/MapWidget.h"
#include "editor/ui/ModeButtons.h"
#include "editor/ui/PanelLabel.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"
#include "windows/MessagesWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <filesystem>

#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <deque>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace mox {
namespace {

// Builds the window but does not show it; tests that need the renderer or start-up show it and
// process events themselves.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    // The global BaseDir is kept here and put back in TearDown, since every test in this fixture
    // overwrites it.
    baseDir = BaseDir;
    // The program's data folder: the repository's, two levels above the test data.
    BaseDir = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path().string() + "/";
    // The program's level exists before its windows: showing the window starts a new level.
    test::ResetLevelGlobals();
    window = std::make_unique<TMoxMainWindow>();
  }
  void TearDown() override {
    // The window goes first, while the level globals it was built over still exist. BaseDir is put
    // back last.
    window.reset();
    test::ReleaseLevelGlobals();
    BaseDir = baseDir;
  }
  // Sends the key synchronously, without processing queued events, so the asserts that follow see
  // only what the key's own handling did.
  void Press(QWidget* target, int qtKey, Qt::KeyboardModifiers mods) {
    QKeyEvent event(QEvent::KeyPress, qtKey, mods);
    QCoreApplication::sendEvent(target, &event);
  }
  std::string baseDir;
  std::unique_ptr<TMoxMainWindow> window;
};

TEST_F(MainWindowTest, BuildsTheMenuBarWithItsStates) {
  QStringList titles;
  for (QAction* a : window->menuBar()->actions())
    titles << a->text();
  EXPECT_EQ(titles,
            (QStringList{"&File", "&Edit", "&View", "Co&mmands", "&Tools", "&Plugins", "&Help"}));
  // ActionOf finds an action by its item name; the pointer is asserted before it is used.
  ASSERT_NE(window->ActionOf("miOpen"), nullptr);
  EXPECT_EQ(window->ActionOf("miOpen")->text(), "&Open...\tCtrl+O");
  // The file commands are installed by the window; a command of a part not built is not usable.
  EXPECT_TRUE(window->ActionOf("miOpen")->isEnabled());
  ASSERT_NE(window->ActionOf("miPaste"), nullptr);
  EXPECT_FALSE(window->ActionOf("miPaste")->isEnabled());
  EXPECT_TRUE(window->ActionOf("miExit")->isEnabled());
  EXPECT_FALSE(window->ActionOf("miMessages")->isEnabled());
  // The Messages item is enabled only while a Messages window is set; setting any widget enables
  // it, and triggering the item shows that widget.
  QWidget messages;
  window->SetWindow(TMoxWindow::Messages, &messages);
  EXPECT_TRUE(window->ActionOf("miMessages")->isEnabled());
  window->ActionOf("miMessages")->trigger();
  EXPECT_TRUE(messages.isVisible());
  // The widget is unset before it goes out of scope at the end of the test.
  window->SetWindow(TMoxWindow::Messages, nullptr);
  ASSERT_NE(window->ActionOf("miKbOther"), nullptr);
  ASSERT_NE(window->ActionOf("miKbOther")->menu(), nullptr);
  EXPECT_EQ(window->ActionOf("miKbOther")->menu()->actions().size(), 26);
}

// A stored placement comes back, also at the screen's left or top edge.
TEST_F(MainWindowTest, StoredPlacementComesBackAtTheScreensEdges) {
  // The fixture's window is dropped, so each window built in the loop reads MWinPos alone, when it
  // is constructed.
  window.reset();
  const TFormPos saved = MWinPos;
  // The cases cover both edges at zero, only the left at zero, only the top at zero, and neither.
  for (const TFormPos& pos : {TFormPos{0, 0, 900, 700}, TFormPos{0, 40, 820, 610},
                              TFormPos{30, 0, 840, 620}, TFormPos{50, 60, 860, 630}}) {
    MWinPos = pos;
    TMoxMainWindow w;
    EXPECT_EQ(w.pos(), QPoint(pos.Left, pos.Top)) << pos.Left << "," << pos.Top;
    EXPECT_EQ(w.size(), QSize(pos.Width, pos.Height)) << pos.Left << "," << pos.Top;
  }
  // MWinPos is a global; it gets back its value from before the test.
  MWinPos = saved;
}

TEST_F(MainWindowTest, KeyHelpItemReplaysLikeTheKey) {
  QMenu* mapControl = window->ActionOf("miKbMapControl")->menu();
  ASSERT_NE(mapControl, nullptr);
  QAction* zoomIn = nullptr;
  for (QAction* a : mapControl->actions())
    if (a->text() == "Zoom in\t+") zoomIn = a;
  ASSERT_NE(zoomIn, nullptr);
  window->show();
  QCoreApplication::processEvents();
  // The renderer exists only after the window has been shown and its first events handled.
  ASSERT_TRUE(window->Main().Renderer);
  TRenderer& r = *window->Main().Renderer;
  const double scale = r.Scale;
  zoomIn->trigger();
  // Each zoom-in multiplies Scale by 2/3, so a scale of 1.5 becomes 1.0 after the menu item and
  // about 0.667 after the key.
  EXPECT_DOUBLE_EQ(r.Scale, scale * 2 / 3);
  // The real key, keypad + in the map, does the same.
  Press(window->MapArea(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(r.Scale, scale * 4 / 9);
  // The menu item's replay does not count in KeysTaken; the one key sent to the map does. The next
  // test gets 2 from two keys.
  EXPECT_EQ(window->KeysTaken(), 1);
}

TEST_F(MainWindowTest, KeysReachMenuShortcutsFirst) {
  window->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->Main().Renderer);
  TRenderer& r = *window->Main().Renderer;
  // The current item is the new level's sector, which the key command's grid snap would go to.
  window->Main().SetMapMode(mmVertex);
  window->Main().SetCurVX(0, 1);
  int snaps = 0;
  // The item's command is replaced by a counter, so the count shows that the shortcut reached the
  // menu item.
  window->Main().SetCommand("miSnapGrid", [&] { ++snaps; });
  EXPECT_TRUE(window->ActionOf("miSnapGrid")->isEnabled());
  Press(window->MapArea(), Qt::Key_S, Qt::ShiftModifier);
  EXPECT_EQ(snaps, 1);
  // An unchanged grid shows that the map's own handling of Shift+S did not also run.
  EXPECT_EQ((std::vector<double>{r.GridX, r.GridY, r.GridZ}), (std::vector<double>{0, 0, 0}));
  // Shift+1 arrives as '!' and is the key 1 with Shift, once, though it travels to the parents:
  // the top view with the grid, from the front view.
  r.SetCamZAxis(0, 1, 0);
  r.SetGridNormal(0, 1, 0);
  Press(window->MapArea(), Qt::Key_Exclam, Qt::ShiftModifier);
  EXPECT_NEAR(r.CamZAxis.z, 1, 1e-12);
  EXPECT_NEAR(r.GridNormal.z, 1, 1e-12);
  // Two keys, Shift+S and '!', give 2: the '!' counts once, even though it travels up to the
  // parent widgets.
  EXPECT_EQ(window->KeysTaken(), 2);
}

TEST_F(MainWindowTest, NotificationsCostOnePaint) {
  window->show();
  // Two rounds of events let the paints of start-up finish before the count is taken.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const int before = window->MapArea()->PaintCount();
  for (int i = 0; i < 10; ++i)
    window->Main().LevelChanged();
  // LevelChanged only asks for a paint, so nothing is painted while the calls run.
  EXPECT_EQ(window->MapArea()->PaintCount(), before);
  QCoreApplication::processEvents();
  // Ten notifications cost one paint once the queued events are handled.
  EXPECT_EQ(window->MapArea()->PaintCount(), before + 1);
  window->hide();
}

TEST_F(MainWindowTest, StatusPanels) {
  // A warning turns the message panel red; the info message that follows takes the red away again.
  window->ShowStatus("Warned", true);
  EXPECT_EQ(window->PMsg->text(), "Warned");
  EXPECT_TRUE(window->PMsg->styleSheet().contains("red"));
  PanMessage(mkInfo, "Told");
  EXPECT_EQ(window->PMsg->text(), "Told");
  EXPECT_FALSE(window->PMsg->styleSheet().contains("red"));
  // The panel's double-click signal is emitted directly, and its handling empties the message
  // text.
  emit window->PMsg->doubleClicked();
  EXPECT_EQ(window->PMsg->text(), "");
  window->PMsel->setText("+");
  // PMsel gets a real double-click event instead of a signal, and this also empties its caption.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->PMsel, &dbl);
  EXPECT_EQ(window->PMsel->text(), "");
  EXPECT_EQ(window->PMsg->toolTip(), "Shows messages and warnings");
}

TEST_F(MainWindowTest, PluginsMenuMayBeRebuiltByItsOwnCommand) {
  namespace fs = std::filesystem;
  const moxtest::TempDir tmp;
  const fs::path root = tmp.Path();
  fs::create_directories(root / "plugins");
  // An empty a.exe in the plugins folder is enough to give the menu its one entry.
  std::ofstream(root / "plugins" / "a.exe") << "";
  BaseDir = root.string() + "/";
  window->Main().RebuildPluginsMenu();
  QMenu* plugins = window->ActionOf("miPlugins")->menu();
  ASSERT_EQ(plugins->actions().size(), 1);
  TMenuItem* item = window->Main().MenuItem("miPlugins")->Items(0);
  // The entry's own command rebuilds the menu that holds it, so the triggered action is replaced
  // while its trigger runs.
  item->OnClick = [this] { window->Main().RebuildPluginsMenu(); };
  plugins->actions()[0]->trigger();
  // Queued events are handled before the check, so any rebuild that was put off has run too.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->ActionOf("miPlugins")->menu()->actions().size(), 1);
}

class Thrower : public QObject {
public:
  bool event(QEvent* e) override {
    // Only QEvent::User throws; every other event goes to QObject's own handling.
    if (e->type() == QEvent::User) throw std::runtime_error("went wrong");
    return QObject::event(e);
  }
};

TEST_F(MainWindowTest, ExceptionsInEventsReachAppException) {
  Thrower thrower;
  QEvent event(QEvent::User);
  // The application catches the exception, so sendEvent returns false instead of the test failing.
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  // The message names the exception's type and then its what() text.
  EXPECT_EQ(RecordedMessages().lines[0], "Error: std::runtime_error: went wrong");
  window.reset();
  QEvent again(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &again);
  // A second exception, after the main window is gone, is still caught and recorded.
  EXPECT_EQ(RecordedMessages().lines.size(), 2u);
}

TEST_F(MainWindowTest, StartUpLeavesOnlyTheWindowsOperationsAndNamesEachCalledOnce) {
  window->show();
  QCoreApplication::processEvents();
  // The slots are the editor windows' operations only: the main window on its own installs none
  // of them, and the program block's windows install them all (which the program checks as it
  // starts, tests/app/StartsAndDraws.sh).
  TMoxMain& main = window->Main();
  const std::vector<std::string> missing = main.MissingOperations();
  // Right after start-up, every operation of the Parts and FileParts lists is missing. SetDefaults
  // is among them exactly once.
  EXPECT_EQ(static_cast<int>(missing.size()), main.Parts.Count() + main.FileParts.Count());
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "SetDefaults"), 1);
  // Every missing one that start-up called was reported once, by its name; a new level made
  // twice reports none again.
  const auto reported = [] {
    const std::string prefix = "Warning: The editor's operation ";
    std::vector<std::string> names;
    for (const std::string& line : RecordedMessages().lines)
      if (line.rfind(prefix, 0) == 0)
        names.push_back(line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
    return names;
  };
  const std::vector<std::string> atStart = reported();
  EXPECT_EQ(std::count(atStart.begin(), atStart.end(), "SetDefaults"), 1);
  EXPECT_EQ(std::count(atStart.begin(), atStart.end(), "ResetGridBoxes"), 1);
  window->ActionOf("miNewJK")->trigger();
  window->ActionOf("miNewJK")->trigger();
  // Two more new levels add no new warnings: a missing operation is reported only the first time
  // it is called.
  EXPECT_EQ(reported(), atStart);
  // No name appears twice in the reports of start-up.
  for (const std::string& name : atStart)
    EXPECT_EQ(std::count(atStart.begin(), atStart.end(), name), 1) << name;
  window->hide();
}

// A left click of the real mouse in the middle of the widget: press and release.
void Click(QWidget* w) {
  // The middle of the widget, also mapped to global coordinates, because QMouseEvent takes both.
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  // The release carries no buttons, as a real release does once the left button is up.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

TEST_F(MainWindowTest, ModeButtonsChangeTheModeAndFollowIt) {
  window->show();
  QCoreApplication::processEvents();
  TModeButtons* bar = window->ModeButtons();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  // The names are indexed by mode number, so names[mode] is the object name of the button for that
  // mode.
  const char* names[7] = {"BNSC", "BNSF", "BNVX", "BNTH", "BNED", "BNLT", "BNFR"};
  // The modes are clicked out of order, so each click moves the checked state from a different
  // button.
  for (int mode : {3, 1, 6, 2, 4, 5, 0}) {
    SCOPED_TRACE(mode);
    QAction* button = bar->Button(mode);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), names[mode]);
    Click(bar->widgetForAction(button));
    EXPECT_EQ(window->Main().MapMode, mode);
    // Exactly one button is checked: the one of the current mode.
    for (int other = 0; other < 7; ++other)
      EXPECT_EQ(bar->Button(other)->isChecked(), other == mode) << other;
  }
  // A mode set elsewhere (a key, another window) puts its button down.
  window->Main().SetMapMode(3);
  EXPECT_TRUE(bar->Button(3)->isChecked());
  EXPECT_FALSE(bar->Button(0)->isChecked());
  // The buttons leave the keys to the map.
  EXPECT_EQ(bar->widgetForAction(bar->Button(0))->focusPolicy(), Qt::NoFocus);
  window->hide();
}

TEST_F(MainWindowTest, AClickOnTheMultiselectionPanelCyclesItsMode) {
  // Mode 0 shows "*". The clicks go from mode 0 to 1 ("+"), 2 ("-"), 0 ("*") and back to 1 ("+").
  window->Main().SetMselMode(0);
  EXPECT_EQ(window->PMsel->text(), "*");
  const char* cycle[4] = {"+", "-", "*", "+"};
  for (const char* caption : cycle) {
    Click(window->PMsel);
    EXPECT_EQ(window->PMsel->text(), caption);
  }
  // After four clicks the mode is 1, Add, and the menu item and its action are both checked.
  EXPECT_EQ(window->Main().MselMode, 1);
  EXPECT_TRUE(window->Main().MenuItem("miMselAdd")->Checked);
  EXPECT_TRUE(window->ActionOf("miMselAdd")->isChecked());
  EXPECT_EQ(window->PMsel->toolTip(), "Current multiselction mode is Add Click to change");
  // A double click is one click and then the panel's own double click, which clears it.
  Click(window->PMsel);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->PMsel, &dbl);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window->PMsel, &release);
  EXPECT_EQ(window->Main().MselMode, 2);
  EXPECT_EQ(window->PMsel->text(), "");
}

// Message boxes answered by the test: each box takes the next prepared answer (none: IDOK) and
// is recorded with its caption.
class TAnsweringBoxes : public IMessageBox {
public:
  // Answers in the order they are given; each box takes the one at the front.
  std::deque<int> answers;
  std::vector<std::string> shown; // "caption: text"
  // The third argument, the box's flags, is ignored. A box shown with no answers left gets IDOK.
  int Show(const std::string& text, const std::string& caption, int) override {
    shown.push_back(caption + ": " + text);
    if (answers.empty()) return IDOK;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The window with the file commands on a project saved in a folder of its own.
class MainWindowFileTest : public MainWindowTest {
protected:
  // Saves the project first and keeps its bytes. It then adds a thing and reports the change, so
  // closing or exiting finds the project changed, and a test can check whether the file was
  // rewritten.
  void SetUp() override {
    MainWindowTest::SetUp();
    // The answering boxes are set before the window is shown, so any box from then on is answered
    // by the test.
    SetMessageBox(&boxes);
    window->show();
    QCoreApplication::processEvents();
    path = folder / "lev.mox";
    std::filesystem::create_directories(folder.Path());
    window->Main().SaveProjectTo(path);
    saved = moxtest::ReadBytes(path);
    Level->Things.Add(Level->NewThing());
    window->Main().LevelChanged();
  }
  void TearDown() override {
    window.reset();
    MainWindowTest::TearDown();
    // The current folder is put back after the window and the level globals are gone.
    std::filesystem::current_path(cwd);
  }
  std::filesystem::path cwd = std::filesystem::current_path();
  moxtest::TempDir folder;
  std::string path;
  std::string saved;
  TAnsweringBoxes boxes;
};

TEST_F(MainWindowFileTest, CloseWithAFailingSaveKeepsTheWindow) {
  // Yes tries the save. With the disk full, the save fails and shows a second box, and the close
  // is refused.
  boxes.answers = {IDYES};
  {
    moxtest::TDiskFull full;
    EXPECT_FALSE(window->close());
  }
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0], "MOX: The project was changed. Save?");
  EXPECT_EQ(boxes.shown[1].rfind("Error: The project was not saved: ", 0), 0u) << boxes.shown[1];
  // The file on disk still has the bytes of the first save, and the project still counts as
  // changed.
  EXPECT_EQ(moxtest::ReadBytes(path), saved);
  EXPECT_TRUE(window->Main().Changed);
  // With room on the disk the same answer saves and closes.
  boxes.answers = {IDYES};
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_NE(moxtest::ReadBytes(path), saved);
}

TEST_F(MainWindowFileTest, ExitWithUnsavedChangesAsks) {
  // Cancel keeps the window open; No closes it without saving, so the file still has the first
  // save's bytes.
  boxes.answers = {IDCANCEL};
  window->ActionOf("miExit")->trigger();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "MOX: The project was changed. Save?");
  boxes.answers = {IDNO};
  window->ActionOf("miExit")->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(moxtest::ReadBytes(path), saved);
}

TEST_F(MainWindowTest, StartWithAMissingFileLeavesAWorkingEditor) {
  TAnsweringBoxes boxes;
  SetMessageBox(&boxes);
  // Autosave is turned on with a four-minute interval, so the check below can see that the reset
  // started the timer from these settings.
  AutoSave = true;
  SaveInterval = 4;
  const std::string missing = "/nowhere/at/all/lev.jkl";
  window->SetStartupArguments({"mox", missing});
  window->show();
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // One error box, naming the missing file, is the only box shown.
  EXPECT_EQ(boxes.shown[0].rfind("Error: Can't open " + missing + ": ", 0), 0u) << boxes.shown[0];
  // The editor reset ran: the new level, its caption, the game panel and the autosave timer.
  EXPECT_EQ(window->windowTitle(), "Mox - Untitled.mox");
  EXPECT_EQ(Level->sectors.Count(), 1);
  EXPECT_EQ(window->PNProjType->text(), "JK");
  EXPECT_TRUE(window->FileCommands()->SaveTimer()->isActive());
  // SaveInterval is in minutes: 4 × 60 × 1000 gives 240000 ms.
  EXPECT_EQ(window->FileCommands()->SaveTimer()->interval(), 4 * 60 * 1000);
  EXPECT_NE(window->ActionOf("miPlugins"), nullptr);
  EXPECT_TRUE(window->ActionOf("miSave")->isEnabled());
  window->hide();
}

// Start-up with a level given on the command line: what was said before the main window opened
// (a Warning of the plug-ins' start, of the settings) stays in the Messages window with what the
// open said; a later open empties it, as every open does.
TEST_F(MainWindowTest, TheOpenAtStartUpKeepsWhatTheStartUpSaid) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  TAnsweringBoxes boxes;
  SetMessageBox(&boxes);
  TMsgForm messages;
  SetMessageLines(&messages);
  window->SetWindow(TMoxWindow::Messages, &messages);
  // The file commands empty the Messages window through this hook; without it, an open could not
  // empty the form.
  window->FileCommands()->OnClearMessages = [&messages] { messages.Clear1Click(); };
  moxtest::TempDir dir;
  const std::string file = test::WriteLevelFile(dir.Path(), [](TJKLevel&) {});
  const std::string said = "Plug-ins cannot start the editor: the service file cannot be written";
  // The warning is given before the window is shown, so it was said before the main window opened.
  PanMessage(mkWarning, said);
  window->SetStartupArguments({"mox", file});
  window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->Main().LevelFile, file);
  EXPECT_NE(messages.Log().Text().find("Warning: " + said), std::string::npos)
      << messages.Log().Text();
  // A second open of the same file empties the Messages window, and the warning goes with it.
  EXPECT_TRUE(window->Main().OpenLevel(file));
  EXPECT_EQ(messages.Log().Text().find(said), std::string::npos) << messages.Log().Text();
  window->hide();
  // The hooks and windows set up above are unset, so no global still points at this test's locals
  // once they are destroyed.
  window->FileCommands()->OnClearMessages = nullptr;
  window->SetWindow(TMoxWindow::Messages, nullptr);
  SetMessageLines(nullptr);
  SetMessageBox(nullptr);
  std::filesystem::current_path(cwd);
}

// The keypad flag picks the numpad codes. A shifted symbol maps to the code of its unshifted key:
// '!' to '1', '*' without keypad to '8', '<' to the comma key and '?' to the slash key. Backtab
// maps to Tab, and a key with no code, such as Ä, maps to 0.
TEST(KeyTranslate, QtKeysBecomeKeyCodes) {
  struct Case {
    int qt;
    bool keypad;
    uint16_t vk;
  };
  const Case cases[] = {
      {Qt::Key_A, false, 'A'},
      {Qt::Key_Z, false, 'Z'},
      {Qt::Key_0, false, '0'},
      {Qt::Key_7, true, VK_NUMPAD7},
      {Qt::Key_Plus, true, VK_ADD},
      {Qt::Key_Plus, false, VK_OEM_PLUS},
      {Qt::Key_Minus, true, VK_SUBTRACT},
      {Qt::Key_Minus, false, VK_OEM_MINUS},
      {Qt::Key_Asterisk, true, VK_MULTIPLY},
      {Qt::Key_Asterisk, false, '8'},
      {Qt::Key_Exclam, false, '1'},
      {Qt::Key_Less, false, VK_OEM_COMMA},
      {Qt::Key_Comma, false, VK_OEM_COMMA},
      {Qt::Key_Greater, false, VK_OEM_PERIOD},
      {Qt::Key_Slash, false, VK_OEM_2},
      {Qt::Key_Question, false, VK_OEM_2},
      {Qt::Key_Semicolon, false, VK_OEM_1},
      {Qt::Key_Apostrophe, false, VK_OEM_7},
      {Qt::Key_BracketLeft, false, VK_OEM_4},
      {Qt::Key_BracketRight, false, VK_OEM_6},
      {Qt::Key_F1, false, VK_F1},
      {Qt::Key_F12, false, VK_F12},
      {Qt::Key_PageDown, false, VK_NEXT},
      {Qt::Key_PageUp, false, VK_PRIOR},
      {Qt::Key_Return, false, VK_RETURN},
      {Qt::Key_Enter, true, VK_RETURN},
      {Qt::Key_Backspace, false, VK_BACK},
      {Qt::Key_Escape, false, VK_ESCAPE},
      {Qt::Key_Insert, false, VK_INSERT},
      {Qt::Key_Delete, false, VK_DELETE},
      {Qt::Key_Home, false, VK_HOME},
      {Qt::Key_Space, false, VK_SPACE},
      {Qt::Key_Backtab, false, VK_TAB},
      {Qt::Key_Adiaeresis, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QtKeyToVK(c.qt, c.keypad), c.vk) << std::hex << c.qt;
  EXPECT_EQ(QtToShift(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::LeftButton),
            ssShift | ssCtrl | ssAlt | ssLeft);
  // The keypad modifier alone adds no shift-state bit.
  EXPECT_EQ(QtToShift(Qt::KeypadModifier), 0);
}

TEST(MapCursor, SaberIsDrawnWithItsHotSpot) {
  TestApp();
  // TestApp comes first because a cursor is built from a pixmap, and this test has no window to
  // start the application.
  const QCursor cursor = SaberCursor();
  EXPECT_EQ(cursor.hotSpot(), QPoint(2, 2));
  const QImage image = cursor.pixmap().toImage();
  // A 32×32 image with the hot spot at 2,2. Pixels on the drawn line are nearly opaque, and a
  // pixel off the line is fully transparent.
  ASSERT_EQ(image.size(), QSize(32, 32));
  EXPECT_GT(qAlpha(image.pixel(10, 10)), 200); // the blade
  EXPECT_GT(qAlpha(image.pixel(25, 25)), 200); // the hilt
  EXPECT_EQ(qAlpha(image.pixel(28, 3)), 0);    // nothing away from the line
}

} // namespace
} // namespace mox
