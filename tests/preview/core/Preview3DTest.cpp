#include "../../editor/EditorFixtures.h"
#include "../../level/SectorBuilder.h"
#include "PreviewFakes.h"

#include "editor/main/KeyHelp.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"
#include "preview/core/Preview3D.h"
#include "preview/core/SceneRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mox {
namespace {

using test::TFakePreviewMain;
using test::TFakePreviewWindow;
using test::TRecordingRender;
using Log = std::vector<std::string>;

class Preview3DTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetSettings();
    ResetMessages();
    ResetLevel();
    ResetLevelHooks();
    Progress.ResetRecord();
    FullyLit = false;
    preview = std::make_unique<TPreview3D>(window, main, [this](IPreviewControl& c) {
      ++made;
      if (failFactory) throw EMoxError("No back-end here");
      auto r = std::make_unique<TRecordingRender>(c, log);
      r->failInitialize = failInitialize;
      r->pick = pick;
      return r;
    });
    window.preview = preview.get();
  }
  void TearDown() override {
    preview.reset();
    ResetLevelHooks();
    ResetLevel();
    ResetSettings();
    ResetMessages();
    FullyLit = false;
  }
  // Two rooms and two player starts among other things.
  void FillLevel() {
    moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
    moxtest::AddBox(*Level, 2, 0, 0, 3, 1, 1);
    for (const char* tpl : {"ghost", "walkplayer", "crate", "WalkPlayer"})
      Level->Things.Add(Level->NewThing())->Template = tpl;
    TThing* p1 = Level->Things[1];
    p1->X = 1;
    p1->Y = 2;
    p1->Z = 3;
    p1->PCH = 10;
    p1->YAW = 20;
    Level->Things[3]->X = 7;
    Level->RenumThings();
  }
  // Shows the preview and forgets what that logged.
  TRecordingRender& Shown() {
    preview->ShowPreview();
    log.clear();
    main.log.clear();
    return static_cast<TRecordingRender&>(*preview->Renderer);
  }
  // Presses a key in the preview; true when the table took it.
  bool Press(uint16_t key, TShiftState shift = 0) {
    uint16_t k = key;
    preview->FormKeyDown(k, shift);
    return k == 0;
  }

  TFakePreviewWindow window;
  TFakePreviewMain main;
  std::unique_ptr<TPreview3D> preview;
  Log log;
  int made = 0;
  bool failFactory = false, failInitialize = false;
  TPreviewPick pick = ppNothing;
};

TEST(ChangeQueue, MergeRules) {
  int a = 0, b = 0;
  using Q = TChangeQueue<int>;
  using E = Q::TEntry;
  Q q;
  // Changed twice, then deleted: one deletion.
  q.Changed(&a);
  q.Changed(&a);
  q.Deleted(&a);
  EXPECT_EQ(q.Entries(), (std::vector<E>{{'D', &a}}));
  // Added then changed: both stay.
  q.Clear();
  q.Added(&a);
  q.Changed(&a);
  q.Changed(&b);
  EXPECT_EQ(q.Entries(), (std::vector<E>{{'A', &a}, {'C', &a}, {'C', &b}}));
  // Deleted, the address reused by a new object that is added, changed and deleted again: the
  // old deletion stays and no addition of the freed object is left.
  q.Clear();
  q.Deleted(&a);
  q.Added(&a);
  q.Changed(&a);
  q.Deleted(&a);
  EXPECT_EQ(q.Entries(), (std::vector<E>{{'D', &a}, {'D', &a}}));
  // A change after an older deletion at the same address is queued.
  q.Clear();
  q.Deleted(&a);
  q.Added(&a);
  q.Changed(&a);
  EXPECT_EQ(q.Entries(), (std::vector<E>{{'D', &a}, {'A', &a}, {'C', &a}}));
  EXPECT_EQ(q.Take().size(), 3u);
  EXPECT_TRUE(q.Empty());
}

