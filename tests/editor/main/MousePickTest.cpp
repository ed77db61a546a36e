// Picking and selecting with the mouse in the map: what a click makes current in each edit
// mode, stepping through the items under one pixel, layers, the selection rectangle, the status
// text, and how the handlers dispatch by mouse mode.

#include "MouseFixture.h"

#include "../../level/SectorBuilder.h"
#include "editor/selection/Selection.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mox {
namespace {

class MousePickTest : public test::TMouseTest {};

TEST_F(MousePickTest, AClickMakesTheItemUnderItCurrentInEveryMode) {
  test::BuildTwoRoomsWithItems(L());
  struct Case {
    int mode;
    double x, y;
    int sc, sf, vx, ed, th, lt, fr;
  } cases[] = {
      // sector, surface (the floor of room 1 comes first), vertex (room 1's corner (2, 1)),
      // thing, edge (the floor's edge along y = 0), light, frame (the second frame value)
      {mmSector, 1.5, 0.5, 1, -9, -9, -9, -9, -9, -9},
      {mmSurface, 1.5, 0.5, 1, 0, -9, -9, -9, -9, -9},
      {mmVertex, 2.0, 1.0, 1, -9, 2, -9, -9, -9, -9},
      {mmThing, 0.5, 0.5, -9, -9, -9, -9, 0, -9, -9},
      {mmEdge, 0.5, 0.0, 0, 0, -9, 0, -9, -9, -9},
      {mmLight, 1.5, 0.5, -9, -9, -9, -9, -9, 0, -9},
      {mmFrame, 0.75, 0.5, -9, -9, -9, -9, 0, -9, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main->SetMapMode(c.mode);
    main->CurSC = main->CurSF = main->CurVX = main->CurED = main->CurTH = main->CurLT = 5;
    main->CurFR = 5;
    const int paints = view.invalidates;
    Click(c.x, c.y);
    EXPECT_EQ(main->PickIndex, 0);
    EXPECT_GT(view.invalidates, paints);
    const auto expect = [](int want, int got) {
      if (want != -9) {
        EXPECT_EQ(got, want);
      }
    };
    expect(c.sc, main->CurSC);
    expect(c.sf, main->CurSF);
    expect(c.vx, main->CurVX);
    expect(c.ed, main->CurED);
    expect(c.th, main->CurTH);
    expect(c.lt, main->CurLT);
    expect(c.fr, main->CurFR);
  }
}

TEST_F(MousePickTest, RepeatedClicksStepThroughTheItemsUnderThePixel) {
  // Two boxes stacked along the view direction, then one beside them.
  test::AddCubeSector(L(), 0, 0, 0);
  test::AddCubeSector(L(), 0, 0, 2);
  test::AddCubeSector(L(), 1, 0, 0);
  main->SetMapMode(mmSector);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 0);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->PickIndex, 1);
  // After the last it wraps to the first.
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 0);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 1);
  // A click one pixel away picks anew.
  main->FormMouseUp(TMouseButton::mbLeft, 0, PX(0.5) + 1, PY(0.5));
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_EQ(main->PickIndex, 0);

  // The same pixel after a change of mode is a new pick in the new mode: the hits of the
  // sector pick are not read as surfaces.
  Click(0.5, 0.5);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 1);
  main->SetMapMode(mmSurface);
  Click(0.5, 0.5);
  EXPECT_EQ(main->PickIndex, 0);
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_EQ(main->CurSF, 0);
  // And after the view moved, the items now under the pixel.
  main->SetMapMode(mmSector);
  Click(0.5, 0.5);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 1);
  R().CamX -= 1;
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 2);
  EXPECT_EQ(main->PickIndex, 0);
  // And after the level changed.
  R().CamX += 1;
  Click(0.5, 0.5);
  main->LevelChanged();
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 0);
  EXPECT_EQ(main->PickIndex, 0);
}

TEST_F(MousePickTest, EmptySpaceAndHiddenLayersLeaveTheCurrentItem) {
  test::BuildTwoRoomsWithItems(L());
  test::TFakeLayers layers;
  LevelHooks().Layers = &layers;
  main->SetMapMode(mmSector);
  main->CurSC = 1;
  const int paints = view.invalidates;
  Click(-1.0, 1.5);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->PickIndex, -1);
  EXPECT_EQ(view.invalidates, paints);
  // Room 0 is on layer 1; hidden, it is not picked.
  layers.hidden = {1};
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 1);
  EXPECT_EQ(main->PickIndex, -1);
  layers.hidden.clear();
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurSC, 0);
  LevelHooks().Layers = nullptr;
}

TEST_F(MousePickTest, FrameModePicksTheThingItselfFirst) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmFrame);
  // The thing and its first frame value (index 1) stand at the same point.
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurTH, 0);
  EXPECT_EQ(main->CurFR, -1);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurFR, 1);
  Click(0.5, 0.5);
  EXPECT_EQ(main->CurFR, -1);
}

