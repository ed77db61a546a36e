// The rules of the transforms that the command table does not show: move-once, which neighbour
// vertices follow, what is recorded and notified, the corner order of a reversed surface, and
// the rotation's direction.

#include "editor/ops/Transforms.h"

#include "LevelCommandTable.h"
#include "editor/undo/Undo.h"

#include <algorithm>
#include <cmath>

namespace mox::test {
namespace {

class TransformsTest : public TLevelCommandTest {
protected:
  void SetUp() override {
    TLevelCommandTest::SetUp();
    BuildTwoRoomsWithItems(L());
    a = L().sectors.GetItem(0);
    b = L().sectors.GetItem(1);
  }
  std::vector<TVector> Positions(const TJKSector* s) {
    std::vector<TVector> p;
    for (const TJKVertex* v : s->vertices)
      p.push_back(v->AsVector());
    return p;
  }
  int Count(const std::string& line) {
    return static_cast<int>(std::count(notify.log.begin(), notify.log.end(), line));
  }
  TJKSector* a = nullptr;
  TJKSector* b = nullptr;
};

bool OnPortal(const TJKVertex* v) {
  return v->x == 1.0;
}

TEST_F(TransformsTest, SectorMovesOnceAndTakesItsNeighboursPortalAlong) {
  const std::vector<TVector> pa = Positions(a), pb = Positions(b);
  TSCMultiSel sel;
  sel.AddSC(0); // also the current sector
  StartUndo("Move");
  TranslateSectors(L(), sel, 0, {0, 0, 0.5});
  for (int i = 0; i < a->vertices.Count(); ++i)
    EXPECT_DOUBLE_EQ(a->vertices[i]->z, pa[static_cast<size_t>(i)].z + 0.5);
  for (int i = 0; i < b->vertices.Count(); ++i) {
    const double dz = pb[static_cast<size_t>(i)].x == 1.0 ? 0.5 : 0.0;
    EXPECT_DOUBLE_EQ(b->vertices[i]->z, pb[static_cast<size_t>(i)].z + dz) << i;
  }
  // Both sectors recorded once, both recalculated and notified (the neighbour per portal).
  EXPECT_EQ(CurUndoRec->scgchanges.Count(), 2);
  EXPECT_EQ(Count("SC~ " + std::to_string(a->ID)), 2);
  EXPECT_EQ(Count("SC~ " + std::to_string(b->ID)), 2);
  // The neighbour's floor now rises towards the portal and was recalculated.
  EXPECT_GT(b->surfaces[0]->normal.x, 0.1);
}

TEST_F(TransformsTest, SharedCornersOfSelectedSurfacesMoveOnce) {
  TSFMultiSel sel;
  sel.AddSF(0, 0); // floor and the y = 0 wall share the edge y = 0, z = 0
  sel.AddSF(0, 2);
  const std::vector<TVector> pa = Positions(a);
  TranslateSurfaces(L(), sel, -1, 0, {0, 0, -1});
  EXPECT_DOUBLE_EQ(a->vertices[0]->z, pa[0].z - 1);
  EXPECT_DOUBLE_EQ(a->vertices[6]->z, pa[6].z); // a ceiling corner away from both
}

TEST_F(TransformsTest, EdgesAndVerticesLeaveTheNeighbourAlone) {
  const std::vector<TVector> pb = Positions(b);
  TJKSurface* portal = a->surfaces[5];
  TranslateEdges(L(), TEDMultiSel{}, 0, 5, 0, {0, 0, 0.25});
  TranslateVertices(L(), TVXMultiSel{}, 0, portal->GetVertex(2)->num, {0, 0, 0.25});
  for (int i = 0; i < b->vertices.Count(); ++i)
    EXPECT_DOUBLE_EQ(b->vertices[i]->z, pb[static_cast<size_t>(i)].z);
  EXPECT_TRUE(OnPortal(portal->GetVertex(0)));
}

TEST_F(TransformsTest, ReversedSurfacesKeepTheirTextureOnTheirCorners) {
  for (int n : {3, 4, 5}) {
    TJKSector s(nullptr);
    auto f = s.NewSurface();
    for (int i = 0; i < n; ++i) {
      TJKVertex* v = s.NewVertex();
      v->x = std::cos(i * 2.0 / n * 3.14159265358979);
      v->y = std::sin(i * 2.0 / n * 3.14159265358979);
      f->AddVertex(v);
      f->TXVertices->GetItem(i)->u = static_cast<float>(i);
    }
    f->ReCalc();
    ReverseSurface(f.get());
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(f->Vertices->GetItem(i), s.vertices[n - 1 - i]) << n;
      EXPECT_EQ(f->TXVertices->GetItem(i)->u, static_cast<float>(n - 1 - i));
    }
    EXPECT_DOUBLE_EQ(f->normal.z, -1.0);
  }
}

TEST_F(TransformsTest, RotationsTurnClockwiseSeenFromTheAxisAndAddUp) {
  // Room 1 about its centre (1.5, 0.5, 0.5).
  TJKLevel& l = L();
  TSCMultiSel none;
  const TVector c0 = b->vertices[1]->AsVector(); // (2, 0, 0)
  RotateSectors(l, none, 1, 2, 90);
  const TVector r = b->vertices[1]->AsVector();
  // (0.5, -0.5) from the centre turns to (-0.5, -0.5).
  EXPECT_NEAR(r.x, 1.0, 1e-9);
  EXPECT_NEAR(r.y, 0.0, 1e-9);
  RotateSectors(l, none, 1, 2, 90);
  const TVector twice = b->vertices[1]->AsVector();
  RotateSectors(l, none, 1, 2, -180);
  EXPECT_NEAR(b->vertices[1]->x, c0.x, 1e-9);
  EXPECT_NEAR(b->vertices[1]->y, c0.y, 1e-9);
  RotateSectors(l, none, 1, 2, 180);
  EXPECT_NEAR(b->vertices[1]->x, twice.x, 1e-9);
  EXPECT_NEAR(b->vertices[1]->y, twice.y, 1e-9);
}

TEST_F(TransformsTest, ScalingOneRoomDividesItsPortalPartnerToo) {
  ScaleSectors(L(), TSCMultiSel{}, 0, true, 2);
  for (const TJKSurface* f : a->surfaces)
    EXPECT_FLOAT_EQ(f->UScale, 1.0f);
  for (const TJKSurface* f : b->surfaces)
    EXPECT_FLOAT_EQ(f->UScale, f == b->surfaces[4] ? 1.0f : 2.0f);
}

} // namespace
} // namespace mox::test