TEST_F(Preview3DTest, ShowBuildsTheSceneAndGoesToTheFirstPlayerStart) {
  FillLevel();
  P3DX = 5;
  P3DY = 6;
  P3DWinSize = 2;
  P3DOnTop = true;
  P3Gamma = 1.5;
  preview->ShowPreview();
  EXPECT_EQ(window.log, (Log{"Place 5 6 2", "Show"}));
  EXPECT_TRUE(window.onTop);
  ASSERT_TRUE(preview->IsActive());
  EXPECT_EQ(log, (Log{"Initialize", "ClearThings", "ClearSectors", "SetGamma 1.5", "AddSector 0",
                      "AddSector 1"}));
  // Things are shown only with P3DThings.
  EXPECT_EQ(Progress.Recorded().resets, (std::vector<int>{6}));
  EXPECT_EQ(Progress.Recorded().msgs, (Log{"Loading sectors...", "Loading things..."}));
  EXPECT_EQ(Progress.Recorded().steps, 6);
  double x, y, z, pch, yaw;
  preview->GetCamera(x, y, z, pch, yaw);
  EXPECT_EQ((std::vector<double>{x, y, z, pch, yaw}), (std::vector<double>{1, 2, 3, 10, 20}));
  EXPECT_EQ(preview->Renderer->Pitch, -10);
  EXPECT_EQ(preview->Renderer->Yaw, -20);
  EXPECT_EQ(preview->PlayerIndex, 1);
  // Shown already: brought to the front, nothing rebuilt.
  log.clear();
  preview->ShowPreview();
  EXPECT_EQ(window.log.back(), "Front");
  EXPECT_TRUE(log.empty());
}

TEST_F(Preview3DTest, ReloadHonoursThingsAndLayers) {
  FillLevel();
  Level->sectors[1]->Layer = 1;
  Level->Things[2]->layer = 1;
  test::TFakeLayers layers;
  layers.hidden = {1};
  LevelHooks().Layers = &layers;
  P3DThings = true;
  Shown();
  preview->ReloadLevel();
  EXPECT_EQ(log, (Log{"ClearThings", "ClearSectors", "SetGamma 1", "AddSector 0", "AddSector 1",
                      "AddThing 2", "AddThing 3", "AddThing 4", "AddThing 5"}));
  P3DVisLayers = true;
  log.clear();
  main.log.clear();
  preview->ReloadLevel();
  EXPECT_EQ(log, (Log{"ClearThings", "ClearSectors", "SetGamma 1", "AddSector 0", "AddThing 2",
                      "AddThing 3", "AddThing 5"}));
  // The model of each shown thing is loaded first.
  EXPECT_EQ(main.log, (Log{"LoadThingModel 2", "LoadThingModel 3", "LoadThingModel 5"}));
}

TEST_F(Preview3DTest, BackEndFailureHidesTheWindowAgain) {
  failInitialize = true;
  preview->ShowPreview();
  EXPECT_FALSE(preview->IsActive());
  EXPECT_FALSE(window.shown);
  EXPECT_EQ(RecordedMessages().lines.back(), "Error: No device");
  failInitialize = false;
  failFactory = true;
  preview->ShowPreview();
  EXPECT_FALSE(preview->IsActive());
  EXPECT_EQ(RecordedMessages().lines.back(), "Error: No back-end here");
  // Without a back-end the camera reads zeros and keys do nothing.
  double x = 9, y = 9, z = 9, pch = 9, yaw = 9;
  preview->GetCamera(x, y, z, pch, yaw);
  EXPECT_EQ((std::vector<double>{x, y, z, pch, yaw}), (std::vector<double>(5, 0.0)));
  EXPECT_FALSE(Press(VK_LEFT));
}

