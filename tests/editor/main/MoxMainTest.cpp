#include "editor/main/MoxMain.h"

#include "FakeMainView.h"
#include "editor/main/KeyHelp.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Light.h"
#include "level/base/Messages.h"
#include "level/model/Sector.h"
#include "level/resources/Settings.h"
#include "level/model/Thing.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox {
namespace {

class MoxMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ResetLevel();
    view.log = &log;
    preview.log = &log;
    main = std::make_unique<TMoxMain>(view);
    main->Parts.UpdateThingModel = [this](TThing*) { log.push_back("UpdateThingModel"); };
    main->SetPreview(&preview);
  }
  void TearDown() override {
    main.reset();
    ResetLevelHooks();
    ResetLevel();
    ResetMessages();
  }
  TJKSector* AddSector(std::initializer_list<TVector> points) {
    auto sector = Level->NewSector();
    for (const TVector& p : points) {
      TJKVertex* v = sector->NewVertex();
      v->x = p.x, v->y = p.y, v->z = p.z;
    }
    return Level->sectors.Add(std::move(sector));
  }

  std::vector<std::string> log;
  TFakeMainView view;
  TFakePreview preview;
  std::unique_ptr<TMoxMain> main;
};

TEST_F(MoxMainTest, IsTheGlobalAndTheLevelsNotificationHook) {
  EXPECT_EQ(MoxMain, main.get());
  TJKSector* sector = AddSector({{0, 0, 0}});
  hooks::SectorChanged(sector);
  hooks::ReloadPreview();
  EXPECT_EQ(log, (std::vector<std::string>{"P.SectorChanged", "Invalidate", "P.ReloadLevel"}));
  main.reset();
  EXPECT_EQ(MoxMain, nullptr);
  EXPECT_EQ(LevelHooks().Notify, nullptr);
  EXPECT_EQ(LevelHooks().Preview, nullptr);
}

