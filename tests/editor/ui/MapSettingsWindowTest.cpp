// The Map Settings window on the real main window, wired as the program block wires it: its
// menu item and key bring it up, the defaults reach it and the map when the editor starts,
// hiding a layer takes its sectors out of the map, and renaming a layer makes closing ask to
// save.

#include "QtApp.h"
#include "ToolWindowPlace.h"

#include "../../LevelGlobals.h"
#include "../../level/CubeSector.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MapWidget.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Shapes.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"
#include "windows/mapsettings/ToolbarForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace mox {
namespace {

// Questions get the prepared answer; Error boxes (a template file missing where the test runs)
// are confirmed.
class TAnsweringBoxes : public IMessageBox {
public:
  int answer = IDCANCEL;
  std::vector<std::string> texts;
  int Show(const std::string& text, const std::string& caption, int) override {
    if (caption == "Error") return IDOK;
    texts.push_back(text);
    return answer;
  }
};

class MapSettingsWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    InitTemplateLib();
    InitShapes();
    SetMessageBox(&boxes);
    DefGridSize = 4;
    DefTxStep = 8;
    window = std::make_unique<TMoxMainWindow>();
    toolbar = std::make_unique<TToolbar>(window->Main());
    form = std::make_unique<TToolbarForm>(*toolbar, window.get());
    window->SetWindow(TMoxWindow::MapSettings, form.get());
    window->resize(640, 480);
    window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    window->Main().Changed = false;
    window->SetWindow(TMoxWindow::MapSettings, nullptr);
    form.reset();
    toolbar.reset();
    window.reset();
    SetMessageBox(nullptr);
    FreeShapes();
    DoneTemplateLib();
    test::ReleaseLevelGlobals();
  }
  // The Edit menu's item as the opened menu shows it.
  QAction* EditItem(const char* name) {
    QMenu* edit = window->ActionOf("miEdit")->menu();
    if (edit) emit edit->aboutToShow();
    return window->ActionOf(name);
  }
  // Pixels of the sectors' colours in the map's right half, where the layer B cube lies.
  int RightHalfGeometry() {
    QCoreApplication::processEvents();
    const QImage shot = window->MapArea()->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = shot.width() / 2 + 24; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        n += p == qRgb(255, 255, 255) || p == qRgb(0x7F, 0x7F, 0x7F);
      }
    return n;
  }
  TAnsweringBoxes boxes;
  std::unique_ptr<TMoxMainWindow> window;
  std::unique_ptr<TToolbar> toolbar;
  std::unique_ptr<TToolbarForm> form;
};

TEST_F(MapSettingsWindowTest, OpensFromItsMenuAndTakesTheDefaultsAtStart) {
  // The first showing applied the defaults to the boxes and the working values.
  EXPECT_DOUBLE_EQ(TxStep, 8);
  EXPECT_EQ(form->StepCombo(TStepBox::TxStep)->currentText(), "8");
  EXPECT_DOUBLE_EQ(GridSize, 4);
  ASSERT_TRUE(window->Main().Renderer);
  EXPECT_DOUBLE_EQ(window->Main().Renderer->GridStep, DefGridStep);

  form->hide();
  QAction* item = window->ActionOf("miMapSettings");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_TRUE(form->isVisible());
  form->hide();
  QTest::keyClick(window->MapArea(), Qt::Key_F4);
  EXPECT_TRUE(form->isVisible());
}

// A new user's first start has no stored placement: the window opens on the screen, clear of
// the main window's menu bar and edit-mode buttons. A stored placement is the user's and is kept.
TEST_F(MapSettingsWindowTest, FirstShowingLeavesTheMenuBarAndTheModeButtonsFree) {
  // The main window as a first start places it: over the screen's free area.
  window->setGeometry(window->screen()->availableGeometry());
  form->hide();
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    TBarPos = stored ? TFormPos{300, 200, 260, 450} : TFormPos{};
    TToolbarForm placed(*toolbar, window.get());
    window->SetWindow(TMoxWindow::MapSettings, &placed);
    window->ActionOf("miMapSettings")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(placed.isVisible());
    if (stored)
      EXPECT_EQ(placed.frameGeometry().topLeft(), QPoint(300, 200));
    else
      EXPECT_TRUE(test::LeavesTheBarsFree(*window, placed));
    window->SetWindow(TMoxWindow::MapSettings, form.get());
    placed.hide();
  }
  toolbar->SetView(form.get());
}

