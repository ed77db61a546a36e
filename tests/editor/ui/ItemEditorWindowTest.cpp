// The item editor on the real main window, wired as the program block wires it: it comes up on
// the current item when the editor starts and from its menu item, follows the current item,
// a material typed into its grid changes the surface in the level and repaints the map, and one
// undo in the main window restores the surface and the grid; after every change it shows the
// values as they are, and without a current item it shows none.

#include "ItemEditorOnMainWindow.h"
#include "QtApp.h"
#include "ToolWindowPlace.h"

#include "../../LevelGlobals.h"
#include "../../level/FileFixtures.h"
#include "../../windows/common/ConfirmedModal.h"
#include "editor/main/MoxMain.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Shapes.h"
#include "level/model/Templates.h"
#include "level/model/Thing.h"
#include "level/resources/Settings.h"
#include "platform/QtText.h"
#include "windows/MessagesWindow.h"
#include "windows/common/FieldGrid.h"
#include "windows/itemeditor/ItemEditForm.h"
#include "windows/mapsettings/Toolbar.h"
#include "windows/mapsettings/ToolbarForm.h"
#include "windows/pickers/Pickers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace mox {
namespace {

// Pickers that each open a modal dialog over the item editor, as the real ones do, which the user
// confirms once it has the focus; what each was asked for is recorded.
class TModalPickers : public IPickers {
public:
  explicit TModalPickers(QWidget& over) : over_(over) {}
  std::vector<std::string> calls;

  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t flags) override {
    Open("flags " + std::to_string(static_cast<int>(kind)));
    return {flags, true};
  }
  TPicked<int> PickMode(TSurfaceMode kind, int mode) override {
    Open("mode " + std::to_string(static_cast<int>(kind)));
    return {mode, true};
  }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    Open("res " + std::to_string(static_cast<int>(kind)));
    return {current, true};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}

private:
  void Open(const std::string& call) {
    calls.push_back(call);
    test::RunConfirmedModal(over_);
  }
  QWidget& over_;
};

// Error boxes (a template file missing where the test runs) are confirmed.
class TConfirmingBoxes : public IMessageBox {
public:
  int Show(const std::string&, const std::string&, int) override { return IDOK; }
};

class ItemEditorWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    InitTemplateLib();
    InitShapes();
    ClearUndoBuffer();
    UndoEnabled = true;
    InstallUndoHook();
    SetMessageBox(&boxes);
    test::ShowMainWindowWithItemEditor(window, form);
  }
  void TearDown() override {
    SetPickers(nullptr);
    test::FreeMainWindowWithItemEditor(window, form);
    SetMessageBox(nullptr);
    UninstallUndoHook();
    ClearUndoBuffer();
    FreeShapes();
    DoneTemplateLib();
    test::ReleaseLevelGlobals();
  }
  // The grid row labelled `label`.
  int Row(const char* label) {
    for (int r = 0; r < form->SGFields->rowCount(); ++r)
      if (form->SGFields->Cell(0, r) == label) return r;
    return -1;
  }
  // Clicks the value cell of the row and types the text into its editor, then Enter.
  void TypeInto(const char* label, const char* text) {
    const int row = Row(label);
    ASSERT_GE(row, 0) << label;
    TFieldGrid* grid = form->SGFields;
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QLineEdit* editor = grid->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(grid->currentRow(), row);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

  TConfirmingBoxes boxes;
  std::unique_ptr<TMoxMainWindow> window;
  std::unique_ptr<TItemEditForm> form;
};