TEST_F(MoxMainTest, EachNotificationHasItsEffectsInOrder) {
  TJKSector* sector = AddSector({{0, 0, 0}});
  TThing* thing = Level->Things.Add(Level->NewThing());
  struct Case {
    std::function<void()> call;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {[&] { main->SectorChanged(sector); }, {"P.SectorChanged", "Invalidate"}},
      {[&] { main->SectorAdded(sector); }, {"P.SectorAdded", "Invalidate"}},
      {[&] { main->SectorDeleted(sector); }, {"P.SectorDeleted", "Invalidate"}},
      {[&] { main->ThingChanged(thing); }, {"UpdateThingModel", "P.ThingChanged", "Invalidate"}},
      {[&] { main->ThingAdded(thing); }, {"UpdateThingModel", "P.ThingAdded", "Invalidate"}},
      {[&] { main->ThingDeleted(thing); }, {"P.ThingDeleted", "Invalidate"}},
      {[&] { main->LevelChanged(); }, {"Invalidate"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    log.clear();
    main->Changed = false;
    cases[i].call();
    EXPECT_EQ(log, cases[i].expected) << "case " << i;
    EXPECT_TRUE(main->Changed) << "case " << i;
  }
}

TEST_F(MoxMainTest, ManyNotificationsInOneCommandGiveOneRedraw) {
  TJKSector* sector = AddSector({{0, 0, 0}});
  int draws = 0;
  main->Parts.DrawMap = [&] { ++draws; };
  for (int i = 0; i < 10; ++i)
    main->SectorChanged(sector);
  EXPECT_EQ(std::count(log.begin(), log.end(), "P.SectorChanged"), 10);
  EXPECT_EQ(draws, 0); // notifications never draw
  EXPECT_TRUE(view.ProcessPaint(*main));
  EXPECT_FALSE(view.ProcessPaint(*main));
  EXPECT_EQ(draws, 1);
}

TEST_F(MoxMainTest, WorksWithoutPreviewOrParts) {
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
  main->PreviewToItemClick();
  EXPECT_TRUE(main->Changed);
  EXPECT_FALSE(main->ItemEditorDirty);
  EXPECT_EQ(log, (std::vector<std::string>{"Invalidate", "Invalidate", "Invalidate"}));
  // Each operation that was called but is missing said so, once, by its name.
  main->ThingChanged(thing);
  main->MarkItemEditorDirty();
  main->FormPaint();
  const std::string tail = " is not part of this program yet: it did nothing";
  EXPECT_EQ(RecordedMessages().lines,
            (std::vector<std::string>{"Warning: The editor's operation UpdateThingModel" + tail,
                                      "Warning: The editor's operation EnsureValidCurrent" + tail,
                                      "Warning: The editor's operation PurgeMultiselection" + tail,
                                      "Warning: The editor's operation DrawMap" + tail,
                                      "Warning: The editor's operation UpdateItemEditor" + tail}));
  EXPECT_EQ(static_cast<int>(main->Parts.Missing().size()), main->Parts.Count());
}

TEST_F(MoxMainTest, PaintRunsItsStepsInOrderAndRefillsTheItemEditorOnce) {
  auto step = [this](const char* name) { return [this, name] { log.push_back(name); }; };
  main->Parts.EnsureValidCurrent = step("EnsureValidCurrent");
  main->Parts.PurgeMultiselection = step("PurgeMultiselection");
  main->Parts.DrawMap = step("DrawMap");
  main->Parts.UpdateItemEditor = step("UpdateItemEditor");
  log.clear();
  main->MarkItemEditorDirty();
  EXPECT_TRUE(main->ItemEditorDirty);
  main->FormPaint();
  main->FormPaint();
  EXPECT_EQ(log, (std::vector<std::string>{"EnsureValidCurrent", "PurgeMultiselection", "DrawMap",
                                           "UpdateItemEditor", "EnsureValidCurrent",
                                           "PurgeMultiselection", "DrawMap"}));
  EXPECT_FALSE(main->ItemEditorDirty);
}

TEST_F(MoxMainTest, ResizeSetsTheViewportOnlyWithARenderer) {
  std::vector<int> viewport;
  main->Parts.SetViewPort = [&](int x, int y, int w, int h) { viewport = {x, y, w, h}; };
  main->FormResize(300, 200);
  EXPECT_TRUE(viewport.empty());
  static int dummy = 0;
  main->Renderer = TRendererPtr(reinterpret_cast<TRenderer*>(&dummy), [](TRenderer*) {});
  main->FormResize(300, 200);
  EXPECT_EQ(viewport, (std::vector<int>{0, 0, 300, 200}));
}

TEST_F(MoxMainTest, CreationRestoresPlacementAndBuildsTheMenus) {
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
  EXPECT_EQ(main->MenuItem("miCalcLightsVisible")->ShownCaption(),
            "... On visible layers\tCtrl+Shift+L");
  EXPECT_EQ(main->MenuItem("miCopy")->Caption, "&Copy\tCtrl+C");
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
  main->UpdateMenuStates();
  EXPECT_TRUE(main->MenuItem("miMessages")->Enabled);
  main->SetPreview(nullptr);
  EXPECT_FALSE(main->MenuItem("miPreview3D")->Enabled);
  EXPECT_FALSE(main->MenuItem("miPreviewToItem")->Enabled);

  TMenuItem* keyboard = main->MenuItem("miKeyboard");
  ASSERT_EQ(keyboard->Count(), 5);
  EXPECT_EQ(keyboard->Items(0)->Caption, "&Map Control");
  EXPECT_EQ(keyboard->Items(4)->Caption, "Other");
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
  main->FormDestroy();
  EXPECT_TRUE(MWMaxed);
  EXPECT_EQ(MWinPos.Left, 5);
}

TEST_F(MoxMainTest, FirstShowingRunsInOrderAndSkipsSwitches) {
  auto step = [this](const char* name) { return [this, name] { log.push_back(name); }; };
  main->Parts.CreateRenderer = step("CreateRenderer");
  main->Parts.NewLevel = step("NewLevel");
  main->Parts.OpenLevel = [this](const std::string& f) { log.push_back("OpenLevel " + f); };
  main->Parts.ResetEditor = step("ResetEditor");
  main->Parts.SetDefaults = step("SetDefaults");
  log.clear();
  main->FormShow({"mox", "/home/me/level.mox"});
  EXPECT_EQ(log,
            (std::vector<std::string>{"CreateRenderer", "NewLevel", "OpenLevel /home/me/level.mox",
                                      "ResetEditor", "SetDefaults"}));
  for (const char* sw : {"/AUTOMATION", "-Embedding", "/automation", "-embedding"}) {
    log.clear();
    main->FormShow({"mox", sw});
    EXPECT_EQ(
        log, (std::vector<std::string>{"CreateRenderer", "NewLevel", "ResetEditor", "SetDefaults"}))
        << sw;
  }
}

TEST(CommandLine, SwitchesAreWholeWords) {
  struct Case {
    const char* word;
    bool isSwitch;
  };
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
  EXPECT_EQ(StartupFileArg({"mox", "-Embedding", "x.jkl"}), "");
  EXPECT_EQ(StartupFileArg({"mox", "/data/x.jkl"}), "/data/x.jkl");
}

TEST_F(MoxMainTest, KeysGoToEnabledMenuShortcutsFirstThenToTheKeyHandler) {
  main->FormCreate();
  std::vector<std::pair<uint16_t, TShiftState>> keys;
  main->Parts.KeyDown = [&](uint16_t& key, TShiftState shift) {
    keys.emplace_back(key, shift);
    key = 0;
  };
  int snaps = 0;
  // Shift+S reaches the key handler while the snap command is not there ...
  EXPECT_TRUE(main->KeyPress('S', ssShift));
  ASSERT_EQ(keys.size(), 1u);
  // ... and the menu command once it is, exactly as a key-help item replays it.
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
  EXPECT_TRUE(snapHelp->Click());
  EXPECT_EQ(snaps, 2);
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_TRUE(zoomIn->Click());
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].first, VK_ADD);
  EXPECT_EQ(keys[1].second, 0);
  // F5 runs the menu's "3D Preview to Item"; an unhandled key is reported as such.
  main->Parts.KeyDown = [&](uint16_t&, TShiftState) {};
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
  int renderers = 0;
  main->Parts.CreateRenderer = [&] { ++renderers; };
  main->OptionsClick();
  EXPECT_EQ(renderers, 0);
  // A renderer changed in a cancelled dialog is made for this run too.
  view.showResult = false;
  view.onShow = [](TMoxWindow) { WFDBUF = !WFDBUF; };
  main->OptionsClick();
  EXPECT_EQ(renderers, 1);
  view.onShow = nullptr;
  view.showResult = true;
  WFAPI = WFAPI + 1;
  view.windows.erase(TMoxWindow::Options);
  main->OptionsClick(); // no Options window
  EXPECT_EQ(renderers, 1);

  // A changed level header rebuilds the preview and marks the level changed.
  main->Changed = false;
  main->LevelHeaderClick();
  EXPECT_EQ(preview.reloads, 1);
  EXPECT_TRUE(main->Changed);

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
  main->PMsgDblClick();
  main->PMselDblClick();
  EXPECT_EQ(view.PanelText(TMainPanel::PMsg), "");
  EXPECT_EQ(view.PanelText(TMainPanel::PMsel), "");
}

