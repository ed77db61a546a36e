/*
 * Tests for TMoxMain, the editor's main window logic, run against a fake main view and a fake
 * preview. Both fakes write to one shared log, so the tests can check the order in which
 * notifications, preview calls and Invalidate requests happen. The fixture resets every global
 * store before and after each test. InstallDrawing gives the window software renderers that draw
 * on a recording canvas and count the frames they present. The tests cover the level hooks, paint
 * coalescing, running with parts missing, menu building, placement, command-line switches, key
 * routing, the preview camera, window commands, plugins and exception reports.
 */
#include "editor/main/MoxMain.h"

#include "FakeMainView.h"
#include "RendererFakes.h"
#include "editor/main/KeyHelp.h"
#include "editor/selection/Selection.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Light.h"
#include "level/base/Messages.h"
#include "level/model/Sector.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"
#include "level/model/Thing.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox {
namespace {

// The fake preview, telling with each thing notification how tall the thing's box is then.
class TPreviewSeeingBoxes : public TFakePreview {
public:
  void ThingChanged(TThing* thing) override { Seen("P.ThingChanged", *thing); }
  void ThingAdded(TThing* thing) override { Seen("P.ThingAdded", *thing); }

private:
  // Logs the notification name with the thing's BBox.z2 cut to an int. A template box of {-1, 1,
  // -2, 2, 0, 3} therefore logs "box 3". With no log attached it records nothing.
  void Seen(const std::string& what, const TThing& thing) {
    if (log) log->push_back(what + " box " + std::to_string(static_cast<int>(thing.BBox.z2)));
  }
};

// A viewer that runs a step at the end of each frame the renderer presents.
class TFrameViewer : public test::TFakeViewer {
public:
  TFrameViewer() : TFakeViewer(640, 480) {}
  // The base class counts the frame first, so a step run by onFrame is logged after the frame
  // already counts as presented.
  void PresentFrame() override {
    TFakeViewer::PresentFrame();
    if (onFrame) onFrame();
  }
  std::function<void()> onFrame;
};

class MoxMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The global stores are reset before TMoxMain is built, so the new window registers itself as
    // the hooks on fresh state.
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ResetLevel();
    ResetTemplateLib();
    // The view and the preview share one log, so their calls appear interleaved in the order they
    // happened.
    view.log = &log;
    preview.log = &log;
    main = std::make_unique<TMoxMain>(view);
    main->SetPreview(&preview);
  }
  void TearDown() override {
    // The window is destroyed before the stores are reset; its destructor clears the global
    // pointer and the hooks, as the first test checks.
    main.reset();
    ResetLevelHooks();
    ResetLevel();
    ResetTemplateLib();
    ResetMessages();
  }
  // The map drawing over software renderers on a recording canvas, which the viewer counts the
  // frames of; renderersMade counts the renderers the host made.
  void InstallDrawing() {
    TMoxMain::TMapDrawingHost host;
    // Each call to the factory counts one renderer, which lets the Options test see when a
    // renderer is made again.
    host.Software = [this]() -> std::unique_ptr<TRenderer> {
      ++renderersMade;
      return std::make_unique<TSFTRenderer>(&viewer,
                                            std::make_unique<test::TRecordingCanvas>(&canvas));
    };
    main->InstallMapDrawing(std::move(host));
    // Once the drawing is installed, CreateRenderer makes the first renderer, so renderersMade is
    // 1 after this call.
    main->CreateRenderer();
  }
  TJKSector* AddSector(std::initializer_list<TVector> points) {
    // Builds a sector with one vertex per point and hands it to the level's list, which owns it
    // from then on; the returned pointer points into that list.
    auto sector = Level->NewSector();
    for (const TVector& p : points) {
      TJKVertex* v = sector->NewVertex();
      v->x = p.x, v->y = p.y, v->z = p.z;
    }
    return Level->sectors.Add(std::move(sector));
  }

  std::vector<std::string> log;
  TFakeMainView view;
  TPreviewSeeingBoxes preview;
  TFrameViewer viewer;
  std::vector<std::string> canvas;
  int renderersMade = 0;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(MoxMainTest, IsTheGlobalAndTheLevelsNotificationHook) {
  EXPECT_EQ(MoxMain, main.get());
  TJKSector* sector = AddSector({{0, 0, 0}});
  // Calling through the free hook reaches the window: the preview is told first and the redraw is
  // requested after. ReloadPreview only reloads the preview and asks for no redraw.
  hooks::SectorChanged(sector);
  hooks::ReloadPreview();
  EXPECT_EQ(log, (std::vector<std::string>{"P.SectorChanged", "Invalidate", "P.ReloadLevel"}));
  main.reset();
  // After destruction the global pointer and both level hooks are null again.
  EXPECT_EQ(MoxMain, nullptr);
  EXPECT_EQ(LevelHooks().Notify, nullptr);
  EXPECT_EQ(LevelHooks().Preview, nullptr);
}

