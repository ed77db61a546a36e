// The keyboard command set over synthetic levels: the table chosen by the whole shift set, how
// each key ends (consumed, passed on, left alone), the camera and grid keys, the mode keys, and
// the editing keys with their messages, undo records and the current-item convention.

#include "editor/main/MoxMain.h"

#include "FakeClipboard.h"
#include "FakeMainView.h"
#include "LevelCommandTable.h"
#include "RendererFakes.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace mox {
namespace {

// A view whose input box answers as the test says.
class TKeyView : public TFakeMainView {
public:
  // An empty optional makes InputQuery return false with the text left as it came in. That is how
  // the tests stand for the user cancelling the box.
  std::optional<std::string> answer; // the text typed into the input box; none: cancelled
  std::vector<std::string> queries;  // "caption|prompt|default text" of each input box
  // Records the default text before replacing it. This lets a test check which default depth the
  // box offered, e.g. "Extrude|By:|" followed by the formatted extrude size.
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override {
    queries.push_back(caption + "|" + prompt + "|" + value);
    if (!answer) return false;
    value = *answer;
    return true;
  }
};

// Runs the tests against a real TMoxMain that draws with the fixture's 320×200 software renderer
// and asks questions through TKeyView. Settings are reset on both sides of each test, so values a
// test changes, such as MapRot or PerpStep, start from their defaults in the next one.
class KeyCommandsTest : public test::TLevelCommandTest {
protected:
  void SetUp() override {
    ResetSettings();
    TLevelCommandTest::SetUp();
    // The cursor at (100, 80) is inside the 320×200 map. The commands that work at the cursor
    // therefore find a point there, unless a test moves the cursor to a negative x.
    view.cursorX = 100;
    view.cursorY = 80;
    main = std::make_unique<TMoxMain>(view);
    LevelHooks().Notify = &notify; // the window's notifications are not under test here
    // The fixture's renderer is released into TMoxMain, and its deleter frees it. The window owns
    // it from here on, and main.reset() in TearDown is what deletes it.
    main->Renderer = TRendererPtr(renderer.renderer.release(), [](TRenderer* r) { delete r; });
    // Called only after the renderer is installed, because ResetView reaches it through R(), which
    // dereferences main->Renderer.
    ResetView();
  }
  void TearDown() override {
    // The window, and with it the renderer, is released before the base fixture tears down.
    main.reset();
    TLevelCommandTest::TearDown();
    ResetSettings();
  }
  // The top view at the origin, Scale 2, the grid in z = 0 with x to the right.
  void ResetView() {
    TRenderer& r = R();
    r.SetCamZAxis(0, 0, 1);
    r.SetCamXAxis(1, 0, 0);
    r.CamX = r.CamY = r.CamZ = 0;
    r.Scale = 2;
    r.SetGridNormal(0, 0, 1);
    r.SetGridXAxis(1, 0, 0);
    r.GridX = r.GridY = r.GridZ = 0;
    // The view angles are zeroed too. The angle-based view control reads them, so each case in the
    // table starts from zero.
    main->ViewPitch = main->ViewRoll = main->ViewYaw = 0;
  }
  TRenderer& R() { return *main->Renderer; }
  // Presses the key; the key as the dispatcher leaves it (0 when consumed).
  uint16_t Press(uint16_t key, TShiftState shift = 0) {
    main->FormKeyDown(key, shift);
    return key;
  }
  // Writes MapMode and the current sector and surface straight into the fields, instead of going
  // through a mode-change call.
  void Current(int mode, int sc = 0, int sf = 0) {
    main->MapMode = mode;
    main->CurSC = sc;
    main->CurSF = sf;
  }
  // The dump is kept in `before` for ExpectUndone and for the checks that a refused command
  // changed nothing.
  void Snapshot() { before = test::DumpLevel(L()); }
  // The newest undo record has that name and undoing it gives back the snapshot.
  void ExpectUndone(const std::string& name) {
    EXPECT_EQ(GetUndoName(), name);
    ApplyUndo();
    EXPECT_EQ(test::DumpLevel(L()), before) << "undo of " << name;
    EXPECT_EQ(test::LevelProblems(L()), std::vector<std::string>{});
  }
  const std::vector<std::string>& Lines() { return RecordedMessages().lines; }
  const std::vector<std::string>& Boxes() { return RecordedMessages().boxes; }
  int Sectors() { return L().sectors.Count(); }

  TKeyView view;
  TFakePreview preview;
  test::TSFTFixture renderer{320, 200};
  std::unique_ptr<TMoxMain> main;
  std::string before;
};

// The tolerance is 1e-9, not exact equality, because the turned views come from sin and cos of 5°.
void ExpectVec(const TVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-9);
  EXPECT_NEAR(v.y, y, 1e-9);
  EXPECT_NEAR(v.z, z, 1e-9);
}
TVector CamT(const TRenderer& r) {
  return {r.CamX, r.CamY, r.CamZ};
}

// How a key ends: taken (0 and a repaint), passed on with a repaint, or left alone.
enum class TEnd { Consume, Repaint, None };