TEST_F(MousePickTest, EdgesOfASurfaceWithSeventyCornersAreTold) {
  // Two cubes first, so that the prism is sector 2; its base (surface 0) has 70 corners on a
  // circle of radius 1 about (1, 0.5).
  test::AddCubeSector(L(), 5, 5, 0);
  test::AddCubeSector(L(), 7, 5, 0);
  const int n = 70;
  std::vector<TVector> pts;
  for (int z = 0; z < 2; ++z)
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      pts.push_back(TVector{1 + std::cos(a), 0.5 + std::sin(a), z * 1.0});
    }
  std::vector<std::vector<int>> faces(2);
  for (int i = 0; i < n; ++i) {
    faces[0].push_back(i);
    faces[1].push_back(2 * n - 1 - i);
    faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
  }
  moxtest::AddPolySector(L(), pts, faces);
  const TJKSurface* base = L().sectors.GetItem(2)->surfaces.GetItem(0);
  ASSERT_EQ(base->VertexCount(), n);
  main->SetMapMode(mmEdge);
  for (int edge : {3, 65, 69}) {
    SCOPED_TRACE(edge);
    const TVertex* a = base->Vertices->GetItem(edge);
    const TVertex* b = base->Vertices->GetItem(base->NextVx(edge));
    Click((a->x + b->x) / 2, (a->y + b->y) / 2);
    ASSERT_EQ(main->PickIndex, 0);
    EXPECT_EQ(main->CurSC, 2);
    EXPECT_EQ(main->CurSF, 0);
    EXPECT_EQ(main->CurED, edge);
  }
}

TEST_F(MousePickTest, ShiftClickAddsThePickedItemToTheSelection) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmSector);
  Click(0.5, 0.5, ssShift);
  Click(1.5, 0.5, ssShift);
  EXPECT_EQ(main->SCSel.Count(), 2);
  // Toggle mode: Shift-clicking room 1 again takes it out.
  main->FormMouseUp(TMouseButton::mbLeft, ssShift, PX(1.5) + 1, PY(0.5));
  EXPECT_EQ(main->SCSel.Count(), 1);
  EXPECT_EQ(main->SCSel.GetSC(0), 0);
}

TEST_F(MousePickTest, TheRectangleTakesWhatLiesWhollyInside) {
  test::BuildTwoRoomsWithItems(L());
  // Around room 0 and the shared wall of room 1 (x = 1), from any corner.
  struct Case {
    int mode;
    int selected;
  } cases[] = {
      {mmSector, 1},  // room 1 is half outside
      {mmSurface, 7}, // room 0's six and room 1's wall at x = 1
      {mmVertex, 12},
      {mmEdge, 32}, // 24 of room 0, room 1's wall, and the edge of each surface along it
      {mmThing, 1},
      {mmLight, 0}, // the light stands in room 1
      {mmFrame, 2}, // the two frame values; the thing itself is no frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main->SetMapMode(c.mode);
    main->ClearMultiselection();
    Drag(ssAlt, {{1.2, -0.2, 0}, {0.5, 0.5, 0}, {-0.2, 1.2, 0}});
    EXPECT_EQ(main->MouseMode, moIdle);
    const TMultisel* sel[] = {&main->SCSel, &main->SFSel, &main->VXSel, &main->THSel,
                              &main->EDSel, &main->LTSel, &main->FRSel};
    EXPECT_EQ(sel[c.mode]->Count(), c.selected);
  }
  main->SetMapMode(mmSector);
  main->ClearMultiselection();
  Drag(ssAlt, {{-0.2, -0.2, 0}, {1.2, 1.2, 0}});
  ASSERT_EQ(main->SCSel.Count(), 1);
  EXPECT_EQ(main->SCSel.GetSC(0), 0);
  // Toggle mode: the same rectangle again deselects; Add mode keeps it.
  Drag(ssAlt, {{-0.2, -0.2, 0}, {1.2, 1.2, 0}});
  EXPECT_EQ(main->SCSel.Count(), 0);
  main->SetMselMode(msAdd);
  Drag(ssAlt, {{-0.2, -0.2, 0}, {1.2, 1.2, 0}});
  Drag(ssAlt, {{-0.2, -0.2, 0}, {1.2, 1.2, 0}});
  EXPECT_EQ(main->SCSel.Count(), 1);
  // Hidden layers are not taken.
  test::TFakeLayers layers;
  layers.hidden = {1};
  LevelHooks().Layers = &layers;
  main->ClearMultiselection();
  Drag(ssAlt, {{-0.2, -0.2, 0}, {2.2, 1.2, 0}});
  ASSERT_EQ(main->SCSel.Count(), 1);
  EXPECT_EQ(main->SCSel.GetSC(0), 1);
  LevelHooks().Layers = nullptr;
}