TEST_F(Preview3DTest, QueuedChangesApplyAtPaint) {
  FillLevel();
  TJKSector* s0 = Level->sectors[0];
  // Hidden: nothing is queued; the next showing rebuilds.
  preview->SectorChanged(s0);
  EXPECT_TRUE(preview->SectorQueue.Empty());
  Shown();
  TJKSector* added = moxtest::AddBox(*Level, 5, 0, 0, 6, 1, 1);
  preview->SectorAdded(added);
  preview->SectorChanged(added);
  preview->SectorChanged(s0);
  preview->SectorDeleted(Level->sectors[1]);
  P3DThings = true;
  preview->ThingAdded(Level->Things[0]);
  preview->ThingChanged(Level->Things[1]);
  // A change of a sector the level no longer holds is dropped.
  TJKLevel other;
  preview->SectorChanged(moxtest::AddBox(other, 0, 0, 0, 1, 1, 1));
  const int before = window.invalidated;
  preview->ThingDeleted(Level->Things[2]);
  EXPECT_EQ(window.invalidated, before + 1);
  main.cameraText.clear();
  preview->Renderer->CamX = 1.5;
  preview->Renderer->CamY = -2;
  preview->Renderer->CamZ = 0.25;
  preview->FormPaint();
  EXPECT_EQ(log, (Log{"AddSector " + std::to_string(added->ID),
                      "UpdateSector " + std::to_string(added->ID), "UpdateSector 0", "DeleteSector",
                      "AddThing 2", "UpdateThing 3", "DeleteThing", "Redraw"}));
  EXPECT_EQ(main.log, (Log{"LoadThingModel 2"}));
  EXPECT_EQ(main.cameraText, "1.50000,-2.00000,0.25000");
  EXPECT_TRUE(preview->SectorQueue.Empty());
  EXPECT_TRUE(preview->ThingQueue.Empty());
}

TEST_F(Preview3DTest, PlayerStartsWrapBothWays) {
  FillLevel();
  TRecordingRender& r = Shown();
  EXPECT_EQ(preview->PlayerIndex, 1);
  EXPECT_TRUE(Press('N'));
  EXPECT_EQ(preview->PlayerIndex, 3);
  EXPECT_EQ(r.CamX, 7);
  EXPECT_TRUE(Press('N')); // past the last: from the first
  EXPECT_EQ(preview->PlayerIndex, 1);
  EXPECT_TRUE(Press('P')); // before the first: from the last
  EXPECT_EQ(preview->PlayerIndex, 3);
  // Without a player start the camera stays.
  for (TThing* t : Level->Things)
    t->Template = "crate";
  r.CamX = 4;
  Press('N');
  EXPECT_EQ(r.CamX, 4);
}

TEST_F(Preview3DTest, CameraKeys) {
  TRecordingRender& r = Shown();
  P3DStep = 0.5;
  // Turning wraps below 0 and above 360; 360 itself is kept.
  r.Yaw = 5;
  Press(VK_LEFT);
  EXPECT_EQ(r.Yaw, 355);
  r.Yaw = 350;
  Press(VK_RIGHT);
  EXPECT_EQ(r.Yaw, 360);
  Press(VK_RIGHT);
  EXPECT_EQ(r.Yaw, 10);
  // Pitch steps stop at 90 and -90.
  r.Pitch = 85;
  Press(VK_PRIOR);
  EXPECT_EQ(r.Pitch, 85);
  r.Pitch = 80;
  Press(VK_PRIOR);
  EXPECT_EQ(r.Pitch, 90);
  r.Pitch = -80;
  Press(VK_NEXT);
  EXPECT_EQ(r.Pitch, -90);
  Press(VK_NEXT);
  EXPECT_EQ(r.Pitch, -90);
  Press(VK_HOME);
  EXPECT_EQ(r.Pitch, 0);
  // Forward, back and sidesteps along the view direction (Yaw 90 looks along +X).
  r.Yaw = 90;
  r.CamX = r.CamY = 0;
  Press(VK_UP);
  EXPECT_NEAR(r.CamX, 0.5, 1e-12);
  Press(VK_DOWN);
  EXPECT_NEAR(r.CamX, 0, 1e-12);
  Press(VK_RIGHT, ssAlt);
  EXPECT_NEAR(r.CamY, -0.5, 1e-12);
  Press(VK_LEFT, ssAlt | ssShift); // with Alt: any other modifiers too
  EXPECT_NEAR(r.CamY, 0, 1e-12);
  EXPECT_EQ(r.Yaw, 90);
  Press('A');
  EXPECT_EQ(r.CamZ, 0.5);
  Press('Z', ssCtrl);
  EXPECT_EQ(r.CamZ, 0);
  // Ctrl with a mouse button held is not "exactly Ctrl": A moves up.
  Press('A', ssCtrl | ssLeft);
  EXPECT_EQ(r.CamZ, 0.5);
  EXPECT_TRUE(main.log.empty());
}