// Each case starts from ResetView, applies its optional setup, and presses its key. It then checks
// the returned key, the renderer, and whether view.invalidates grew. Consume and Repaint both
// repaint; only None leaves the counter alone.
TEST_F(KeyCommandsTest, CameraAndGridKeysByTheirTables) {
  struct Case {
    const char* name;
    uint16_t key;
    TShiftState shift;
    TEnd end;
    std::function<void(TRenderer&)> check;
    std::function<void(TRenderer&)> setup = {};
  };
  const Case cases[] = {
      {"PgUp moves back", VK_PRIOR, 0, TEnd::Consume,
       [](TRenderer& r) { ExpectVec(CamT(r), 0, 0, -2); }},
      {"PgDn moves forth", VK_NEXT, 0, TEnd::Consume,
       [](TRenderer& r) { ExpectVec(CamT(r), 0, 0, 2); }},
      {"Left", VK_LEFT, 0, TEnd::Consume, [](TRenderer& r) { ExpectVec(CamT(r), 2, 0, 0); }},
      {"Right", VK_RIGHT, 0, TEnd::Consume, [](TRenderer& r) { ExpectVec(CamT(r), -2, 0, 0); }},
      {"Up", VK_UP, 0, TEnd::Consume, [](TRenderer& r) { ExpectVec(CamT(r), 0, -2, 0); }},
      {"Down", VK_DOWN, 0, TEnd::Consume, [](TRenderer& r) { ExpectVec(CamT(r), 0, 2, 0); }},
      {"Num+ zooms in", VK_ADD, 0, TEnd::Consume,
       [](TRenderer& r) { EXPECT_DOUBLE_EQ(r.Scale, 2.0 * 2 / 3); }},
      {"Num- zooms out", VK_SUBTRACT, 0, TEnd::Consume,
       [](TRenderer& r) { EXPECT_DOUBLE_EQ(r.Scale, 3); }},
      {"2 is the front view, the grid stays", '2', 0, TEnd::Consume,
       [](TRenderer& r) {
         // The unshifted number keys move only the camera. Here the front view looks along +y with
         // x to the left, while the grid normal stays (0, 0, 1). Compare Shift+6, which moves the
         // grid with the camera.
         ExpectVec(r.CamZAxis, 0, 1, 0);
         ExpectVec(r.CamXAxis, -1, 0, 0);
         ExpectVec(r.GridNormal, 0, 0, 1);
       }},
      {"Shift+6 is the right view with the grid", '6', ssShift, TEnd::Consume,
       [](TRenderer& r) {
         ExpectVec(r.CamZAxis, -1, 0, 0);
         ExpectVec(r.CamXAxis, 0, -1, 0);
         ExpectVec(r.GridNormal, -1, 0, 0);
         ExpectVec(r.GridXAxis, 0, -1, 0);
       }},
      {"keypad 2 is no preset", VK_NUMPAD2, 0, TEnd::None,
       [](TRenderer& r) { ExpectVec(r.CamZAxis, 0, 0, 1); }},
      {"Ctrl+3 is no preset", '3', ssCtrl, TEnd::None,
       [](TRenderer& r) { ExpectVec(r.CamZAxis, 0, 0, 1); }},
      {"Shift+Right turns the view and passes the key on", VK_RIGHT, ssShift, TEnd::Repaint,
       [](TRenderer& r) {
         // Shift+Right turns the view axis by −5° about y. From (0, 0, 1) it reaches (sin −5°, 0,
         // cos −5°) ≈ (−0.0872, 0, 0.9962).
         const double t = -5 * std::numbers::pi / 180;
         ExpectVec(r.CamZAxis, std::sin(t), 0, std::cos(t));
       }},
      {"Shift+PgDn turns about the view axis", VK_NEXT, ssShift, TEnd::Repaint,
       [](TRenderer& r) {
         // Shift+PgDn rolls the view by +5° about its own axis. The x axis goes to (cos 5°, sin
         // 5°, 0) ≈ (0.9962, 0.0872, 0), and the view axis stays (0, 0, 1).
         const double t = 5 * std::numbers::pi / 180;
         ExpectVec(r.CamXAxis, std::cos(t), std::sin(t), 0);
         ExpectVec(r.CamZAxis, 0, 0, 1);
       }},
      {"Shift+G turns the grid axes", 'G', ssShift, TEnd::Repaint,
       [](TRenderer& r) {
         // Shift+G cycles the grid axes. The normal z becomes x, the x axis x becomes y, and the y
         // axis becomes z.
         ExpectVec(r.GridNormal, 1, 0, 0);
         ExpectVec(r.GridXAxis, 0, 1, 0);
         ExpectVec(r.GridYAxis, 0, 0, 1);
       }},
      {"Num* puts the view onto the grid", VK_MULTIPLY, 0, TEnd::Consume,
       [](TRenderer& r) {
         // Num* copies the grid's frame onto the camera. The camera's z axis takes the grid normal
         // (0, 1, 0), its x axis takes the grid's x axis (−1, 0, 0), and its translation is minus
         // the grid origin (1, 2, 3), giving (−1, −2, −3).
         ExpectVec(r.CamZAxis, 0, 1, 0);
         ExpectVec(r.CamXAxis, -1, 0, 0);
         ExpectVec(CamT(r), -1, -2, -3);
       },
       [](TRenderer& r) {
         r.SetGridNormal(0, 1, 0);
         r.SetGridXAxis(-1, 0, 0);
         r.GridX = 1, r.GridY = 2, r.GridZ = 3;
       }},
      {"Alt with a key of no command repaints and keeps the grid", 'Q', ssAlt, TEnd::Repaint,
       [](TRenderer& r) { ExpectVec(r.GridNormal, 0, 0, 1); }},
      {"Ctrl+Alt+Left is the plain Left", VK_LEFT, ssCtrl | ssAlt, TEnd::Consume,
       [](TRenderer& r) { ExpectVec(CamT(r), 2, 0, 0); }},
      {"Shift+Left with a button held is the plain Left", VK_LEFT, ssShift | ssLeft, TEnd::Consume,
       [](TRenderer& r) { ExpectVec(CamT(r), 2, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetView();
    if (c.setup) c.setup(R());
    const int paints = view.invalidates;
    // Consumed keys come back as 0. Repaint and None cases get their own key back.
    EXPECT_EQ(Press(c.key, c.shift), c.end == TEnd::Consume ? 0 : c.key);
    c.check(R());
    EXPECT_EQ(view.invalidates > paints, c.end != TEnd::None);
  }
  // Num+ then Num- comes back to the same zoom.
  ResetView();
  // Starting from 1, Num+ gives 1·2/3 and Num− multiplies by 3/2. The test uses EXPECT_EQ rather
  // than a near compare, so the round trip must land on exactly 1.0.
  R().Scale = 1;
  Press(VK_ADD);
  Press(VK_SUBTRACT);
  EXPECT_EQ(R().Scale, 1.0);
}

TEST_F(KeyCommandsTest, AngleBasedViewControlTurnsTheViewAngles) {
  // MapRot = 1 switches the view keys to the pitch, roll and yaw angles. The front view then
  // becomes pitch −90 and roll 180, and the plain '2' still leaves the grid normal at z.
  MapRot = 1;
  EXPECT_EQ(Press('2'), 0);
  EXPECT_EQ(main->ViewPitch, -90);
  EXPECT_EQ(main->ViewRoll, 180);
  EXPECT_EQ(main->ViewYaw, 0);
  ExpectVec(R().GridNormal, 0, 0, 1);
  EXPECT_EQ(Press('2', ssShift), 0);
  ExpectVec(R().GridNormal, 0, 1, 0);
  ExpectVec(R().GridXAxis, -1, 0, 0);
  // With the angles the turning keys are consumed.
  EXPECT_EQ(Press(VK_UP, ssShift), 0);
  // Each Shift turning key moves one angle by 5°: pitch −90 → −95, roll 180 → 185, yaw 0 → −5. In
  // this mode the key is consumed, whereas the vector-based control passes it on.
  EXPECT_EQ(main->ViewPitch, -95);
  EXPECT_EQ(Press(VK_LEFT, ssShift), 0);
  EXPECT_EQ(main->ViewRoll, 185);
  EXPECT_EQ(Press(VK_PRIOR, ssShift), 0);
  EXPECT_EQ(main->ViewYaw, -5);
}

TEST_F(KeyCommandsTest, ZoomAtCursorCentresOnThePointUnderIt) {
  test::BuildCube(L());
  double px, py, pz;
  // This is the point under the cursor on the plane through the origin, perpendicular to the view
  // axis. Shift+C must put the camera at minus this point.
  ASSERT_TRUE(R().GetXYZonPlaneAt(100, 80, R().CamZAxis, 0, 0, 0, px, py, pz));
  EXPECT_EQ(Press('C', ssShift), 0);
  ExpectVec(CamT(R()), -px, -py, -pz);
  // Shift+C zooms like Num+, so Scale 2 becomes 4/3.
  EXPECT_DOUBLE_EQ(R().Scale, 2.0 * 2 / 3);
  // Outside the map nothing changes, and the key is still taken.
  view.cursorX = -1;
  EXPECT_EQ(Press('C', ssShift), 0);
  EXPECT_DOUBLE_EQ(R().Scale, 2.0 * 2 / 3);
}

TEST_F(KeyCommandsTest, ModeAndSelectionKeys) {
  test::BuildStackedCubes(L());
  struct Case {
    uint16_t key;
    TShiftState shift;
    int mode;
  } cases[] = {{'F', 0, mmSurface},    {'V', 0, mmVertex},
               {'T', 0, mmThing},      {'E', 0, mmEdge},
               {'L', 0, mmLight},      {'T', ssShift, mmFrame},
               {'S', 0, mmSector},     {'F', ssCtrl | ssAlt, mmSurface},
               {'S', ssLeft, mmSector}};
  // The Ctrl+Alt+F and left-button S cases show that those shift sets fall back to the plain key's
  // mode. This matches the plain Left that Ctrl+Alt+Left and Shift+Left with a button held give in
  // the camera table.
  for (const Case& c : cases) {
    EXPECT_EQ(Press(c.key, c.shift), 0);
    EXPECT_EQ(main->MapMode, c.mode) << char(c.key) << " " << int(c.shift);
  }
  // Space selects the current item, N steps on, Backspace empties the selection.
  Current(mmSector, 0);
  EXPECT_EQ(Press(VK_SPACE), 0);
  EXPECT_EQ(main->SCSel.Count(), 1);
  // With stacked cubes, N goes from sector 0 to 1, and P below comes back to 0.
  EXPECT_EQ(Press('N'), 0);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(Press('P'), 0);
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_EQ(Press(VK_BACK), 0);
  EXPECT_EQ(main->SCSel.Count(), 0);
  // Shift+F goes to the other side of an adjoin.
  Current(mmSurface, 0, 1);
  // Surface 1 of sector 0 is the one adjoined to sector 1. Shift+F therefore lands on its partner,
  // surface 0 of sector 1.
  EXPECT_EQ(Press('F', ssShift), 0);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->CurSF, 0);
  // Enter brings up the item editor and leaves the key to the window.
  view.windows.insert(TMoxWindow::ItemEditor);
  // Enter, unlike the mode keys, gives its key back unchanged while the item editor is shown.
  EXPECT_EQ(Press(VK_RETURN), VK_RETURN);
  ASSERT_FALSE(view.shown.empty());
  EXPECT_EQ(view.shown.back(), TMoxWindow::ItemEditor);
  // The Alt key itself is nothing, whatever else is held.
  const int paints = view.invalidates;
  // Every Alt key code comes back untouched under each shift set, and the paint count does not
  // move. Compare Alt+Q in the camera table, which does repaint.
  for (uint16_t alt : {VK_MENU, VK_LMENU, VK_RMENU})
    for (TShiftState s : {TShiftState(0), ssAlt, TShiftState(ssAlt | ssShift)})
      EXPECT_EQ(Press(alt, s), alt);
  EXPECT_EQ(view.invalidates, paints);
}

TEST_F(KeyCommandsTest, MouseModeKeys) {
  test::BuildCube(L());
  struct Case {
    uint16_t key;
    int mode;
  } cases[] = {{'C', moCleave}, {'K', moCreateSector}, {'G', moGridMove}, {'R', moRotate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(char(c.key));
    // Each mouse-mode key is consumed and starts its mode. Escape is consumed too and returns to
    // moIdle, so every case starts idle.
    EXPECT_EQ(Press(c.key), 0);
    EXPECT_EQ(main->MouseMode, c.mode);
    EXPECT_EQ(Press(VK_ESCAPE), 0);
    EXPECT_EQ(main->MouseMode, moIdle);
  }
  // The grid move and the rotation start at the cursor, and only inside the map.
  view.cursorX = 40;
  view.cursorY = 30;
  Press('R');
  // The rotation's start is the cursor position at the moment R was pressed.
  EXPECT_EQ(main->MouseStartX, 40);
  EXPECT_EQ(main->MouseStartY, 30);
  Press(VK_ESCAPE);
  // With a negative x the cursor is off the map. G and R are still consumed, but the mouse mode
  // stays idle.
  view.cursorX = -5;
  for (uint16_t key : {uint16_t('G'), uint16_t('R')}) {
    EXPECT_EQ(Press(key), 0);
    EXPECT_EQ(main->MouseMode, moIdle);
  }
}

TEST_F(KeyCommandsTest, ShiftSAndShiftWSnapTheGridToTheItem) {
  test::BuildStackedCubes(L());
  // Only Shift is tried. Both Shift+S and Shift+W must move the grid origin onto the first vertex
  // of the current sector 1.
  for (TShiftState s : {ssShift}) {
    for (uint16_t key : {uint16_t('S'), uint16_t('W')}) {
      ResetView();
      Current(mmSector, 1);
      EXPECT_EQ(Press(key, s), 0);
      const TVector v = L().sectors[1]->vertices[0]->AsVector();
      ExpectVec({R().GridX, R().GridY, R().GridZ}, v.x, v.y, v.z);
    }
  }
}

TEST_F(KeyCommandsTest, RaiseAndLowerKeys) {
  test::BuildCube(L());
  // With PerpStep at 0.25, '[' (VK_OEM_4) raises the current sector's vertices by 0.25 and ']'
  // (VK_OEM_6) takes them back.
  PerpStep = 0.25;
  Current(mmSector, 0);
  const double z = L().sectors[0]->vertices[0]->z;
  EXPECT_EQ(Press(VK_OEM_4), 0);
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[0]->z, z + 0.25);
  EXPECT_EQ(Press(VK_OEM_6), 0);
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[0]->z, z);
  // Ctrl+Up and Ctrl+Down do the same and leave the key alone.
  EXPECT_EQ(Press(VK_UP, ssCtrl), VK_UP);
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[0]->z, z + 0.25);
  EXPECT_EQ(Press(VK_DOWN, ssCtrl), VK_DOWN);
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[0]->z, z);
}