TEST_F(ItemEditorWindowTest, OpensOnTheCurrentItemAndFollowsIt) {
  // The editor's start made sector 0 current, which brought the item editor up, clear of the
  // main window's menu bar and edit-mode buttons.
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(test::LeavesTheBarsFree(*window, *form));
  EXPECT_EQ(FromQString(form->windowTitle()), "Sector 0");
  EXPECT_EQ(FromQString(form->LBText->text()), "6 Surfaces 8 Vertices");
  EXPECT_FALSE(form->PNButtons->isVisible());

  form->hide();
  QAction* item = window->ActionOf("miItemEditor");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(form->isVisible());

  window->Main().SetMapMode(mmThing);
  EXPECT_EQ(FromQString(form->windowTitle()), "Thing 0");
  EXPECT_EQ(form->SGFields->Cell(1, Row("+NAME")), "walkplayer");
  EXPECT_TRUE(form->PNButtons->isVisible());
  EXPECT_TRUE(form->BNAdd->isVisible());
}

// A double click as the window system sends it (press, release, press, double click, release) on
// the label or the value of a "+" row, after the user was on another row, opens that row's picker
// and nothing else, once: the row becomes the current one, and its OK opens nothing more.
TEST_F(ItemEditorWindowTest, ADoubleClickOnAPlusRowOpensItsOwnPickerOnce) {
  TModalPickers pickers(*form);
  SetPickers(&pickers);
  const std::string layer = "res " + std::to_string(static_cast<int>(TResKind::Layer));
  const struct {
    int mode;
    const char* before; // the row the user was on
    const char* row;
    int col;
    std::string call;
  } cases[] = {
      {mmThing, "X", "+LAYER", 0, layer},
      {mmThing, "X", "+LAYER", 1, layer},
      {mmThing, "+LAYER", "+NAME", 0, "res " + std::to_string(static_cast<int>(TResKind::Thing))},
      {mmSector, "+FLAGS", "+LAYER", 0, layer},
      {mmSector, "+FLAGS", "+COLORMAP", 1,
       "res " + std::to_string(static_cast<int>(TResKind::CMP))},
      {mmSector, "+COLORMAP", "+FLAGS", 1,
       "flags " + std::to_string(static_cast<int>(TFlagKind::Sector))},
  };
  TFieldGrid* grid = form->SGFields;
  form->activateWindow();
  QCoreApplication::processEvents();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + (c.col == 0 ? " label" : " value"));
    window->Main().SetMapMode(c.mode);
    QCoreApplication::processEvents();
    const QRect before = grid->visualRect(grid->model()->index(Row(c.before), 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, before.center());
    ASSERT_EQ(grid->currentRow(), Row(c.before));
    pickers.calls.clear();
    const int row = Row(c.row);
    const QRect cell = grid->visualRect(grid->model()->index(row, c.col));
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       grid->viewport()->mapTo(form.get(), cell.center()));
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
    EXPECT_EQ(pickers.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(grid->currentRow(), row);
  }
}

TEST_F(ItemEditorWindowTest, AMaterialTypedIntoTheGridChangesTheSurfaceAndOneUndoRestoresIt) {
  window->Main().SetMapMode(mmSurface);
  window->Main().SetCurSF(0, 2);
  EXPECT_EQ(FromQString(form->windowTitle()), "Sector 0 Surface 2");
  TJKSurface* f = Level->sectors.GetItem(0)->surfaces.GetItem(2);
  const std::string old = f->Material;
  window->Main().Changed = false;
  const int paints = window->MapArea()->PaintCount();

  TypeInto("+MATERIAL", "stone.mat");
  EXPECT_EQ(f->Material, "stone.mat");
  EXPECT_TRUE(window->Main().Changed);
  QCoreApplication::processEvents();
  EXPECT_GT(window->MapArea()->PaintCount(), paints);
  ASSERT_FALSE(UndoStack.empty());
  EXPECT_EQ(UndoStack.back()->name, "Change surface(s)");

  // Letters in a number row put the old value back.
  TypeInto("U scale", "abc");
  EXPECT_EQ(form->SGFields->Cell(1, Row("U scale")), "1");
  EXPECT_EQ(f->UScale, 1.0f);

  // Undo in the main window; the next paint shows the restored surface.
  QTest::keyClick(window->MapArea(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f->Material, old);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->SGFields->Cell(1, Row("+MATERIAL")), old);
}