TEST_F(MoxMainTest, PluginStartAndItsFailure) {
  main->PluginClick("/no/such/tool.exe");
  ASSERT_EQ(view.started.size(), 1u);
  EXPECT_EQ(view.started[0].first, "/no/such/tool.exe");
  EXPECT_EQ(view.started[0].second, (std::vector<std::string>{"/MOX"}));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  view.startError = "No such file or directory";
  main->PluginClick("/no/such/tool.sh");
  EXPECT_EQ(view.started[1].first, "/bin/sh");
  EXPECT_EQ(view.started[1].second, (std::vector<std::string>{"/no/such/tool.sh", "/MOX"}));
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Couldn't start plugin: No such file or directory");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
}

TEST_F(MoxMainTest, AppExceptionReportsClassAndMessage) {
  main->AppException("mox::EMoxError", "Bad thing");
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0], "Error: mox::EMoxError: Bad thing");
  std::string seen;
  main->Parts.ShowError = [&](const std::string& c, const std::string& m, const std::string&) {
    seen = c + "|" + m;
  };
  main->AppException("std::runtime_error", "x");
  EXPECT_EQ(seen, "std::runtime_error|x");
  EXPECT_EQ(RecordedMessages().lines.size(), 1u);
}

} // namespace
} // namespace mox