TEST_F(KeyCommandsTest, AdjoinTwoSectorsNeedsExactlyTwo) {
  test::BuildUnlinkedRooms(L());
  Snapshot();
  // The current sector counts as one of the pair. With an empty selection there is only one, hence
  // the message box.
  Current(mmSector, 0);
  // The current sector alone.
  EXPECT_EQ(Press('A'), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "You must have 2 sectors selected");
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_EQ(main->SCSel.Count(), 0);

  // One other sector selected: the pair is adjoined, and only that one stays selected.
  main->SCSel.AddSC(1);
  EXPECT_EQ(Press('A'), 0);
  EXPECT_EQ(Lines().back(), "Info: Sectors adjoined");
  // Sector 0's surface 5 and sector 1's surface 4 are the facing walls of the unlinked rooms.
  EXPECT_EQ(L().sectors[0]->surfaces[5]->Adjoin, L().sectors[1]->surfaces[4]);
  ASSERT_EQ(main->SCSel.Count(), 1);
  EXPECT_EQ(main->SCSel.GetSC(0), 1);
  ExpectUndone("Adjoin Sectors");

  // The current sector already one of the two selected.
  main->SCSel.AddSC(0);
  EXPECT_EQ(Press('A'), 0);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(main->SCSel.Count(), 2);
  EXPECT_EQ(Lines().back(), "Info: Sectors adjoined");
  // Alt+A takes them apart again; the Alt keys repaint and pass the key on.
  Snapshot();
  // Alt+A, like the other Alt commands, repaints and hands the key back as 'A' instead of 0.
  EXPECT_EQ(Press('A', ssAlt), 'A');
  EXPECT_EQ(Lines().back(), "Info: Sectors unadjoined");
  EXPECT_EQ(L().sectors[0]->surfaces[5]->Adjoin, nullptr);
  ExpectUndone("Unadjoin sectors");
}