// A frame added in the map (Insert in frame mode) and edited in the item editor: the edit is an
// undo record of its own, named in the Edit menu, which takes back the edit and leaves the frame;
// the next undo takes the frame away.
TEST_F(ItemEditorWindowTest, AFrameEditIsUndoneOnItsOwnBeforeTheFrameIsRemoved) {
  TMoxMain& main = window->Main();
  main.SetMapMode(mmThing);
  main.SetCurTH(0);
  TThing* t = Level->Things.GetItem(0);
  ASSERT_EQ(t->Nframes(), 0);
  main.SetMapMode(mmFrame);
  QWidget* map = window->MapArea();
  QCursor::setPos(map->mapToGlobal(map->rect().center()));
  QTest::keyClick(map, Qt::Key_Insert);
  QCoreApplication::processEvents();
  ASSERT_EQ(t->Nframes(), 1);
  const int value = t->vals.IndexOfName("frame");
  ASSERT_GE(value, 0);
  const std::string added = t->vals.GetItem(value)->String;
  EXPECT_EQ(FromQString(form->windowTitle()), "Thing 0 Frame 0");
  const auto undoCaption = [this] {
    QAction* edit = window->ActionOf("miEdit");
    emit edit->menu()->aboutToShow();
    return FromQString(window->ActionOf("miUndo")->text());
  };
  EXPECT_EQ(undoCaption(), "&Undo Add frame\tCtrl+Z");

  TypeInto("YAW", "45");
  double n[6];
  t->vals.GetItem(value)->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  EXPECT_EQ(n[4], 45.0);
  EXPECT_EQ(undoCaption(), "&Undo Change frame(s)\tCtrl+Z");

  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  ASSERT_EQ(t->Nframes(), 1);
  EXPECT_EQ(t->vals.GetItem(value)->String, added);
  EXPECT_EQ(form->SGFields->Cell(1, Row("YAW")), FloatToStr6(t->YAW));
  EXPECT_EQ(undoCaption(), "&Undo Add frame\tCtrl+Z");

  QTest::keyClick(map, Qt::Key_Z, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(t->Nframes(), 0);
  EXPECT_LT(t->vals.IndexOfName("frame"), 0);
}

TEST_F(ItemEditorWindowTest, AModeTheGameDoesNotDrawIsRefusedWithItsRange) {
  window->Main().SetMapMode(mmSurface);
  window->Main().SetCurSF(0, 2);
  TJKSurface* f = Level->sectors.GetItem(0)->surfaces.GetItem(2);
  const int geo = f->Geo, light = f->Light, tex = f->Tex;
  const size_t records = UndoStack.size();
  ResetMessages();

  const struct {
    const char* row;
    const char* text;
    const char* message;
  } cases[] = {
      {"+GEO", "99", "the geometry mode must be 0 to 5, not 99"},
      {"+LIGHT MODE", "-7", "the lighting mode must be 0 to 5, not -7"},
      {"+TEX", "4", "the texturing mode must be 0 to 3, not 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string shown = form->SGFields->Cell(1, Row(c.row));
    TypeInto(c.row, c.text);
    // The cell shows the value again, the surface keeps it, and no record was opened.
    EXPECT_EQ(form->SGFields->Cell(1, Row(c.row)), shown);
    ASSERT_FALSE(RecordedMessages().lines.empty());
    EXPECT_EQ(RecordedMessages().lines.back(),
              std::string("Warning: Not a valid surface mode: ") + c.message);
  }
  EXPECT_EQ(f->Geo, geo);
  EXPECT_EQ(f->Light, light);
  EXPECT_EQ(f->Tex, tex);
  EXPECT_EQ(UndoStack.size(), records);

  // The largest mode of each is taken.
  TypeInto("+GEO", "5");
  TypeInto("+TEX", "3");
  EXPECT_EQ(f->Geo, 5);
  EXPECT_EQ(f->Tex, 3);
}

TEST_F(ItemEditorWindowTest, CopyAsFrameAndPasteGoThroughTheClipboard) {
  window->Main().SetMapMode(mmThing);
  TThing* t = Level->Things.GetItem(0);
  t->X = 1, t->Y = 2.5, t->Z = 0;
  window->Main().SetCurTH(0);
  QTest::mouseClick(form->BNAsFrame, Qt::LeftButton);
  EXPECT_EQ(form->ClipboardText(), "(1/2.5/0:0/0/0)");
  form->SetClipboardText("(3/4/5:0/90/0)");
  QTest::mouseClick(form->BNPaste, Qt::LeftButton);
  EXPECT_EQ(t->X, 3.0);
  EXPECT_EQ(t->YAW, 90.0);
  EXPECT_EQ(form->SGFields->Cell(1, Row("YAW")), "90");
}

TEST_F(ItemEditorWindowTest, ShowsTheValuesAfterEveryChangeAndNoneWithoutAnItem) {
  TMoxMain& main = window->Main();
  const auto cell = [this](const char* label) {
    const int row = Row(label);
    return row >= 0 ? form->SGFields->Cell(1, row) : std::string("(no row)");
  };
  // A move of the thing shown (as a Ctrl+drag makes it).
  main.SetMapMode(mmThing);
  main.SetCurTH(0);
  const double x = Level->Things.GetItem(0)->X;
  main.MoveSelectionBy(TVector{0.5, 0, 0});
  QCoreApplication::processEvents();
  EXPECT_EQ(cell("X"), FloatToStr6(x + 0.5));

  // A layer renamed in the Map Settings window.
  TToolbar toolbar(main);
  main.SetMapMode(mmSector);
  const int layer = Level->sectors.GetItem(0)->Layer;
  toolbar.LVLayersEdited(layer, "Renamed");
  QCoreApplication::processEvents();
  EXPECT_EQ(cell("+LAYER"), "Renamed");

  // A hidden editor is not brought back by a change; it loads the item when it is shown.
  form->hide();
  main.MoveSelectionBy(TVector{0, 0.5, 0});
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());

  // Light mode on a level without lights: no values, and the window stays as it is.
  form->show();
  Level->Lights.Clear();
  main.SetMapMode(mmLight);
  EXPECT_EQ(FromQString(form->windowTitle()), "Light 0");
  EXPECT_EQ(form->SGFields->rowCount(), 0);

  // A level without sectors opened in sector mode.
  main.SetMapMode(mmSector);
  ASSERT_GT(form->SGFields->rowCount(), 0);
  const std::filesystem::path cwd = std::filesystem::current_path();
  const moxtest::TempDir tmp;
  const std::string file = tmp / "empty.jkl";
  {
    TJKLevel empty;
    empty.SetDefaultHeader();
    empty.SaveToJKL(file);
  }
  main.Changed = false;
  ASSERT_TRUE(main.OpenLevel(file));
  std::filesystem::current_path(cwd);
  QCoreApplication::processEvents();
  EXPECT_EQ(Level->sectors.Count(), 0);
  EXPECT_EQ(FromQString(form->windowTitle()), kItemEditCaption);
  EXPECT_EQ(form->SGFields->rowCount(), 0);
  EXPECT_EQ(FromQString(form->LBText->text()), "");
}

// A layer name typed into the "+LAYER" row of a sector, a thing or a light puts the item on
// that layer, new to the level, and the Map Settings layer list shows it at once; a name the
// level has is taken without a second row.
TEST_F(ItemEditorWindowTest, ALayerTypedIntoTheLayerRowIsInTheLayerList) {
  TMoxMain& main = window->Main();
  TToolbar toolbar(main);
  TToolbarForm list(toolbar, window.get());
  window->SetWindow(TMoxWindow::MapSettings, &list);
  toolbar.ResetLayers();
  const auto rows = [&list] {
    std::vector<std::string> names;
    for (int i = 0; i < list.LVLayers->topLevelItemCount(); ++i)
      names.push_back(FromQString(list.LVLayers->topLevelItem(i)->text(0)) + " " +
                      FromQString(list.LVLayers->topLevelItem(i)->text(1)));
    return names;
  };
  std::vector<std::string> expected = rows();
  ASSERT_EQ(expected, (std::vector<std::string>{"Layer0 X"}));
  struct Case {
    int mode;
    const char* name;
    int (*layer)(const TJKLevel&);
  };
  const Case cases[] = {
      {mmSector, "Walls", [](const TJKLevel& l) { return l.sectors[0]->Layer; }},
      {mmThing, "Actors", [](const TJKLevel& l) { return l.Things[0]->layer; }},
      {mmLight, "Lights", [](const TJKLevel& l) { return l.Lights[0]->Layer; }},
      {mmLight, "walls", [](const TJKLevel& l) { return l.Lights[0]->Layer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.SetMapMode(c.mode);
    QCoreApplication::processEvents();
    TypeInto("+LAYER", c.name);
    QCoreApplication::processEvents();
    const int layer = c.layer(*Level);
    ASSERT_GE(layer, 0);
    ASSERT_LT(layer, Level->Layers.Count());
    EXPECT_TRUE(SameText(Level->Layers[layer], c.name));
    if (layer == static_cast<int>(expected.size())) expected.push_back(std::string(c.name) + " X");
    EXPECT_EQ(rows(), expected);
  }
  EXPECT_EQ(Level->Lights[0]->Layer, Level->sectors[0]->Layer);
  window->SetWindow(TMoxWindow::MapSettings, nullptr);
}

// The Messages window as the editor's start shows it, on a main window over the screen's free area
// as at a new user's first start, with the item editor up: its first showing covers neither the
// item editor's values nor the bars; a warning while another window lies where it is moves it
// clear of that window too before it comes up; a place the user gave it that covers nothing is
// kept when it comes up again.
TEST_F(ItemEditorWindowTest, TheMessagesWindowComesUpWhereItCoversNoOtherWindow) {
  const auto settle = [] {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  };
  // The start shows it before the main window, which comes up over the screen's free area.
  window->hide();
  settle();
  TMsgForm messages;
  messages.SetMainWindow(window.get());
  SetMessageLines(&messages);
  const auto clear = [&](const QWidget& other) {
    return !messages.frameGeometry().intersects(other.frameGeometry());
  };
  messages.show();
  settle();
  window->setGeometry(window->screen()->availableGeometry());
  window->show();
  settle();
  ASSERT_TRUE(form->isVisible());
  EXPECT_TRUE(clear(*form));
  EXPECT_TRUE(test::LeavesTheBarsFree(*window, messages));
  // Nor does it cover the status bar below the map.
  const QRect map(window->MapArea()->mapToGlobal(QPoint(0, 0)), window->MapArea()->size());
  EXPECT_TRUE(map.contains(messages.frameGeometry()));

  // A window opened over it, as a picker opens over the map: the next warning moves it aside.
  QWidget picker(window.get(), Qt::Dialog);
  picker.setGeometry(QRect(messages.geometry().topLeft(), QSize(160, 120)));
  picker.show();
  settle();
  ASSERT_FALSE(clear(picker));
  PanMessage(mkWarning, "Can't find file anywhere: dflt.cmp");
  settle();
  EXPECT_TRUE(messages.isVisible());
  EXPECT_TRUE(clear(picker));
  EXPECT_TRUE(clear(*form));
  picker.hide();

  // Closed and moved by the user to a place that covers nothing, it comes up there again.
  messages.Close1->trigger();
  const QPoint chosen(map.center().x() - 50, map.top() + 40);
  messages.move(chosen);
  ASSERT_TRUE(clear(*form));
  PanMessage(mkWarning, "Can't find file anywhere: dflt.cmp");
  settle();
  EXPECT_TRUE(messages.isVisible());
  EXPECT_EQ(messages.pos(), chosen);
  SetMessageLines(nullptr);
}

} // namespace
} // namespace mox