TEST_F(Preview3DTest, GammaKeysStopAtTheirLimits) {
  TRecordingRender& r = Shown();
  P3Gamma = 254.9;
  Press(VK_ADD);
  EXPECT_EQ(P3Gamma, 254.9);
  P3Gamma = 0.1;
  Press(VK_SUBTRACT);
  EXPECT_EQ(P3Gamma, 0.1);
  EXPECT_TRUE(log.empty());
  Press(VK_ADD, ssCtrl);
  EXPECT_NEAR(P3Gamma, 0.2, 1e-12);
  EXPECT_EQ(r.Gamma, P3Gamma);
}

TEST_F(Preview3DTest, KeysForwardedAndCommandsCalled) {
  Shown();
  const struct {
    uint16_t key;
    TShiftState shift;
    const char* call; // "" when nothing is called
  } cases[] = {
      {'A', ssCtrl, "Key 65 0"},
      {'A', ssAlt, "Key 65 2"},
      {'A', ssShift, "Key 65 1"},
      {'P', ssCtrl, "Key 80 4"},
      {'I', ssAlt, "Key 73 2"},
      {'S', 0, "Key 83 0"},
      {'S', ssShift, "Key 83 1"},
      {'S', ssCtrl, ""},
      {'W', ssShift, "Key 87 1"},
      {'G', ssShift, "Key 71 1"},
      {'G', 0, ""},
      {VK_DELETE, 0, "Key 46 0"},
      {VK_DELETE, ssAlt, "Key 46 2"},
      {VK_DELETE, ssShift, ""},
      {VK_RETURN, 0, "Key 13 0"},
      {VK_RETURN, ssCtrl, ""},
      {'X', 0, "Key 88 0"},
      {VK_OEM_4, 0, "Key 219 0"},
      {VK_OEM_6, 0, "Key 221 0"},
      {VK_LEFT, ssShift, "ShiftTexture 0"},
      {VK_LEFT, ssCtrl, "RotateTexture 0"},
      {VK_RIGHT, ssShift, "ShiftTexture 1"},
      {VK_RIGHT, ssCtrl, "RotateTexture 1"},
      {VK_UP, ssShift, "ShiftTexture 2"},
      {VK_UP, ssCtrl, "RaiseLower 0"},
      {VK_DOWN, ssShift, "ShiftTexture 3"},
      {VK_DOWN, ssCtrl, "RaiseLower 1"},
      {VK_HOME, ssAlt, "Straighten 0 0"},
      {VK_HOME, ssCtrl | ssShift, "Straighten 1 1"},
      {VK_OEM_2, 0, "Straighten 0 0"},
      {VK_OEM_2, ssCtrl, "Straighten 1 0"},
      {VK_INSERT, ssCtrl, "StartStitch"},
      {VK_INSERT, ssShift, "StitchSurface"},
      {VK_OEM_1, ssAlt, "StartStitch"},
      {VK_OEM_7, 0, "StitchSurface"},
      {VK_OEM_COMMA, ssShift, "ShiftTexture 2"},
      {VK_OEM_COMMA, ssCtrl, "RotateTexture 0"},
      {VK_OEM_COMMA, ssAlt, "ScaleTexture 3"},
      {VK_OEM_COMMA, ssCtrl | ssAlt, "ShiftTexture 0"},
      {VK_OEM_PERIOD, ssShift, "ShiftTexture 3"},
      {VK_OEM_PERIOD, ssCtrl, "RotateTexture 1"},
      {VK_OEM_PERIOD, ssAlt, "ScaleTexture 2"},
      {VK_OEM_PERIOD, 0, "ShiftTexture 1"},
  };
  for (const auto& c : cases) {
    main.log.clear();
    const int before = window.invalidated;
    EXPECT_TRUE(Press(c.key, c.shift)) << c.key << " " << int(c.shift);
    // Every key of the table repaints, also when it did nothing.
    EXPECT_EQ(window.invalidated, before + 1) << c.key;
    EXPECT_EQ(main.log, *c.call ? Log{c.call} : Log{}) << c.key << " " << int(c.shift);
  }
  // A key the table does not list does nothing.
  const int before = window.invalidated;
  EXPECT_FALSE(Press('Q'));
  EXPECT_EQ(window.invalidated, before);
}