TEST_F(KeyCommandsTest, AdjoinSurfacesCountsThePairs) {
  test::BuildUnlinkedRooms(L());
  Snapshot();
  Current(mmSurface, 0, 5);
  main->SFSel.AddSF(0, 0); // a wall with no partner
  EXPECT_EQ(Press('A'), 0);
  // The current surface 0/5 and the partnerless wall make one pair that finds a partner, so one
  // adjoin is counted.
  EXPECT_EQ(Lines().back(), "Info: 1 adjoins formed");
  EXPECT_EQ(main->SFSel.Count(), 1);
  ExpectUndone("Adjoin surfaces");
  // A is pressed again after the undo so Alt+A has an adjoin to remove. The snapshot is taken in
  // that adjoined state.
  Press('A');
  Snapshot();
  EXPECT_EQ(Press('A', ssAlt), 'A');
  EXPECT_EQ(Lines().back(), "Info: 1 adjoins removed");
  ExpectUndone("Unadjoin surfaces");
}

TEST_F(KeyCommandsTest, MergeOfThreeChainedSectors) {
  // Sector 2 adjoins 1, 1 adjoins 0: 2 finds 1 after failing with 0, then 1 goes into 0.
  test::BuildStackedCubes(L());
  Snapshot();
  // The merged sector must keep sector 0's ID, as the surviving sector is the current one.
  const int firstID = L().sectors[0]->ID;
  Current(mmSector, 0);
  // Selection order 2 then 1 makes sector 2 try sector 0 first. The comment above traces that
  // path.
  main->SCSel.AddSC(2);
  main->SCSel.AddSC(1);
  EXPECT_EQ(Press('M'), 0);
  EXPECT_EQ(Lines().back(), "Info: 2 sectors merged");
  ASSERT_EQ(Sectors(), 1);
  EXPECT_EQ(L().sectors[0]->ID, firstID);
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_EQ(main->SCSel.Count(), 0);
  ExpectUndone("Merge sectors");
}