TEST_F(MapSettingsWindowTest, HidingALayerHidesItsItemsInTheMap) {
  Level->Clear();
  Level->Layers.Add("A");
  Level->Layers.Add("B");
  test::AddCubeSector(*Level, -6, -1, 0, 2);
  test::AddCubeSector(*Level, 3, -1, 0, 2)->Layer = 1;
  window->Main().SetCurSC(0);
  toolbar->ResetLayers();
  ASSERT_EQ(form->LVLayers->topLevelItemCount(), 2);
  EXPECT_GT(RightHalfGeometry(), 20);

  form->LVLayers->topLevelItem(1)->setSelected(true);
  QTest::mouseClick(form->BNHide, Qt::LeftButton);
  EXPECT_EQ(form->LVLayers->topLevelItem(1)->text(1), "");
  EXPECT_EQ(RightHalfGeometry(), 0);
  // Hiding is a view setting: the project is not marked changed.
  EXPECT_FALSE(window->Main().Changed);
  QTest::mouseClick(form->BNShow, Qt::LeftButton);
  EXPECT_GT(RightHalfGeometry(), 20);
}

TEST_F(MapSettingsWindowTest, RenamingALayerAsksToSaveOnClose) {
  Level->Layers.Add("Walls");
  toolbar->RefreshLayers(false);
  window->Main().Changed = false;
  const int row = form->LVLayers->topLevelItemCount() - 1;
  form->LVLayers->topLevelItem(row)->setText(0, "Outer walls");
  EXPECT_EQ(Level->Layers[row], "Outer walls");
  EXPECT_TRUE(window->Main().Changed);
  boxes.answer = IDCANCEL;
  window->close();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "The project was changed. Save?");
  EXPECT_TRUE(window->isVisible());
}

