// Editing with the mouse in the map: dragging in every edit mode with its undo record and
// snapping, the cleave line, creating a sector from the current shape, turning the view and
// moving the grid.

#include "../../level/TextureCoordinates.h"
#include "MouseFixture.h"

#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/geometry/SectorQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mox {
namespace {

class MouseEditTest : public test::TMouseTest {
protected:
  const TJKVertex* V(int sc, int vx) { return L().sectors.GetItem(sc)->vertices.GetItem(vx); }
  void ExpectAt(const TVector& got, double x, double y, double z) {
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
    EXPECT_NEAR(got.z, z, 1e-9);
  }
};

TEST_F(MouseEditTest, ADragMovesTheItemsOfEachModeInOneUndoStep) {
  test::BuildTwoRoomsWithItems(L());
  struct Case {
    int mode;
    const char* undo;
    std::function<TVector(TJKLevel&)> at; // the point that follows the mouse
  } cases[] = {
      {mmSector, "Drag sector(s)",
       [](TJKLevel& l) { return l.sectors[0]->vertices[6]->AsVector(); }},
      {mmSurface, "Drag surface(s)",
       [](TJKLevel& l) { return l.sectors[0]->surfaces[0]->Vertices->GetItem(2)->AsVector(); }},
      {mmVertex, "Drag vertices",
       [](TJKLevel& l) { return l.sectors[0]->vertices[0]->AsVector(); }},
      {mmThing, "Drag thing(s)",
       [](TJKLevel& l) {
         return TVector{l.Things[0]->X, l.Things[0]->Y, l.Things[0]->Z};
       }},
      {mmEdge, "Drag edge(s)",
       [](TJKLevel& l) { return l.sectors[0]->surfaces[0]->Vertices->GetItem(1)->AsVector(); }},
      {mmLight, "Drag light(s)",
       [](TJKLevel& l) {
         return TVector{l.Lights[0]->X, l.Lights[0]->Y, l.Lights[0]->Z};
       }},
      {mmFrame, "Drag frame(s)",
       [](TJKLevel& l) {
         TVector p;
         double pch, yaw, rol;
         l.Things[0]->vals[2]->GetFrame(p.x, p.y, p.z, pch, yaw, rol);
         return p;
       }},
  };
  const std::string start = test::DumpLevel(L());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undo);
    main->SetMapMode(c.mode);
    main->CurSC = main->CurSF = main->CurVX = main->CurED = main->CurTH = main->CurLT = 0;
    main->CurFR = 2;
    const TVector before = c.at(L());
    // Three moves: 0.25 right, then 0.5 up, then back down by 0.25.
    Drag(ssCtrl, {{0.5, 0.5, 0}, {0.75, 0.5, 0}, {0.75, 1.0, 0}, {0.75, 0.75, 0}});
    EXPECT_EQ(main->MouseMode, moIdle);
    EXPECT_EQ(GetUndoName(), c.undo);
    ExpectAt(c.at(L()), before.x + 0.25, before.y + 0.25, before.z);
    ApplyUndo();
    EXPECT_EQ(test::DumpLevel(L()), start);
  }
}

// A drag in steps that bends walls out of their planes gives every corner the coordinates that
// one move by the whole offset gives: each step keeps the textures from before the drag, so no
// step's bent wall changes the next one's. The corners that stay keep their coordinates.
TEST_F(MouseEditTest, ADragInStepsTexturesAsOneMoveDoes) {
  // Room 0's vertex 0, its floor's edge 0 or the whole floor, each pulled across a wall's plane.
  struct Case {
    const char* what;
    int mode;
  } cases[] = {
      {"vertex", mmVertex},
      {"edge", mmEdge},
      {"surface", mmSurface},
  };
  const auto coordinates = [this] {
    std::vector<float> out;
    for (const TJKSector* s : L().sectors)
      for (const TJKSurface* f : s->surfaces)
        for (int k = 0; k < f->VertexCount(); ++k)
          out.insert(out.end(), {f->TXVertices->GetItem(k)->u, f->TXVertices->GetItem(k)->v});
    return out;
  };
  test::BuildTwoRoomsWithItems(L());
  for (TJKSector* s : L().sectors)
    moxtest::MapLikeTheGame(s);
  const std::vector<float> start = coordinates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main->SetMapMode(c.mode);
    main->CurSC = main->CurSF = main->CurVX = main->CurED = 0;
    Drag(ssCtrl, {{0.5, 0.5, 0}, {0.8, 0.65, 0}});
    const std::vector<float> once = coordinates();
    ApplyUndo();
    ASSERT_EQ(coordinates(), start);
    Drag(ssCtrl, {{0.5, 0.5, 0}, {0.6, 0.55, 0}, {0.7, 0.6, 0}, {0.75, 0.7, 0}, {0.8, 0.65, 0}});
    const std::vector<float> steps = coordinates();
    ASSERT_EQ(steps.size(), once.size());
    int kept = 0;
    for (size_t i = 0; i < once.size(); ++i) {
      EXPECT_NEAR(steps[i], once[i], 0.01) << "coordinate " << i;
      kept += steps[i] == start[i];
    }
    // Most corners did not move: their coordinates stay exactly.
    EXPECT_GT(kept, static_cast<int>(start.size()) / 2);
    ApplyUndo();
  }
}