TEST_F(KeyCommandsTest, MergeInSurfaceMode) {
  // A lone surface with an adjoin merges its sector with the one beyond.
  test::BuildTwoRooms(L());
  Snapshot();
  Current(mmSurface, 1, 4);
  EXPECT_EQ(Press('M'), 0);
  ASSERT_EQ(Sectors(), 1);
  // After the merge the current surface is reset to 0 of the single remaining sector.
  EXPECT_EQ(main->CurSF, 0);
  EXPECT_EQ(main->SFSel.Count(), 0);
  ExpectUndone("Merge sectors");

  // A lone surface without one does nothing at all and leaves the key.
  Current(mmSurface, 0, 0);
  // A refusal here makes no undo record, so the newest name must stay as it was.
  const std::string undoName = GetUndoName();
  EXPECT_EQ(Press('M'), 'M');
  EXPECT_EQ(Sectors(), 2);
  EXPECT_EQ(main->SFSel.Count(), 0);
  EXPECT_EQ(GetUndoName(), undoName);
}

TEST_F(KeyCommandsTest, MergeSelectedSurfacesAndAtAnEdge) {
  test::BuildSplitFloorBox(L());
  Snapshot();
  const int surfaces = L().sectors[0]->surfaces.Count();
  Current(mmSurface, 0, 1);
  main->SFSel.AddSF(0, 0);
  // The current surface 1 and the selected surface 0 are coplanar halves of the floor, so one
  // merge takes the count down by one.
  EXPECT_EQ(Press('M'), 0);
  EXPECT_EQ(Lines().back(), "Info: 1 surfaces merged");
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), surfaces - 1);
  EXPECT_EQ(main->CurSF, 0);
  EXPECT_EQ(main->SFSel.Count(), 0);
  ExpectUndone("Merge surfaces");

  int ia = 0, ib = 0;
  // ia is the index of the shared edge within surface 0. Edge mode uses it as the current edge to
  // merge across.
  ASSERT_TRUE(FindCommonEdge(L().sectors[0]->surfaces[0], L().sectors[0]->surfaces[1], ia, ib));
  Current(mmEdge, 0, 0);
  main->CurED = ia;
  main->EDSel.AddED(0, 2, 0);
  EXPECT_EQ(Press('M'), 0);
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), surfaces - 1);
  EXPECT_EQ(main->EDSel.Count(), 0);
  ExpectUndone("Merge surfaces");
}

TEST_F(KeyCommandsTest, MergingEverySurfaceOfABoxIsRefusedWithOneMessage) {
  test::BuildCube(L());
  Snapshot();
  Current(mmSurface, 0, 0);
  for (int sf = 1; sf < 6; ++sf)
    main->SFSel.AddSF(0, sf);
  const size_t boxes = Boxes().size();
  // All six faces of a cube cannot form one plane. Only the box for that is shown, with the Info
  // count of 0, and the level stays as snapshot.
  EXPECT_EQ(Press('M'), 0);
  ASSERT_EQ(Boxes().size(), boxes + 1);
  EXPECT_EQ(Boxes().back(), "Can't merge surfaces - resulting surface is not planar");
  EXPECT_EQ(Lines().back(), "Info: 0 surfaces merged");
  EXPECT_EQ(test::DumpLevel(L()), before);
}