TEST_F(MoxMainTest, EachNotificationHasItsEffectsInOrder) {
  TJKSector* sector = AddSector({{0, 0, 0}});
  ASSERT_GE(TemplateLib->AddFromString("boxed none size=1"), 0);
  TemplateLib->GetItem(TemplateLib->IndexOfName("boxed"))->BBox = {-1, 1, -2, 2, 0, 3};
  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->Template = "boxed";
  struct Case {
    std::function<void()> call;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {[&] { main->SectorChanged(sector); }, {"P.SectorChanged", "Invalidate"}},
      {[&] { main->SectorAdded(sector); }, {"P.SectorAdded", "Invalidate"}},
      {[&] { main->SectorDeleted(sector); }, {"P.SectorDeleted", "Invalidate"}},
      // The preview is told once the thing has its template's box.
      {[&] { main->ThingChanged(thing); }, {"P.ThingChanged box 3", "Invalidate"}},
      {[&] { main->ThingAdded(thing); }, {"P.ThingAdded box 3", "Invalidate"}},
      {[&] { main->ThingDeleted(thing); }, {"P.ThingDeleted", "Invalidate"}},
      {[&] { main->LevelChanged(); }, {"Invalidate"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    log.clear();
    // Changed is cleared before each case, so each notification has to set it itself.
    main->Changed = false;
    thing->BBox = {};
    cases[i].call();
    EXPECT_EQ(log, cases[i].expected) << "case " << i;
    EXPECT_TRUE(main->Changed) << "case " << i;
  }
}

TEST_F(MoxMainTest, ManyNotificationsInOneCommandGiveOneRedraw) {
  TJKSector* sector = AddSector({{0, 0, 0}});
  InstallDrawing();
  view.paintPending = false;
  for (int i = 0; i < 10; ++i)
    main->SectorChanged(sector);
  EXPECT_EQ(std::count(log.begin(), log.end(), "P.SectorChanged"), 10);
  EXPECT_EQ(viewer.presented, 0); // notifications never draw
  EXPECT_TRUE(view.ProcessPaint(*main));
  // Ten notifications leave one pending paint: the first ProcessPaint presents one frame, and the
  // second finds nothing left to do.
  EXPECT_FALSE(view.ProcessPaint(*main));
  EXPECT_EQ(viewer.presented, 1);
}

TEST_F(MoxMainTest, WorksWithoutPreviewRendererOrWindows) {
  main->SetPreview(nullptr);
  main->Parts.Clear();
  TJKSector* sector = AddSector({{0, 0, 0}});
  TThing* thing = Level->Things.Add(Level->NewThing());
  ResetMessages();
  main->SectorAdded(sector);
  main->ThingChanged(thing);
  main->ThingDeleted(thing);
  main->ReloadLevel();
  main->MarkItemEditorDirty();
  main->FormPaint();
  main->FormResize(300, 200);
  // Before the map drawing is installed no renderer is made; a key still runs its command.
  main->CreateRenderer();
  // The key is passed by reference. It is set to 0 to mark it handled, even though there is no
  // renderer.
  uint16_t key = VK_ADD;
  main->FormKeyDown(key, 0);
  main->PreviewToItemClick();
  EXPECT_FALSE(main->Renderer);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(main->Changed);
  EXPECT_FALSE(main->ItemEditorDirty);
  // With no preview, only the window's redraw requests reach the log.
  EXPECT_EQ(log,
            (std::vector<std::string>{"Invalidate", "Invalidate", "Invalidate", "Invalidate"}));
  // What the main window does itself is never missing.
  EXPECT_TRUE(RecordedMessages().lines.empty());
  // Each window's operation that was called but is missing said so, once, by its name.
  main->ConsistencyCheckClick();
  main->FindNextClick();
  // A second call to the same missing operation adds no second warning.
  main->ConsistencyCheckClick();
  const std::string tail = " is not part of this program yet: it did nothing";
  EXPECT_EQ(RecordedMessages().lines,
            (std::vector<std::string>{"Warning: The editor's operation ConsistencyCheck" + tail,
                                      "Warning: The editor's operation FindNext" + tail}));
  EXPECT_EQ(static_cast<int>(main->Parts.Missing().size()), main->Parts.Count());
}

TEST_F(MoxMainTest, PaintRepairsTheSelectionDrawsAndRefillsTheItemEditorOnce) {
  // Records what the paint asks of the window, with the sector multiselection at that moment.
  struct TPaintView : ISelectionView {
    std::vector<std::string>* steps = nullptr;
    const TSCMultiSel* sel = nullptr;
    // Records each request together with the number of selected sectors at that moment, which
    // shows whether the selection was repaired before or after each step.
    void Step(const std::string& what) {
      steps->push_back(what + ", " + std::to_string(sel->Count()) + " selected");
    }
    void SetModeButtons(int mode) override { Step("buttons " + std::to_string(mode)); }
    void SetCamera(double, double, double) override {}
    void EditSector(TJKSector* s) override { Step(std::string("edit ") + (s ? "sector" : "none")); }
    void EditSurface(TJKSurface*) override { Step("edit surface"); }
    void EditVertex(TJKVertex*) override { Step("edit vertex"); }
    void EditThing(TThing*) override { Step("edit thing"); }
    void EditEdge(TJKSurface*, int) override { Step("edit edge"); }
    void EditLight(int) override { Step("edit light"); }
    void EditFrame(int, int) override { Step("edit frame"); }
    void HideItemEditor() override { Step("hide"); }
    bool IsItemEditorShown() const override { return true; }
  };
  std::vector<std::string> steps;
  TPaintView selectionView;
  selectionView.steps = &steps;
  selectionView.sel = &main->SCSel;
  AddSector({{0, 0, 0}});
  InstallDrawing();
  main->InstallSelectionModel(&selectionView);
  viewer.onFrame = [&] { selectionView.Step("frame"); };
  // A current sector and a selected one that are not in the level.
  main->MapMode = mmSector;
  // The level has only sector 0, so the current sector 4 and the selected sector 3 are out of
  // range, while sector 0 is kept.
  main->CurSC = 4;
  main->SCSel.AddSC(0);
  main->SCSel.AddSC(3);
  steps.clear();
  main->MarkItemEditorDirty();
  EXPECT_TRUE(main->ItemEditorDirty);
  main->FormPaint();
  main->FormPaint();
  // The first two steps come before the repair, with both sectors still counted. The first paint
  // then drops sector 3 and moves CurSC from 4 to 0 before its frame, and refills the item editor
  // once. The second paint only draws, because ItemEditorDirty was cleared.
  EXPECT_EQ(steps, (std::vector<std::string>{"edit sector, 2 selected", "buttons 0, 2 selected",
                                             "frame, 1 selected", "edit sector, 1 selected",
                                             "frame, 1 selected"}));
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_FALSE(main->ItemEditorDirty);
}

TEST_F(MoxMainTest, ResizeSetsTheViewportOnlyWithARenderer) {
  // With no renderer, a resize has no viewport to set.
  main->FormResize(300, 200);
  EXPECT_FALSE(main->Renderer);
  InstallDrawing();
  main->FormResize(300, 200);
  const TRenderer& r = *main->Renderer;
  EXPECT_EQ((std::vector<int>{r.VPX, r.VPY, r.VPWidth, r.VPHeight}),
            (std::vector<int>{0, 0, 300, 200}));
}

TEST_F(MoxMainTest, CreationRestoresPlacementAndBuildsTheMenus) {
  // FormCreate reads this stored placement and the maximized flag and hands them to the view.
  MWinPos = {10, 20, 800, 600};
  MWMaxed = true;
  main->FormCreate();
  EXPECT_TRUE(view.placed);
  EXPECT_EQ(view.placement.Width, 800);
  EXPECT_TRUE(view.maximized);
  EXPECT_EQ(view.menuBuilt, 1);

  TMenuItem& menu = main->MainMenu();
  std::vector<std::string> top;
  for (int i = 0; i < menu.Count(); ++i)
    top.push_back(menu.Items(i)->Caption);
  EXPECT_EQ(top, (std::vector<std::string>{"&File", "&Edit", "&View", "Co&mmands", "&Tools",
                                           "&Plugins", "&Help"}));
  EXPECT_EQ(main->MenuItem("miSnapGrid")->Caption, "&Snap  grid to object");
  EXPECT_EQ(main->MenuItem("miSnapGrid")->ShortCut, ShortCut('S', ssShift));
  // ShownCaption adds the shortcut after a tab, while Caption alone holds just the text.
  EXPECT_EQ(main->MenuItem("miCalcLightsVisible")->ShownCaption(),
            "... On visible layers\tCtrl+Shift+L");
  EXPECT_EQ(main->MenuItem("miCopy")->Caption, "&Copy\tCtrl+C");
  // The copy item shows Ctrl+C in its caption but has no menu shortcut bound.
  EXPECT_EQ(main->MenuItem("miCopy")->ShortCut, scNone);
  EXPECT_EQ(main->MenuItem("miPaste")->Caption, "&Paste\tCtrl+V");
  EXPECT_EQ(main->MenuItem("miOpen")->ShownCaption(), "&Open...\tCtrl+O");
  EXPECT_EQ(main->MenuItem("miCheckResources")->ShownCaption(), "Check &Resources\tShift+F10");

  // Commands of parts that are not there stay disabled; those that can run are enabled.
  EXPECT_FALSE(main->MenuItem("miOpen")->Enabled);
  EXPECT_FALSE(main->MenuItem("miUndo")->Enabled);
  EXPECT_FALSE(main->MenuItem("miMessages")->Enabled);
  EXPECT_TRUE(main->MenuItem("miPreview3D")->Enabled);
  EXPECT_TRUE(main->MenuItem("miHelpTopics")->Enabled);
  EXPECT_TRUE(main->MenuItem("miExit")->Enabled);
  view.windows.insert(TMoxWindow::Messages);
  // Once the Messages window exists, recomputing the states enables its item.
  main->UpdateMenuStates();
  EXPECT_TRUE(main->MenuItem("miMessages")->Enabled);
  main->SetPreview(nullptr);
  // Removing the preview disables its items without an explicit call to UpdateMenuStates.
  EXPECT_FALSE(main->MenuItem("miPreview3D")->Enabled);
  EXPECT_FALSE(main->MenuItem("miPreviewToItem")->Enabled);

  TMenuItem* keyboard = main->MenuItem("miKeyboard");
  ASSERT_EQ(keyboard->Count(), 5);
  EXPECT_EQ(keyboard->Items(0)->Caption, "&Map Control");
  EXPECT_EQ(keyboard->Items(4)->Caption, "Other");
  // The keyboard menu has five groups, and the map control group holds 32 key-help items.
  EXPECT_EQ(keyboard->Items(0)->Count(), 32);
}

TEST_F(MoxMainTest, DestroyStoresPlacementUnlessMaximized) {
  view.placement = {5, 6, 700, 500};
  view.maximized = false;
  main->FormDestroy();
  EXPECT_FALSE(MWMaxed);
  EXPECT_EQ(MWinPos.Left, 5);
  EXPECT_EQ(MWinPos.Height, 500);
  view.placement = {1, 1, 2, 2};
  view.maximized = true;
  // When maximized, only the flag is stored: the placement from the first call, with Left 5, is
  // kept.
  main->FormDestroy();
  EXPECT_TRUE(MWMaxed);
  EXPECT_EQ(MWinPos.Left, 5);
}

TEST(CommandLine, SwitchesAreWholeWords) {
  struct Case {
    const char* word;
    bool isSwitch;
  };
  // A switch starts with / or -, is matched without regard to case, and must be a whole known
  // word. "/EMBEDDINGS", a path, a bare word, or "/" alone is not a switch.
  const Case cases[] = {{"/AUTOMATION", true},
                        {"-automation", true},
                        {"/Embedding", true},
                        {"-Embedding", true},
                        {"/regserver", true},
                        {"-UNREGSERVER", true},
                        {"/Automation.mox", false},
                        {"/home/x/level.jkl", false},
                        {"/EMBEDDINGS", false},
                        {"AUTOMATION", false},
                        {"/", false},
                        {"level.mox", false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsProgramSwitch(c.word), c.isSwitch) << c.word;
  EXPECT_EQ(StartupFileArg({"mox"}), "");
  // When a switch is among the arguments, no startup file is taken, even if a file name follows
  // it.
  EXPECT_EQ(StartupFileArg({"mox", "-Embedding", "x.jkl"}), "");
  EXPECT_EQ(StartupFileArg({"mox", "/data/x.jkl"}), "/data/x.jkl");
}

TEST_F(MoxMainTest, KeysGoToEnabledMenuShortcutsFirstThenToTheKeyCommands) {
  main->FormCreate();
  // The renderer is set directly with its own deleter, so the test does not need the map drawing
  // host.
  main->Renderer =
      TRendererPtr(new TSFTRenderer(&viewer, std::make_unique<test::TRecordingCanvas>(&canvas)),
                   [](TRenderer* r) { delete r; });
  TRenderer& r = *main->Renderer;
  // Vertex 1 lies at (2, 3, 4). With CurVX = 1 in vertex mode, snapping moves the grid origin to
  // that point.
  AddSector({{0, 0, 0}, {2, 3, 4}});
  main->MapMode = mmVertex;
  main->CurVX = 1;
  int snaps = 0;
  // Shift+S is the key command's grid snap while the menu's snap command is not there ...
  EXPECT_TRUE(main->KeyPress('S', ssShift));
  EXPECT_EQ((std::vector<double>{r.GridX, r.GridY, r.GridZ}), (std::vector<double>{2, 3, 4}));
  // ... and the menu command once it is, exactly as a key-help item replays it.
  r.GridX = r.GridY = r.GridZ = 0;
  // SetCommand returns true for a known item, and the item becomes enabled.
  ASSERT_TRUE(main->SetCommand("miSnapGrid", [&] { ++snaps; }));
  EXPECT_TRUE(main->MenuItem("miSnapGrid")->Enabled);
  EXPECT_TRUE(main->KeyPress('S', ssShift));
  EXPECT_EQ(snaps, 1);
  TMenuItem* mapControl = main->MenuItem("miKbMapControl");
  TMenuItem* snapHelp = nullptr;
  TMenuItem* zoomIn = nullptr;
  for (int i = 0; i < mapControl->Count(); ++i) {
    if (mapControl->Items(i)->Caption == "Snap grid to item\tShift+S")
      snapHelp = mapControl->Items(i);
    if (mapControl->Items(i)->Caption == "Zoom in\t+") zoomIn = mapControl->Items(i);
  }
  ASSERT_NE(snapHelp, nullptr);
  ASSERT_NE(zoomIn, nullptr);
  // Clicking the help item replays the menu command: the count rises to 2 and the grid stays at 0.
  EXPECT_TRUE(snapHelp->Click());
  EXPECT_EQ(snaps, 2);
  EXPECT_EQ((std::vector<double>{r.GridX, r.GridY, r.GridZ}), (std::vector<double>{0, 0, 0}));
  // The zoom key's help item zooms in as the keypad's + does.
  const double scale = r.Scale;
  EXPECT_TRUE(zoomIn->Click());
  // One zoom in multiplies Scale by 2/3, so two zoom-ins give 4/9 of the start.
  EXPECT_DOUBLE_EQ(r.Scale, scale * 2 / 3);
  EXPECT_TRUE(main->KeyPress(VK_ADD, 0));
  EXPECT_DOUBLE_EQ(r.Scale, scale * 4 / 9);
  // A key without a command is reported as not handled.
  EXPECT_FALSE(main->KeyPress('Q', 0));
}

TEST_F(MoxMainTest, PreviewToItemSetsTheCameraByMode) {
  AddSector({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 6}});
  TThing* thing = Level->Things.Add(Level->NewThing());
  thing->X = 1, thing->Y = 2, thing->Z = 3, thing->PCH = 10, thing->YAW = 20, thing->ROL = 30;
  thing->AddValue("frame", "(4/5/6:7/8/9)");
  TMoxLight* light = Level->Lights.Add(Level->NewLight());
  light->X = -1, light->Y = -2, light->Z = -3;
  struct Case {
    int mode, fr;
    std::vector<double> camera;
  };
  // The camera values are x, y, z, pitch and yaw; roll is not passed. In modes 0 and 1 the camera
  // goes to the sector's vertex average: x (0+2+2+0)/4 = 1, y (0+0+4+4)/4 = 2, z (0+0+0+6)/4 =
  // 1.5. Mode 6 with CurFR 0 takes the values from the thing's frame instead of from the thing.
  const Case cases[] = {{0, -1, {1, 2, 1.5, 0, 0}}, {1, -1, {1, 2, 1.5, 0, 0}},
                        {3, -1, {1, 2, 3, 10, 20}}, {5, -1, {-1, -2, -3, 0, 0}},
                        {6, -1, {1, 2, 3, 10, 20}}, {6, 0, {4, 5, 6, 7, 8}}};
  for (const Case& c : cases) {
    preview.camera.clear();
    main->MapMode = c.mode;
    main->CurFR = c.fr;
    main->PreviewToItemClick();
    EXPECT_EQ(preview.camera, c.camera) << "mode " << c.mode << " frame " << c.fr;
  }
  // Positions past the lists move nothing.
  preview.camera.clear();
  main->MapMode = 6;
  // The thing has one frame and the level has one sector, so frame 5 and sector 3 are out of
  // range.
  main->CurFR = 5;
  main->PreviewToItemClick();
  main->MapMode = 0;
  main->CurSC = 3;
  main->PreviewToItemClick();
  EXPECT_TRUE(preview.camera.empty());
}

TEST_F(MoxMainTest, WindowCommands) {
  view.windows = {TMoxWindow::Messages, TMoxWindow::Options, TMoxWindow::LevelHeader,
                  TMoxWindow::FindThings};
  main->FormCreate();
  EXPECT_TRUE(main->MenuItem("miMessages")->Click());
  EXPECT_EQ(view.shown, (std::vector<TMoxWindow>{TMoxWindow::Messages}));

  // Options: the renderer is made anew only when its settings changed.
  InstallDrawing();
  ASSERT_EQ(renderersMade, 1);
  // The settings did not change, so no new renderer is made.
  main->OptionsClick();
  EXPECT_EQ(renderersMade, 1);
  // A renderer changed in a cancelled dialog is made for this run too.
  view.showResult = false;
  // The show callback flips WFDBUF while the dialog is open, and showResult false cancels the
  // dialog. The renderer is still made again because its setting changed.
  view.onShow = [](TMoxWindow) { WFDBUF = !WFDBUF; };
  main->OptionsClick();
  EXPECT_EQ(renderersMade, 2);
  view.onShow = nullptr;
  view.showResult = true;
  WFAPI = WFAPI + 1;
  view.windows.erase(TMoxWindow::Options);
  // With the Options window gone, the call does nothing, so the changed WFAPI leads to no new
  // renderer.
  main->OptionsClick(); // no Options window
  EXPECT_EQ(renderersMade, 2);

  // A changed level header rebuilds the preview and marks the level changed.
  main->Changed = false;
  main->LevelHeaderClick();
  EXPECT_EQ(preview.reloads, 1);
  EXPECT_TRUE(main->Changed);

  // In mode 2, FindClick shows nothing. In mode 3 it shows FindThings and requests exactly one
  // redraw.
  main->MapMode = 2;
  view.shown.clear();
  main->FindClick();
  EXPECT_TRUE(view.shown.empty());
  main->MapMode = 3;
  const int before = view.invalidates;
  main->FindClick();
  EXPECT_EQ(view.shown, (std::vector<TMoxWindow>{TMoxWindow::FindThings}));
  EXPECT_EQ(view.invalidates, before + 1);

  main->Preview3DClick();
  EXPECT_EQ(preview.shows, 1);
  BaseDir = "/opt/mox/";
  main->HelpTopicsClick();
  main->TutorClick();
  // The help file paths are built from BaseDir.
  EXPECT_EQ(view.helps, (std::vector<std::pair<std::string, int>>{{"/opt/mox/Moxhelp.hlp", 10},
                                                                  {"/opt/mox/Moxtutor.hlp", 10}}));
  // Exit asks the save question of a changed level first; unanswered, the editor stays.
  main->ExitClick();
  EXPECT_EQ(view.quits, 0);
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(), "The project was changed. Save?");
  main->Changed = false;
  main->ExitClick();
  EXPECT_EQ(view.quits, 1);
  view.panels[TMainPanel::PMsg] = "Info";
  view.panels[TMainPanel::PMsel] = "+";
  // A double-click on either panel clears its text.
  main->PMsgDblClick();
  main->PMselDblClick();
  EXPECT_EQ(view.PanelText(TMainPanel::PMsg), "");
  EXPECT_EQ(view.PanelText(TMainPanel::PMsel), "");
}

TEST_F(MoxMainTest, PluginStartAndItsFailure) {
  main->PluginClick("/no/such/tool.exe");
  ASSERT_EQ(view.started.size(), 1u);
  EXPECT_EQ(view.started[0].first, "/no/such/tool.exe");
  // The plugin is started with the single argument /MOX. A start that succeeds shows no box.
  EXPECT_EQ(view.started[0].second, (std::vector<std::string>{"/MOX"}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  view.startError = "No such file or directory";
  main->PluginClick("/no/such/tool.sh");
  // A .sh plugin is run through /bin/sh, with the script path placed before /MOX. The start error
  // is shown in a box with the caption Error.
  EXPECT_EQ(view.started[1].first, "/bin/sh");
  EXPECT_EQ(view.started[1].second, (std::vector<std::string>{"/no/such/tool.sh", "/MOX"}));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Couldn't start plugin: No such file or directory");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
}

TEST_F(MoxMainTest, AppExceptionReportsClassAndMessage) {
  // Without a ShowError handler, the exception is recorded as one Error line in the form "class:
  // message".
  main->AppException("mox::EMoxError", "Bad thing");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0], "Error: mox::EMoxError: Bad thing");
  std::string seen;
  main->Parts.ShowError = [&](const std::string& c, const std::string& m, const std::string&) {
    seen = c + "|" + m;
  };
  main->AppException("std::runtime_error", "x");
  EXPECT_EQ(seen, "std::runtime_error|x");
  // Once ShowError is set, it receives the class and the message, and no further line is recorded.
  EXPECT_EQ(RecordedMessages().lines.size(), 1u);
}

} // namespace
} // namespace mox