TEST_F(MouseEditTest, ADragSnapsTheReferencePoint) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  // On the grid: vertex 0 of room 0, at the origin, goes to the grid point nearest the offset.
  main->GridSnap = true;
  Drag(ssCtrl, {{0.5, 0.5, 0}, {0.93, 0.57, 0}});
  ExpectAt(V(0, 0)->AsVector(), 0.4, 0.0, 0.0);
  ApplyUndo();
  // The ceiling's corner keeps its height above the grid: the snap is seen along the normal.
  main->SetMapMode(mmSurface);
  main->CurSF = 1;
  Drag(ssCtrl, {{0.5, 0.5, 0}, {0.61, 0.79, 0}});
  ExpectAt(V(0, 4)->AsVector(), 0.2, 0.2, 1.0);
  ApplyUndo();
  // With Shift onto a level vertex within 0.2, grid or not: vertex 0 of room 0 onto (2, 0, 0).
  main->SetMapMode(mmVertex);
  main->CurVX = 0;
  Drag(ssCtrl | ssShift, {{0.5, 0.5, 0}, {2.4, 0.55, 0}});
  ExpectAt(V(0, 0)->AsVector(), 2.0, 0.0, 0.0);
  ApplyUndo();
  // Without snapping the offset is the mouse's.
  main->GridSnap = false;
  Drag(ssCtrl, {{0.5, 0.5, 0}, {0.93, 0.57, 0}});
  ExpectAt(V(0, 0)->AsVector(), 0.4297, 0.0703, 0.0);
}

TEST_F(MouseEditTest, DraggingTheThingInFrameModeLeavesItsFrames) {
  test::BuildTwoRoomsWithItems(L());
  MoveFrames = true;
  main->SetMapMode(mmFrame);
  main->CurTH = 0;
  main->CurFR = -1;
  const std::string frame = L().Things[0]->vals[2]->AsString();
  Drag(ssCtrl, {{0.5, 0.5, 0}, {0.5, 0.75, 0}});
  EXPECT_DOUBLE_EQ(L().Things[0]->Y, 0.75);
  EXPECT_EQ(L().Things[0]->vals[2]->AsString(), frame);
}

TEST_F(MouseEditTest, ADragOffTheGridPlaneWaits) {
  test::BuildTwoRoomsWithItems(L());
  const std::string start = test::DumpLevel(L());
  // The view looks along the grid plane: no point, no drag.
  R().SetGridNormal(0, 1, 0);
  main->FormMouseMove(ssLeft | ssCtrl, PX(0.5), PY(0.5));
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_EQ(GetUndoName(), "");
  R().SetGridNormal(0, 0, 1);
  main->FormMouseMove(ssLeft | ssCtrl, PX(0.5), PY(0.5));
  ASSERT_EQ(main->MouseMode, moDrag);
  R().SetGridNormal(0, 1, 0);
  main->FormMouseMove(ssLeft | ssCtrl, PX(0.9), PY(0.5));
  EXPECT_EQ(main->MouseMode, moDrag);
  EXPECT_EQ(test::DumpLevel(L()), start);
}

TEST_F(MouseEditTest, TheCleaveLineCutsAlongThePlaneThroughItAndTheGridNormal) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->SetMouseMode(moCleave);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(0.5), PY(-0.5));
  EXPECT_TRUE(main->CleaveActive);
  main->FormMouseMove(ssLeft, PX(0.5), PY(0.5));
  const TMapOverlay o = main->MapOverlay();
  ASSERT_TRUE(o.HasLine);
  EXPECT_EQ((std::vector<int>{o.LineX1, o.LineY1, o.LineX2, o.LineY2}),
            (std::vector<int>{PX(0.5), PY(-0.5), PX(0.5), PY(0.5)}));
  main->FormMouseUp(TMouseButton::mbLeft, 0, PX(0.5), PY(1.5));
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_FALSE(main->CleaveActive);
  EXPECT_FALSE(main->MapOverlay().HasLine);
  EXPECT_EQ(GetUndoName(), "Cleave sector(s)");
  ASSERT_EQ(L().sectors.Count(), 3);
  const TSectorBox a = CalcSectorBox(L().sectors[0]), b = CalcSectorBox(L().sectors[2]);
  EXPECT_NEAR(std::min(a.x2, b.x2), 0.5, 1e-9);
  EXPECT_NEAR(std::max(a.x1, b.x1), 0.5, 1e-9);
  EXPECT_EQ(test::LevelProblems(L()), std::vector<std::string>{});
}