TEST_F(KeyCommandsTest, DeleteRefusesToEmptyTheLevel) {
  test::BuildTwoRoomsWithItems(L());
  Snapshot();
  struct Case {
    int mode;
    TMultisel* sel;
  } cases[] = {{mmSector, &main->SCSel}, {mmThing, &main->THSel}, {mmLight, &main->LTSel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main->MapMode = c.mode;
    main->CurSC = main->CurTH = main->CurLT = 0;
    // Every item selected, or every item but the current one: nothing is deleted, the
    // selection stays as it was, and nothing is said.
    c.sel->Clear();
    // The two-room level has two sectors, so sector 1 plus the current 0 already covers all of
    // them. In thing and light mode the current item alone covers the level's single item.
    if (c.mode == mmSector) c.sel->AddItem(1);
    EXPECT_EQ(Press(VK_DELETE), VK_DELETE);
    EXPECT_EQ(c.sel->Count(), c.mode == mmSector ? 1 : 0);
    // Adding the current item to the selection must still be refused. The selection counts checked
    // afterwards show it is kept, not cleared.
    c.sel->AddItem(0);
    EXPECT_EQ(Press(VK_DELETE), VK_DELETE);
    EXPECT_EQ(c.sel->Count(), c.mode == mmSector ? 2 : 1);
    c.sel->Clear();
  }
  EXPECT_EQ(test::DumpLevel(L()), before);
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(KeyCommandsTest, DeleteSectorsThingsLightsAndVertices) {
  test::BuildStackedCubes(L());
  L().Things.Add(L().NewThing());
  L().RenumThings();
  L().Lights.Add(L().NewLight());
  L().Lights.Add(L().NewLight());
  Snapshot();
  const int middleID = L().sectors[1]->ID;
  Current(mmSector, 0);
  main->SCSel.AddSC(2);
  // The current sector 0 and the selected sector 2 are deleted. Only the middle cube stays, now at
  // index 0 with its ID unchanged.
  EXPECT_EQ(Press(VK_DELETE), 0);
  ASSERT_EQ(Sectors(), 1);
  EXPECT_EQ(L().sectors[0]->ID, middleID);
  EXPECT_EQ(main->SCSel.Count(), 0);
  ExpectUndone("Delete Sector(s)");

  main->MapMode = mmThing;
  main->CurTH = 1;
  EXPECT_EQ(Press(VK_DELETE), 0);
  EXPECT_EQ(L().Things.Count(), 1);
  ExpectUndone("Delete Thing(s)");

  main->MapMode = mmLight;
  main->CurLT = 1;
  EXPECT_EQ(Press(VK_DELETE), 0);
  EXPECT_EQ(L().Lights.Count(), 1);
  ExpectUndone("Delete Light(s)");

  // Surface and edge mode only put the mode in order.
  for (int mode : {mmSurface, mmEdge}) {
    Current(mode, 0, 0);
    // Delete is consumed in surface and edge mode, but the final dump shows the level untouched.
    EXPECT_EQ(Press(VK_DELETE), 0);
  }
  EXPECT_EQ(test::DumpLevel(L()), before);
}

TEST_F(KeyCommandsTest, DeleteVertexTakesTheCurrentOneOnly) {
  test::BuildBoxWithEdgeVertex(L());
  Snapshot();
  main->MapMode = mmVertex;
  main->CurSC = 0;
  main->CurVX = 8;
  // Vertex 0 is only selected. Delete removes the current vertex 8 alone and leaves the
  // selection's count at 1.
  main->VXSel.AddVX(0, 0);
  EXPECT_EQ(Press(VK_DELETE), 0);
  EXPECT_EQ(L().sectors[0]->vertices.Count(), 8);
  EXPECT_EQ(main->VXSel.Count(), 1);
  ExpectUndone("Delete Vertex");
}

TEST_F(KeyCommandsTest, ExtrudeByDefaultAndByAnEnteredDepth) {
  test::BuildCube(L());
  Snapshot();
  Current(mmSurface, 0, 0);
  // Plain X extrudes by the default depth without opening the input box.
  EXPECT_EQ(Press('X'), 0);
  EXPECT_EQ(Sectors(), 2);
  EXPECT_TRUE(view.queries.empty());
  ExpectUndone("Extrude surface");

  // Shift+X asks, starting from the default depth.
  const std::string depth = FloatToStr6(L().sectors[0]->surfaces[0]->ExtrudeSize());
  view.answer = "0.5";
  EXPECT_EQ(Press('X', ssShift), 0);
  ASSERT_EQ(view.queries.size(), 1u);
  EXPECT_EQ(view.queries[0], "Extrude|By:|" + depth);
  EXPECT_EQ(Sectors(), 2);
  // The surface is now adjoined: no box, nothing done, the key left alone.
  EXPECT_EQ(Press('X', ssShift), 'X');
  EXPECT_EQ(view.queries.size(), 1u);
  ExpectUndone("Extrude surface");
}

TEST_F(KeyCommandsTest, ExtrudeRefusesBadDepths) {
  test::BuildCube(L());
  Snapshot();
  Current(mmSurface, 0, 0);
  // A depth that is not positive would build the sector inside out over this one.
  for (const char* text : {"0", "-1", "-0.5", "abc", "", "INF", "nan"}) {
    SCOPED_TRACE(text);
    view.answer = text;
    EXPECT_EQ(Press('X', ssShift), 'X');
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), std::string("Invalid Value: ") + text);
  }
  const size_t boxes = Boxes().size();
  // Cancelling the box is silent: no new message box.
  view.answer.reset(); // cancelled
  EXPECT_EQ(Press('X', ssShift), 'X');
  EXPECT_EQ(Boxes().size(), boxes);
  EXPECT_EQ(test::DumpLevel(L()), before);
  EXPECT_EQ(GetUndoName(), "");
  // Outside surface mode the key is taken and nothing is asked.
  const size_t queries = view.queries.size();
  main->MapMode = mmSector;
  // Outside surface mode, Shift+X is consumed without asking for a depth.
  EXPECT_EQ(Press('X', ssShift), 0);
  EXPECT_EQ(view.queries.size(), queries);
}

// A refused command changes nothing, the undo buffer included: its record is dropped, so the
// five records before it stay and Undo goes on with the newest of them. Each says why.
TEST_F(KeyCommandsTest, ARefusedCommandLeavesTheUndoBufferAsItWas) {
  struct Case {
    const char* name;
    std::function<void(TJKLevel&)> build;
    std::function<void(TMoxMain&)> select;
    uint16_t key;
    TShiftState shift;
    const char* error; // the Error's message box
    const char* info;  // the Info line after it, or none
  };
  const std::vector<Case> cases = {
      {"extrude of an adjoined surface", test::BuildTwoRooms,
       [](TMoxMain& m) {
         m.MapMode = mmSurface;
         m.CurSC = 1;
         m.CurSF = 4;
       },
       'X', 0, "Can't extrude an adjoined surface", nullptr},
      {"extrude by of an adjoined surface", test::BuildTwoRooms,
       [](TMoxMain& m) {
         m.MapMode = mmSurface;
         m.CurSC = 1;
         m.CurSF = 4;
       },
       'X', ssShift, "Can't extrude an adjoined surface", nullptr},
      {"merge of every surface of a box", test::BuildCube,
       [](TMoxMain& m) {
         m.MapMode = mmSurface;
         m.CurSC = 0;
         m.CurSF = 0;
         for (int sf = 1; sf < 6; ++sf)
           m.SFSel.AddSF(0, sf);
       },
       'M', 0, "Can't merge surfaces - resulting surface is not planar", "Info: 0 surfaces merged"},
      {"deletion of a corner of three surfaces", test::BuildCube,
       [](TMoxMain& m) {
         m.MapMode = mmVertex;
         m.CurSC = 0;
         m.CurVX = 0;
       },
       VK_DELETE, 0, "More than two surfaces use this vertex", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearUndoBuffer();
    L().Clear();
    c.build(L());
    TMoxLight* light = L().Lights.Add(L().NewLight());
    // This fills the undo buffer with kUndoRecordLimit records, the five Steps the list below
    // expects. Any record the refused command kept would then push Step 1 out.
    for (int i = 1; i <= kUndoRecordLimit; ++i) {
      StartUndo("Step " + std::to_string(i));
      SaveUndoForLight(light, ucChanged);
      light->X = i;
    }
    Snapshot();
    c.select(*main);
    // The answer is a valid depth, so an input box that does appear cannot be the cause of the
    // refusal.
    view.answer = "1";
    const size_t boxes = Boxes().size();
    Press(c.key, c.shift);
    EXPECT_EQ(test::DumpLevel(L()), before);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().back(), c.error);
    EXPECT_EQ(RecordedMessages().boxCaptions.back(), "Error");
    if (c.info) {
      EXPECT_EQ(Lines().back(), c.info);
    }
    std::vector<std::string> names;
    for (const auto& rec : UndoStack)
      names.push_back(rec->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Step 1", "Step 2", "Step 3", "Step 4", "Step 5"}));
    EXPECT_EQ(GetUndoName(), "Step 5");
    // Step 5 saved the light before it set X to 5. Undoing it gives back the X that Step 4 set,
    // 4.0.
    ApplyUndo();
    EXPECT_EQ(light->X, 4.0);
    // The merge case fills SFSel, and that selection must not carry over to the next case's
    // rebuilt level.
    main->SFSel.Clear();
  }
}

TEST_F(KeyCommandsTest, BuildSectorAndSurface) {
  test::BuildCube(L());
  Snapshot();
  // One surface is too few: nothing changes and the selection stays empty.
  Current(mmSurface, 0, 0);
  // Alt+B with the current surface alone is too few to build a sector. The key comes back and the
  // mode stays surface.
  EXPECT_EQ(Press('B', ssAlt), 'B');
  EXPECT_EQ(Sectors(), 1);
  EXPECT_EQ(main->SFSel.Count(), 0);
  EXPECT_EQ(main->MapMode, mmSurface);

  for (int sf : {2, 4, 5})
    main->SFSel.AddSF(0, sf);
  EXPECT_EQ(Press('B', ssAlt), 'B');
  // The current surface 0 plus the selected 2, 4 and 5 make four surfaces. They build sector 1,
  // which becomes current in sector mode.
  ASSERT_EQ(Sectors(), 2);
  EXPECT_EQ(main->MapMode, mmSector);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->SFSel.Count(), 0);
  EXPECT_EQ(L().sectors[1]->surfaces.Count(), 4);
  ExpectUndone("Build sector");

  main->MapMode = mmVertex;
  main->CurSC = 0;
  main->CurVX = 0;
  main->VXSel.AddVX(0, 1);
  main->VXSel.AddVX(0, 2);
  const int surfaces = L().sectors[0]->surfaces.Count();
  EXPECT_EQ(Press('B', ssAlt), 'B');
  // Three vertices (current 0, selected 1 and 2) add one surface at the end of sector 0's list.
  // Its index, the old count, becomes the current surface.
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), surfaces + 1);
  EXPECT_EQ(main->MapMode, mmSurface);
  EXPECT_EQ(main->CurSF, surfaces);
  EXPECT_EQ(main->VXSel.Count(), 0);
  ExpectUndone("Build surface");
}

