// The shapes the build operations make: the extrusion's surface and vertex order, the vertices
// a built sector leaves behind, the corner order of a built surface, and the corner moves of the
// flattening with its refusals.

#include "editor/ops/BuildExtrude.h"

#include "../../level/TextureCoordinates.h"
#include "LevelCommandTable.h"
#include "editor/ops/Flatten.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"

#include <cmath>

namespace mox::test {
namespace {

class BuildExtrudeTest : public TLevelCommandTest {};

void ExpectAt(const TJKVertex* v, double x, double y, double z) {
  EXPECT_NEAR(v->x, x, 1e-12);
  EXPECT_NEAR(v->y, y, 1e-12);
  EXPECT_NEAR(v->z, z, 1e-12);
}

TEST_F(BuildExtrudeTest, ExtrusionBuildsBaseCapAndSidesInOrder) {
  AddCubeSector(L(), 0, 0, 0);
  TJKSurface* floor = L().sectors[0]->surfaces[0]; // (0,0,0) (1,0,0) (1,1,0) (0,1,0), normal up
  StartUndo("Extrude surface");
  ExtrudeSurface(floor, 0.5);
  TJKSector* x = L().sectors[1];
  EXPECT_EQ(x->num, 1);
  // The new sector is recorded as created, the old one's values as changed.
  EXPECT_EQ(CurUndoRec->scgchanges.Count(), 1);
  EXPECT_EQ(CurUndoRec->scvchanges.Count(), 2);
  ASSERT_EQ(x->vertices.Count(), 8);
  ASSERT_EQ(x->surfaces.Count(), 6);
  const TJKSurface* base = x->surfaces[0];
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(base->GetVertex(k), x->vertices[k]);
  ExpectAt(x->vertices[0], 0, 1, 0); // the floor's corners from the last to the first
  ExpectAt(x->vertices[3], 0, 0, 0);
  ExpectAt(x->vertices[4], 0, 0, -0.5); // the cap's in the floor's order, against its normal
  ExpectAt(x->vertices[7], 0, 1, -0.5);
  EXPECT_EQ(base->Adjoin, floor);
  EXPECT_EQ(floor->AdjoinFlags, 7);
  EXPECT_NEAR(base->normal.z, -1, 1e-12);
  EXPECT_NEAR(x->surfaces[1]->normal.z, 1, 1e-12);
  // Side 0 runs along the floor's last edge, (0,1) to (0,0), through the base and the cap.
  const TJKSurface* side = x->surfaces[2];
  ExpectAt(side->GetVertex(0), 0, 1, 0);
  ExpectAt(side->GetVertex(1), 0, 0, 0);
  ExpectAt(side->GetVertex(2), 0, 0, -0.5);
  ExpectAt(side->GetVertex(3), 0, 1, -0.5);
  EXPECT_NEAR(side->normal.x, 1, 1e-12);
  EXPECT_EQ(notify.log, (std::vector<std::string>{"SC+ 1", "SC~ 0"}));
}

TEST_F(BuildExtrudeTest, BuiltSectorTakesItsVerticesAndLeavesOnlyUsedOnes) {
  AddCubeSector(L(), 0, 0, 0);
  TSFMultiSel sel;
  std::vector<TJKSurface*> picked;
  for (int sf : {5, 0, 2, 4}) { // floor and three walls
    sel.AddSF(0, sf);
    picked.push_back(L().sectors[0]->surfaces[sf]);
  }
  TJKSector* x = SurfacesToSector(L(), sel);
  ASSERT_NE(x, nullptr);
  TJKSector* s = L().sectors[0];
  EXPECT_EQ(x->num, 1);
  EXPECT_EQ(x->Ambient, 5.0); // the constructor's values
  EXPECT_EQ(x->surfaces.Count(), 4);
  EXPECT_EQ(x->vertices.Count(), 8);
  for (int i = 0; i < 4; ++i) // in selection order
    EXPECT_EQ(x->surfaces[i], picked[static_cast<size_t>(i)]);
  // The ceiling and the y = 1 wall stay, with the six corners they use.
  EXPECT_EQ(s->surfaces.Count(), 2);
  EXPECT_EQ(s->vertices.Count(), 6);
  for (const TJKSurface* f : x->surfaces)
    for (int k = 0; k < f->VertexCount(); ++k)
      EXPECT_EQ(f->GetVertex(k)->Sector, x);
}

TEST_F(BuildExtrudeTest, PickedVertexOrderDecidesTheNormal) {
  AddCubeSector(L(), 0, 0, 0); // vertices 0 (0,0,0), 1 (1,0,0), 2 (1,1,0)
  for (auto order : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1}}) {
    TVXMultiSel sel;
    for (int vx : order)
      sel.AddVX(0, vx);
    const TJKSurface* f = VerticesToSurface(L(), sel);
    ASSERT_NE(f, nullptr);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(f->GetVertex(k), L().sectors[0]->vertices[order[static_cast<size_t>(k)]]);
    EXPECT_NEAR(f->normal.z, order[1] == 1 ? 1 : -1, 1e-12);
  }
  TVXMultiSel two;
  two.AddVX(0, 0);
  two.AddVX(0, 1);
  EXPECT_EQ(VerticesToSurface(L(), two), nullptr);
}

// The floor's texture, skewed and of a density of its own, stays where it is: the corner forced
// down onto the plane has the coordinates the texture has there, which are its own.
TEST_F(BuildExtrudeTest, FlatteningKeepsTheFloorsTexture) {
  BuildBoxWithRaisedFloorCorner(L());
  TJKSurface* floor = L().sectors[0]->surfaces[0];
  moxtest::MapCorners(floor, {251.3, 47.9, 0}, 13.37, {-31.7, 402.6, 0}, -5.5);
  const std::vector<moxtest::UV> read = moxtest::UVs(floor);
  EXPECT_TRUE(FlattenSurface(floor));
  ExpectAt(L().sectors[0]->vertices[2], 1, 1, 0);
  EXPECT_EQ(moxtest::UVs(floor), read);
}

TEST_F(BuildExtrudeTest, FlatteningMovesCornersAlongTheirWallsOrLeavesThem) {
  struct Case {
    double z;       // the raised floor corner (1, 1)
    double endZ;    // where it ends
    bool flattened; // the result
  } cases[] = {
      {0.0005, 0.0005, true}, // close enough
      {0.5, 0.0, true},       // down the line where its two walls meet
      {2.0, 2.0, false},      // a move of a unit or more is left
  };
  for (const Case& c : cases) {
    ResetLevel();
    BuildBoxWithRaisedFloorCorner(L());
    TJKVertex* v = L().sectors[0]->vertices[2];
    v->z = c.z;
    EXPECT_EQ(FlattenSurface(L().sectors[0]->surfaces[0]), c.flattened) << c.z;
    ExpectAt(v, 1, 1, c.endZ);
  }
  EXPECT_TRUE(RecordedMessages().lines.empty());

  // The walls meet in a line parallel to the floor: the corner cannot reach it.
  ResetLevel();
  BuildBoxWithRaisedFloorCorner(L());
  TJKSurface* wall = L().sectors[0]->surfaces[3]; // y = 1
  wall->normal = TVector{-std::sqrt(0.5), 0, std::sqrt(0.5)};
  EXPECT_FALSE(FlattenSurface(L().sectors[0]->surfaces[0]));
  ExpectAt(L().sectors[0]->vertices[2], 1, 1, 0.5);
  EXPECT_EQ(RecordedMessages().lines,
            std::vector<std::string>{"Info: Couldn't force vertex 0,2 to plane of surface 0,0"});
}

} // namespace
} // namespace mox::test