TEST_F(Preview3DTest, CopyCameraAsFrame) {
  TRecordingRender& r = Shown();
  r.CamX = 1.5;
  r.CamY = -2;
  r.CamZ = 10.125;
  r.Pitch = -10;
  r.Yaw = 30;
  Press('F');
  EXPECT_EQ(window.clipboard, "(1.5/-2/10.125:10/330/0)");
  window.clipboard.clear();
  EXPECT_TRUE(Press('F', ssShift)); // repaints, copies nothing
  EXPECT_TRUE(window.clipboard.empty());
}

TEST_F(Preview3DTest, KeyboardHelpMenus) {
  TMenuItem* keyboard = preview->Menu().Find("miKeyboard");
  ASSERT_NE(keyboard, nullptr);
  ASSERT_EQ(keyboard->Count(), 3);
  std::vector<std::string> captions;
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    captions.push_back(keyboard->Items(i)->Caption);
    counts.push_back(keyboard->Items(i)->Count());
  }
  EXPECT_EQ(captions, (Log{"&Control", "&Texturing", "&Editing"}));
  EXPECT_EQ(counts, (std::vector<int>{19, 18, 13}));
  const TMenuItem& control = *keyboard->Items(0);
  EXPECT_EQ(control.Items(0)->Caption, "Rotate right\tRight");
  EXPECT_EQ(control.Items(6)->Caption, "Look up\tPgDown");
  EXPECT_EQ(control.Items(10)->Caption, "Select surface/thing\tClick");
  EXPECT_EQ(control.Items(11)->Caption, "Change texture/template\tDouble-Click");
  EXPECT_EQ(control.Items(13)->Caption, "Snap grid to item\tShift+W");
  EXPECT_EQ(control.Items(13)->Tag, ShortCut('W', ssShift));
  const TMenuItem& texturing = *keyboard->Items(1);
  EXPECT_EQ(texturing.Items(0)->Caption, "Scroll up\tShift+,");
  EXPECT_EQ(texturing.Items(5)->Caption, "Start stitch\t;");
  EXPECT_EQ(texturing.Items(12)->Caption, "Straighten/zero/rotate90 texture\t" +
                                              ShortCutToText(ShortCut(VK_OEM_2, ssShift | ssCtrl)));
  const TMenuItem& editing = *keyboard->Items(2);
  EXPECT_EQ(editing.Items(5)->Caption, "Adjoin\tCtrl+A");
  EXPECT_EQ(editing.Items(12)->Caption, "Copy camera as frame\tF");
  // An item presses its key in the preview: "Move up" is A.
  TRecordingRender& r = Shown();
  EXPECT_TRUE(control.Items(8)->Click());
  EXPECT_EQ(r.CamZ, P3DStep);
  EXPECT_TRUE(editing.Items(5)->Click()); // Ctrl+A reaches the main window as plain A
  EXPECT_EQ(main.log, (Log{"Key 65 0"}));
  EXPECT_FALSE(control.Items(10)->Click()); // no key, no command
}