TEST_F(KeyCommandsTest, FlattenReportsAndRepaints) {
  test::BuildBoxWithRaisedFloorCorner(L());
  main->MapMode = mmSector;
  // In sector mode Ctrl+P logs nothing.
  EXPECT_EQ(Press('P', ssCtrl), 'P');
  EXPECT_TRUE(Lines().empty());
  Current(mmSurface, 0, 0);
  const int paints = view.invalidates;
  EXPECT_EQ(Press('P', ssCtrl), 'P');
  EXPECT_GT(view.invalidates, paints);
  EXPECT_EQ(Lines().back(), "Info: Surface planarized");
  // Flattening brings the raised corner, vertex 2, from 0.5 down to 0.
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[2]->z, 0);
  // The fixture's stored normal is not the one its corners give, so only the corner is compared.
  EXPECT_EQ(GetUndoName(), "Flatten surface");
  ApplyUndo();
  EXPECT_DOUBLE_EQ(L().sectors[0]->vertices[2]->z, 0.5);
}

TEST_F(KeyCommandsTest, InvertAndDeleteSurfaceAreUndone) {
  test::BuildTwoRooms(L());
  Snapshot();
  Current(mmSurface, 0, 0);
  main->SFSel.AddSF(0, 1);
  const TVector n0 = L().sectors[0]->surfaces[0]->normal;
  const TVector n1 = L().sectors[0]->surfaces[1]->normal;
  EXPECT_EQ(Press('I', ssAlt), 'I');
  ExpectVec(L().sectors[0]->surfaces[0]->normal, -n0.x, -n0.y, -n0.z);
  ExpectVec(L().sectors[0]->surfaces[1]->normal, -n1.x, -n1.y, -n1.z);
  EXPECT_EQ(main->SFSel.Count(), 1);
  ExpectUndone("Invert surface(s)");

  // The portal of room 0: undo brings back the surface and the adjoin both ways.
  Current(mmSurface, 0, 5);
  // Deleting the portal surface also clears the adjoin on sector 1's side.
  EXPECT_EQ(Press(VK_DELETE, ssAlt), VK_DELETE);
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), 5);
  EXPECT_EQ(L().sectors[1]->surfaces[4]->Adjoin, nullptr);
  ExpectUndone("Delete surface");
  EXPECT_EQ(L().sectors[0]->surfaces[5]->Adjoin, L().sectors[1]->surfaces[4]);
}