TEST_F(MouseEditTest, ACleaveLineWithoutLengthOrThatFailsStillEnds) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  const std::string start = test::DumpLevel(L());
  main->SetMouseMode(moCleave);
  Click(0.5, 0.5);
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_EQ(test::DumpLevel(L()), start);
  EXPECT_EQ(GetUndoName(), "");
  // A cleave that raises (a command's record still open) ends the mode all the same.
  main->SetMouseMode(moCleave);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(0.5), PY(-0.5));
  {
    TUndoScope open("another command");
    EXPECT_THROW(main->FormMouseUp(TMouseButton::mbLeft, 0, PX(0.5), PY(1.5)), EMoxError);
  }
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_FALSE(main->CleaveActive);
  // A press off the map starts no line; Esc gives the line up.
  main->SetMouseMode(moCleave);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, 700, 10);
  EXPECT_FALSE(main->CleaveActive);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(0.5), PY(-0.5));
  EXPECT_TRUE(main->CleaveActive);
  main->CancelMouseMode();
  EXPECT_FALSE(main->CleaveActive);
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_EQ(L().sectors.Count(), 2);
}

TEST_F(MouseEditTest, TheLineEndIsSnappedAndHiddenOffTheGridPlane) {
  main->GridSnap = true;
  main->SetMouseMode(moCreateSector);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(0.33), PY(0.07));
  ExpectAt(main->LineStart, 0.4, 0.0, 0.0);
  EXPECT_EQ(main->LineStartX, PX(0.4));
  main->FormMouseMove(ssLeft, PX(1.27), PY(0.63));
  ExpectAt(main->LineEnd, 1.2, 0.6, 0.0);
  EXPECT_TRUE(main->MapOverlay().HasLine);
  R().SetGridNormal(0, 1, 0);
  main->FormMouseMove(ssLeft, PX(1.5), PY(0.5));
  EXPECT_FALSE(main->MapOverlay().HasLine);
  EXPECT_EQ(main->MouseMode, moCreateSector);
  // The release off the plane creates nothing and still ends the mode.
  main->FormMouseUp(TMouseButton::mbLeft, 0, PX(1.5), PY(0.5));
  EXPECT_EQ(main->MouseMode, moIdle);
  EXPECT_FALSE(main->CreateActive);
  EXPECT_EQ(L().sectors.Count(), 0);
}

TEST_F(MouseEditTest, ADragInCreateModePlacesTheShapeAlongTheLine) {
  test::BuildTwoRoomsWithItems(L());
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  const std::string start = test::DumpLevel(L());
  struct Case {
    double x1, y1, x2, y2;
    TSectorBox box;
  } cases[] = {
      // Two units along x: the unit cube scaled by 2, standing on the grid.
      {3, 0, 5, 0, {3, 0, 0, 5, 2, 2}},
      // Along y: x of the shape follows the line, y turns to −x.
      {3, 0, 3, 1, {2, 0, 0, 3, 1, 1}},
      // Shorter than 0.1: the shape at its own size along the grid's x axis.
      {3, 0, 3.05, 0, {3, 0, 0, 4, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x2);
    main->SetMouseMode(moCreateSector);
    main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(c.x1), PY(c.y1));
    main->FormMouseMove(ssLeft, PX(c.x2), PY(c.y2));
    main->FormMouseUp(TMouseButton::mbLeft, 0, PX(c.x2), PY(c.y2));
    EXPECT_EQ(main->MouseMode, moIdle);
    EXPECT_FALSE(main->CreateActive);
    ASSERT_EQ(L().sectors.Count(), 3);
    const TJKSector* made = L().sectors[2];
    const TSectorBox b = CalcSectorBox(made);
    for (auto [got, want] : {std::pair{b.x1, c.box.x1},
                             {b.y1, c.box.y1},
                             {b.z1, c.box.z1},
                             {b.x2, c.box.x2},
                             {b.y2, c.box.y2},
                             {b.z2, c.box.z2}})
      EXPECT_NEAR(got, want, 1e-9);
    EXPECT_TRUE(IsSectorConvex(made));
    // The current sector's values, and it becomes current; one undo takes it away.
    EXPECT_EQ(made->ColorMap, "mine.cmp");
    EXPECT_EQ(made->Layer, 1);
    EXPECT_EQ(main->CurSC, 2);
    EXPECT_EQ(GetUndoName(), "Create sector");
    EXPECT_NE(std::find(notify.log.begin(), notify.log.end(), "SC+ " + std::to_string(made->ID)),
              notify.log.end());
    ApplyUndo();
    EXPECT_EQ(test::DumpLevel(L()), start);
    main->CurSC = 0;
  }
}