TEST_F(Preview3DTest, PicksSelectInTheMap) {
  FillLevel();
  TRecordingRender& r = Shown();
  r.pick = ppSurface;
  r.SelSC = Level->sectors[1];
  r.SelSF = 4;
  preview->FormMouseUp(10, 10);
  EXPECT_EQ(main.log, (Log{"GotoSurface 1 4", "ClearMultiselection"}));
  const std::string outOfSync = "Warning: 3D preview is out of sync with the level! Reload it";
  // A surface index the sector no longer has, and a sector no longer in the level.
  main.log.clear();
  r.SelSF = 6;
  preview->FormMouseUp(10, 10);
  EXPECT_EQ(RecordedMessages().lines.back(), outOfSync);
  TJKLevel other;
  r.SelSC = moxtest::AddBox(other, 0, 0, 0, 1, 1, 1);
  r.SelSF = 0;
  RecordedMessages().lines.clear();
  preview->FormMouseUp(10, 10);
  EXPECT_EQ(RecordedMessages().lines, (Log{outOfSync}));
  EXPECT_TRUE(main.log.empty());
  r.pick = ppThing;
  r.SelTH = Level->Things[2];
  preview->FormMouseUp(10, 10);
  EXPECT_EQ(main.log, (Log{"GotoThing 2"}));
  r.pick = ppNothing;
  main.log.clear();
  preview->FormMouseUp(10, 10);
  EXPECT_TRUE(main.log.empty());
  // Double clicks open the picker of the mode's item.
  for (int mode : {0, 1, 3})
    main.mapMode = mode, preview->FormDblClick();
  EXPECT_EQ(main.log, (Log{"PickSurfaceMaterial", "PickThingTemplate"}));
}

TEST_F(Preview3DTest, RebuildsKeepTheCamera) {
  FillLevel();
  TRecordingRender& r = Shown();
  r.CamX = 40;
  r.Yaw = 33;
  preview->ToggleFullyLitClick();
  EXPECT_TRUE(FullyLit);
  EXPECT_EQ(made, 2);
  ASSERT_TRUE(preview->IsActive());
  EXPECT_EQ(preview->Renderer->CamX, 40);
  EXPECT_EQ(preview->Renderer->Yaw, 33);
  // Options: a rebuild when confirmed, nothing when cancelled.
  main.optionsAnswer = false;
  preview->OptionsClick();
  EXPECT_EQ(made, 2);
  main.optionsAnswer = true;
  preview->OptionsClick();
  EXPECT_EQ(made, 3);
  EXPECT_EQ(preview->Renderer->CamX, 40);
  // Set View To Camera centres the map on the eye.
  main.log.clear();
  preview->SetViewToCameraClick();
  EXPECT_EQ(main.log, (Log{"SetViewCamera 40 2 3 0 0 0"}));
}

TEST_F(Preview3DTest, HidingAndClosingStoreThePlacement) {
  Shown();
  window.left = 70;
  window.top = 80;
  window.size = 4;
  window.onTop = true;
  preview->CloseClick();
  EXPECT_FALSE(preview->IsActive());
  EXPECT_EQ(P3DX, 70);
  EXPECT_EQ(P3DY, 80);
  EXPECT_EQ(P3DWinSize, 4);
  EXPECT_TRUE(P3DOnTop);
  // A hide alone stores the position only.
  Shown();
  window.left = 1;
  window.size = 0;
  window.Hide();
  EXPECT_EQ(P3DX, 1);
  EXPECT_EQ(P3DWinSize, 4);
}

} // namespace
} // namespace mox