TEST_F(KeyCommandsTest, ItemAndTextureKeysRunTheirCommands) {
  test::BuildTwoRoomsWithItems(L());
  preview.shows = 1; // the texture commands act while the preview is live
  main->SetPreview(&preview);
  struct Case {
    const char* name;
    int mode;
    uint16_t key;
    TShiftState shift;
    TEnd end;
  } cases[] = {
      {"Ins copies the sector", mmSector, VK_INSERT, 0, TEnd::Consume},
      {"Ins copies the thing", mmThing, VK_INSERT, 0, TEnd::Consume},
      {"Ins copies the light", mmLight, VK_INSERT, 0, TEnd::Consume},
      {"Ins adds a frame", mmFrame, VK_INSERT, 0, TEnd::Consume},
      {"Del deletes the frame", mmFrame, VK_DELETE, 0, TEnd::Consume},
      {"scroll left", mmSurface, VK_OEM_COMMA, 0, TEnd::None},
      {"scroll right", mmSurface, VK_OEM_PERIOD, 0, TEnd::None},
      {"scroll up", mmSurface, VK_OEM_COMMA, ssShift, TEnd::None},
      {"scroll down", mmSurface, VK_OEM_PERIOD, ssShift, TEnd::None},
      {"rotate texture left", mmSurface, VK_OEM_COMMA, ssCtrl, TEnd::None},
      {"rotate texture right", mmSurface, VK_OEM_PERIOD, ssCtrl, TEnd::None},
      {"scale texture down", mmSurface, VK_OEM_COMMA, ssAlt, TEnd::None},
      {"scale texture up", mmSurface, VK_OEM_PERIOD, ssAlt, TEnd::None},
      {"straighten", mmSurface, VK_OEM_2, 0, TEnd::None},
      {"straighten with a quarter turn", mmSurface, VK_OEM_2, ssShift, TEnd::None},
      {"straighten and zero", mmSurface, VK_OEM_2, ssCtrl, TEnd::None},
      {"straighten and zero by Home", mmSurface, VK_HOME, ssCtrl, TEnd::None},
      {"straighten, zero, turn", mmSurface, VK_OEM_2, ssShift | ssCtrl, TEnd::None},
      {"straighten, zero, turn by Home", mmSurface, VK_HOME, ssShift | ssCtrl, TEnd::None},
      {"straighten by Alt+Home", mmSurface, VK_HOME, ssAlt, TEnd::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->MapMode = c.mode;
    // Every mode is given a current item, so each key in the table has something to act on.
    main->CurSC = main->CurTH = main->CurLT = 0;
    main->CurSF = 2;
    main->CurFR = 1;
    Snapshot();
    const std::string undoBefore = GetUndoName();
    const int paints = view.invalidates;
    EXPECT_EQ(Press(c.key, c.shift), c.end == TEnd::Consume ? 0 : c.key);
    if (c.end == TEnd::Consume) {
      EXPECT_GT(view.invalidates, paints);
    }
    // Every key in the table must change the level and leave a new undo record that restores it.
    // This holds for the texture keys as well, which hand the key back.
    EXPECT_NE(test::DumpLevel(L()), before);
    ASSERT_NE(GetUndoName(), undoBefore);
    ApplyUndo();
    EXPECT_EQ(test::DumpLevel(L()), before);
  }
}

TEST_F(KeyCommandsTest, StitchAssignAndCogKeys) {
  test::BuildTwoRoomsWithItems(L());
  // ';' and Ctrl+Ins start a stitch, '\'' and Shift+Ins carry the texture on.
  for (auto keys : {std::pair<TShiftState, TShiftState>{0, 0}, {ssCtrl, ssShift}}) {
    Current(mmSurface, 0, 2);
    const uint16_t start = keys.first ? VK_INSERT : VK_OEM_1;
    const uint16_t stitch = keys.second ? VK_INSERT : VK_OEM_7;
    // The stitch start key records the current surface 0/2 and hands the key back.
    EXPECT_EQ(Press(start, keys.first), start);
    EXPECT_EQ(main->StitchStartSurface, L().sectors[0]->surfaces[2]);
    main->CurSF = 4;
    Snapshot();
    Press(stitch, keys.second);
    EXPECT_NE(test::DumpLevel(L()), before);
    // After a stitch the start moves to the surface just stitched, so a further stitch carries on
    // from it.
    EXPECT_EQ(main->StitchStartSurface, L().sectors[0]->surfaces[4]);
    ExpectUndone(GetUndoName());
  }
  // A and Shift+A put the things into the sectors that hold them.
  for (TShiftState s : {TShiftState(0), ssShift}) {
    main->MapMode = mmThing;
    main->CurTH = 0;
    L().Things[0]->Sec = nullptr;
    // In thing mode, A and Shift+A both put the thing back into the sector that holds it.
    EXPECT_EQ(Press('A', s), 0);
    EXPECT_EQ(L().Things[0]->Sec, L().sectors[0]);
  }
  // U hands the current item to the COG value the user picks.
  int picks = 0;
  main->Parts.PickCOGValue = [&](int& cog, int& value, int type) {
    ++picks;
    // In sector mode the picker is asked for a sector value.
    EXPECT_EQ(type, ctSector);
    cog = 0;
    value = 0;
    return true;
  };
  Current(mmSector, 0);
  EXPECT_EQ(Press('U'), 0);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(L().Cogs[0]->vals[0]->obj, L().sectors[0]);
}

TEST_F(KeyCommandsTest, CtrlCAndCtrlVCopyAndPasteAtTheCursor) {
  test::BuildTwoRoomsWithItems(L());
  test::TFakeClipboard clipboard;
  main->InstallClipboardCommands(&clipboard);
  Current(mmSector, 1);
  EXPECT_EQ(Press('C', ssCtrl), 'C');
  // Ctrl+C puts the current sector on the fake clipboard under kClipSectors. Ctrl+V pastes it as
  // sector 2, which becomes current.
  EXPECT_EQ(clipboard.data.count(kClipSectors), 1u);
  Snapshot();
  EXPECT_EQ(Press('V', ssCtrl), 'V');
  ASSERT_EQ(Sectors(), 3);
  EXPECT_EQ(main->CurSC, 2);
  ExpectUndone("Paste sector(s)");
}

TEST_F(KeyCommandsTest, CleaveByGridKeepsTheGrid) {
  test::BuildCube(L());
  Snapshot();
  // The grid plane is x = 1, which cuts the cube, so Alt+C splits it into two sectors.
  R().SetGridNormal(1, 0, 0);
  R().SetGridXAxis(0, 1, 0);
  R().GridX = 1;
  Current(mmSector, 0);
  EXPECT_EQ(Press('C', ssAlt), 'C');
  EXPECT_EQ(Sectors(), 2);
  // After cleaving, the grid's normal, x axis and origin are as they were set.
  ExpectVec(R().GridNormal, 1, 0, 0);
  ExpectVec(R().GridXAxis, 0, 1, 0);
  EXPECT_EQ(R().GridX, 1);
  ExpectUndone("Cleave sector(s)");
}

} // namespace
} // namespace mox