TEST_F(MouseEditTest, AShapeWithoutWidthIsPlacedAtItsOwnSize) {
  // A shape whose corners all have x = 0 (a flat square in the y-z plane) from the Map Settings.
  auto shape = std::make_unique<TJKSector>(nullptr);
  for (auto [y, z] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
    TJKVertex* v = shape->NewVertex();
    v->y = y;
    v->z = z;
  }
  TJKSurface* f = shape->surfaces.Add(shape->NewSurface());
  for (int i = 0; i < 4; ++i)
    f->AddVertex(shape->vertices.GetItem(i));
  main->Parts.GetCurShape = [&] { return shape.get(); };
  main->SetMouseMode(moCreateSector);
  main->FormMouseDown(TMouseButton::mbLeft, ssLeft, PX(1), PY(0));
  main->FormMouseUp(TMouseButton::mbLeft, 0, PX(3), PY(0));
  ASSERT_EQ(L().sectors.Count(), 1);
  for (const TJKVertex* v : L().sectors[0]->vertices) {
    EXPECT_DOUBLE_EQ(v->x, 1.0);
    EXPECT_TRUE(std::isfinite(v->y) && std::isfinite(v->z));
  }
  const TSectorBox b = CalcSectorBox(L().sectors[0]);
  EXPECT_DOUBLE_EQ(b.y2 - b.y1, 1.0);
  EXPECT_DOUBLE_EQ(b.z2 - b.z1, 1.0);
}

TEST_F(MouseEditTest, RotatingTurnsOneDegreePerPixelFromTheStart) {
  const auto angle = [](const TVector& a, const TVector& b) {
    return std::acos(std::clamp(DotProduct(a, b), -1.0, 1.0)) * 180 / M_PI;
  };
  for (int mapRot : {0, 1}) {
    SCOPED_TRACE(mapRot);
    MapRot = mapRot;
    R().SetCamZAxis(0, 0, 1);
    R().SetCamXAxis(1, 0, 0);
    main->ViewPitch = main->ViewRoll = main->ViewYaw = 0;
    const TVector x0 = R().CamXAxis, z0 = R().CamZAxis;
    main->StartRotate(100, 100);
    EXPECT_EQ(main->MouseMode, moRotate);
    // A second start while rotating (the key repeating) keeps the first.
    main->StartRotate(300, 300);
    main->FormMouseMove(0, 105, 100);
    main->FormMouseMove(0, 110, 100);
    EXPECT_NEAR(angle(R().CamXAxis, x0), 10, 1e-6);
    EXPECT_NEAR(angle(R().CamZAxis, z0), 0, 1e-6);
    main->FormMouseMove(0, 110, 130);
    EXPECT_NEAR(angle(R().CamZAxis, z0), 30, 1e-6);
    main->FormKeyUp('R', 0);
    EXPECT_EQ(main->MouseMode, moIdle);
  }
}

TEST_F(MouseEditTest, TheGridOriginFollowsTheCursorInMoveSteps) {
  GridMoveStep = 0.25;
  R().GridZ = 0.5;
  main->StartGridMove(PX(0), PY(0));
  EXPECT_EQ(main->MouseMode, moGridMove);
  main->FormMouseMove(0, PX(1.34), PY(-0.6));
  EXPECT_DOUBLE_EQ(R().GridX, 1.25);
  EXPECT_DOUBLE_EQ(R().GridY, -0.5);
  EXPECT_DOUBLE_EQ(R().GridZ, 0.5);
  // A step that is no number to divide by leaves the point as found.
  GridMoveStep = 0;
  main->FormMouseMove(0, PX(1.375), PY(0.625));
  EXPECT_DOUBLE_EQ(R().GridX, 1.375);
  EXPECT_DOUBLE_EQ(R().GridY, 0.625);
  main->FormKeyUp('G', 0);
  EXPECT_EQ(main->MouseMode, moIdle);
  main->FormMouseMove(0, PX(0), PY(0));
  EXPECT_DOUBLE_EQ(R().GridX, 1.375);
}

} // namespace
} // namespace mox