TEST_F(MousePickTest, TheRectangleIsAMarkerOverTheMap) {
  test::BuildTwoRoomsWithItems(L());
  const int paints = view.invalidates;
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft | ssAlt, 10, 20);
  main->FormMouseMove(ssLeft | ssAlt, 10, 20);
  main->FormMouseMove(ssLeft | ssAlt, 50, 5);
  EXPECT_EQ(main->MouseMode, moRect);
  EXPECT_EQ(view.invalidates, paints) << "moving the band does not draw the map again";
  EXPECT_GE(view.overlays, 2);
  const TMapOverlay o = main->MapOverlay();
  EXPECT_TRUE(o.HasRect);
  EXPECT_FALSE(o.HasLine);
  EXPECT_EQ((std::vector<int>{o.RectX1, o.RectY1, o.RectX2, o.RectY2}),
            (std::vector<int>{10, 20, 50, 5}));
  main->FormMouseUp(TMouseButton::mbLeft, ssAlt, 50, 5);
  EXPECT_FALSE(main->MapOverlay().HasRect);
  // Esc in the middle of a rectangle selects nothing.
  main->SetMapMode(mmSector);
  main->FormMouseMove(ssLeft | ssAlt, PX(-0.2), PY(-0.2));
  main->CancelMouseMode();
  main->FormMouseUp(TMouseButton::mbLeft, 0, PX(1.2), PY(1.2));
  EXPECT_EQ(main->SCSel.Count(), 0);
  EXPECT_FALSE(main->MapOverlay().HasRect);
}

TEST_F(MousePickTest, TheStatusPanelShowsTheGridPointUnderTheCursor) {
  main->FormMouseMove(0, PX(0.5), PY(-0.25));
  EXPECT_EQ(view.PanelText(TMainPanel::PXYZ), "X,Y,Z: 0.5000, -0.2500, 0.0000");
  // Outside the map, or where the view ray misses the grid plane, the panel keeps its text.
  main->FormMouseMove(0, -5, 10);
  main->FormMouseMove(0, 640, 10);
  R().SetGridNormal(0, 1, 0);
  main->FormMouseMove(0, PX(1), PY(1));
  EXPECT_EQ(view.PanelText(TMainPanel::PXYZ), "X,Y,Z: 0.5000, -0.2500, 0.0000");
}

TEST_F(MousePickTest, TheCursorPointIsSnappedWhenGridSnapIsOn) {
  double x, y, z;
  ASSERT_TRUE(main->GetCursorXYZ(PX(0.5625), PY(0.3125), x, y, z));
  EXPECT_DOUBLE_EQ(x, 0.5625);
  main->GridSnap = true;
  ASSERT_TRUE(main->GetCursorXYZ(PX(0.5625), PY(0.3125), x, y, z));
  EXPECT_NEAR(x, 0.6, 1e-9);
  EXPECT_NEAR(y, 0.4, 1e-9);
  EXPECT_NEAR(z, 0.0, 1e-9);
  R().SetGridNormal(0, 1, 0);
  EXPECT_FALSE(main->GetCursorXYZ(PX(0.5625), PY(0.3125), x, y, z));
  // The cursor position comes from the platform; inside the client area or not.
  int cx, cy;
  view.cursorX = 639;
  view.cursorY = 0;
  EXPECT_TRUE(main->GetCursorClientPos(cx, cy));
  EXPECT_EQ(cx, 639);
  view.cursorX = 640;
  EXPECT_FALSE(main->GetCursorClientPos(cx, cy));
}

TEST_F(MousePickTest, ModesEndAndSetTheirCursors) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMouseMode(moCleave);
  EXPECT_EQ(view.cursorShape, crSaber);
  main->CancelMouseMode();
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_EQ(view.cursorShape, crMapDefault);
  // Releasing Space, G or R ends any mode; other keys do not.
  for (uint16_t key : {VK_SPACE, uint16_t('G'), uint16_t('R')}) {
    main->SetMouseMode(moGridMove);
    main->FormKeyUp('A', 0);
    EXPECT_EQ(main->MouseMode, moGridMove);
    main->FormKeyUp(key, 0);
    EXPECT_EQ(main->MouseMode, moIdle);
  }
  // A Ctrl-drag shows the drag cursor until the button is released; a plain move does nothing.
  main->FormMouseMove(ssLeft, PX(0.5), PY(0.5));
  EXPECT_EQ(main->MouseMode, moIdle);
  main->FormMouseMove(ssLeft | ssCtrl, PX(0.5), PY(0.5));
  EXPECT_EQ(main->MouseMode, moDrag);
  EXPECT_EQ(view.cursorShape, crMapDrag);
  main->FormMouseUp(TMouseButton::mbLeft, ssCtrl, PX(0.5), PY(0.5));
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_EQ(view.cursorShape, crMapDefault);
  // A right click picks too.
  main->SetMapMode(mmSector);
  main->FormMouseUp(TMouseButton::mbRight, 0, PX(1.5), PY(0.5));
  EXPECT_EQ(main->CurSC, 1);
}

} // namespace
} // namespace mox