// Sectors or things pasted where no item of their kind is current (a level without sectors, as
// the game's shared resource level is, or without things) keep the clipboard's layer numbers (a
// thing takes 0), which the level has no name for: the paste names each as a read would, apart
// from the others, and the layer list shows them at once, so that hiding a layer hides what was
// pasted on it.
TEST_F(MapSettingsWindowTest, ItemsPastedOnALayerTheLevelHasNoNameForAreInTheList) {
  struct Case {
    int mode;
    std::vector<std::string> layers; // the names of the pasted items' layers, in their order
  };
  const Case cases[] = {{mmSector, {"Layer2", "Layer0"}}, {mmThing, {"Layer0", "Layer0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Level->Clear();
    for (const char* name : {"A", "B", "C"})
      Level->Layers.Add(name);
    // Two of each, told apart by their size and place.
    test::AddCubeSector(*Level, 0, 0, 0, 2)->Layer = 2;
    test::AddCubeSector(*Level, 4, 0, 0, 1)->Layer = 0;
    for (int i = 0; i < 2; ++i) {
      TThing* thing = Level->Things.Add(Level->NewThing());
      thing->Template = "crate";
      thing->X = 1 + 4 * i;
      thing->Y = thing->Z = 0.5;
      thing->layer = 2 - 2 * i;
    }
    Level->RenumThings();
    window->Main().SetMapMode(c.mode);
    window->Main().SetCurSC(0);
    window->Main().SetCurTH(0);
    window->Main().SCSel.AddSC(1);
    window->Main().THSel.AddTH(1);
    EditItem("miCopy")->trigger();

    // What the clipboard holds goes into a level without items or layers.
    Level->Clear();
    toolbar->ResetLayers();
    window->Main().SetMapMode(c.mode);
    ASSERT_EQ(form->LVLayers->topLevelItemCount(), 0);
    EditItem("miPaste")->trigger();
    QCoreApplication::processEvents();
    const bool sector = c.mode == mmSector;
    ASSERT_EQ(sector ? Level->sectors.Count() : Level->Things.Count(), 2);
    // The pasted copy of the first item: the larger sector, the thing at the smaller x.
    const auto first = [&](int i) {
      if (!sector) return Level->Things[i]->X < Level->Things[1 - i]->X;
      const TJKSector* s = Level->sectors[i];
      return s->vertices[6]->x - s->vertices[0]->x > 1.5;
    };
    std::vector<int> layers(2);
    std::vector<std::string> names(2);
    for (int i = 0; i < 2; ++i) {
      const size_t k = first(i) ? 0 : 1;
      layers[k] = sector ? Level->sectors[i]->Layer : Level->Things[i]->layer;
      ASSERT_GE(layers[k], 0);
      ASSERT_LT(layers[k], Level->Layers.Count());
      names[k] = Level->Layers[layers[k]];
    }
    EXPECT_EQ(names, c.layers);
    ASSERT_EQ(form->LVLayers->topLevelItemCount(), Level->Layers.Count());
    for (int row = 0; row < Level->Layers.Count(); ++row) {
      EXPECT_EQ(form->LVLayers->topLevelItem(row)->text(0).toStdString(), Level->Layers[row]);
      EXPECT_EQ(form->LVLayers->topLevelItem(row)->text(1), "X");
    }
    // Hiding the first pasted item's layer hides it and leaves the other as it is.
    form->LVLayers->topLevelItem(layers[0])->setSelected(true);
    QTest::mouseClick(form->BNHide, Qt::LeftButton);
    EXPECT_FALSE(hooks::IsLayerVisible(layers[0]));
    EXPECT_EQ(hooks::IsLayerVisible(layers[1]), layers[1] != layers[0]);
    QTest::mouseClick(form->BNShow, Qt::LeftButton);
    EXPECT_TRUE(hooks::IsLayerVisible(layers[0]));
  }
}

// In a level without layers (a level file without items, as the game's shared resource level
// is) the first light or thing put in with Insert, and the first sector made with the new-sector
// tool where no sector is current, are on layer 0, which has no name yet: it is named "Layer0",
// as a read names it, and the layer list shows it at once, so that hiding it hides the item.
TEST_F(MapSettingsWindowTest, TheFirstItemOfALevelWithoutLayersIsInTheList) {
  TMoxMain& main = window->Main();
  QWidget* map = window->MapArea();
  const QPoint centre = map->rect().center();
  struct Case {
    int mode;
    int (*count)(const TJKLevel&);
    int (*layer)(const TJKLevel&);
  };
  const Case cases[] = {
      {mmLight, [](const TJKLevel& l) { return l.Lights.Count(); },
       [](const TJKLevel& l) { return l.Lights[0]->Layer; }},
      {mmThing, [](const TJKLevel& l) { return l.Things.Count(); },
       [](const TJKLevel& l) { return l.Things[0]->layer; }},
      {mmSector, [](const TJKLevel& l) { return l.sectors.Count(); },
       [](const TJKLevel& l) { return l.sectors[0]->Layer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Level->Clear();
    toolbar->ResetLayers();
    main.SetMapMode(c.mode);
    ASSERT_EQ(form->LVLayers->topLevelItemCount(), 0);
    QCursor::setPos(map->mapToGlobal(centre));
    if (c.mode == mmSector) {
      QTest::keyClick(map, Qt::Key_K);
      QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, centre);
    } else {
      QTest::keyClick(map, Qt::Key_Insert);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(c.count(*Level), 1);
    EXPECT_EQ(c.layer(*Level), 0);
    ASSERT_EQ(Level->Layers.Count(), 1);
    EXPECT_EQ(Level->Layers[0], "Layer0");
    ASSERT_EQ(form->LVLayers->topLevelItemCount(), 1);
    EXPECT_EQ(form->LVLayers->topLevelItem(0)->text(0), "Layer0");
    EXPECT_EQ(form->LVLayers->topLevelItem(0)->text(1), "X");
    form->LVLayers->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(form->BNHide, Qt::LeftButton);
    EXPECT_FALSE(hooks::IsLayerVisible(0));
  }
}

} // namespace
} // namespace mox
