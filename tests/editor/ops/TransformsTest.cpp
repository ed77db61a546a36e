// The rules of the transforms that the command table does not show: move-once, which neighbour
// vertices follow, what is recorded and notified, the corner order of a reversed surface, and
// the rotation's direction.

#include "editor/ops/Transforms.h"

#include "../../level/GameShapedLevel.h"
#include "../../level/TextureCoordinates.h"
#include "LevelCommandTable.h"
#include "editor/undo/Undo.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

// The game-shaped level with the game's texture mappings on its surfaces, and what each corner
// had before a transform, to tell what the transform must leave.
class TransformTexturesTest : public TLevelCommandTest {
protected:
  void SetUp() override {
    TLevelCommandTest::SetUp();
    BuildGameShaped(L());
    for (TJKSector* s : L().sectors)
      moxtest::MapLikeTheGame(s);
    before.clear();
    for (const TJKSector* s : L().sectors)
      for (int k = 0; k < s->surfaces.Count(); ++k) {
        const TJKSurface* f = s->surfaces[k];
        TBefore b{f, f->normal, moxtest::GameMappings()[static_cast<size_t>(k) % 5], {}, {}};
        for (int i = 0; i < f->VertexCount(); ++i) {
          b.positions.push_back(f->GetVertex(i)->AsVector());
          b.uvs.emplace_back(f->TXVertices->GetItem(i)->u, f->TXVertices->GetItem(i)->v);
        }
        before.push_back(b);
      }
  }
  struct TBefore {
    const TJKSurface* f;
    TVector normal;
    moxtest::TGameMapping mapping;
    std::vector<TVector> positions;
    std::vector<std::pair<float, float>> uvs;
  };
  // A surface whose corners all moved carries its coordinates along (each difference from
  // corner 0's multiplied by `density`); one of which only some moved keeps its texture in place:
  // its corners that stayed keep their coordinates, and a moved corner has the mapping's
  // coordinates at its place (seen in the surface's plane as it was).
  void ExpectTexturesKept(bool someWhole, double density = 1.0) {
    int whole = 0, partial = 0;
    for (const TBefore& b : before) {
      const TJKSurface* f = b.f;
      std::vector<bool> moved;
      for (int i = 0; i < f->VertexCount(); ++i) {
        const TVector p = f->GetVertex(i)->AsVector(), q = b.positions[static_cast<size_t>(i)];
        moved.push_back(p.x != q.x || p.y != q.y || p.z != q.z);
      }
      const bool all = std::count(moved.begin(), moved.end(), true) == f->VertexCount();
      const bool some = std::count(moved.begin(), moved.end(), true) > 0;
      whole += all;
      partial += some && !all;
      for (int i = 0; i < f->VertexCount(); ++i) {
        SCOPED_TRACE("sector " + std::to_string(f->sector->num) + " surface " +
                     std::to_string(f->num) + " corner " + std::to_string(i));
        const float u = f->TXVertices->GetItem(i)->u, v = f->TXVertices->GetItem(i)->v;
        const auto& was = b.uvs[static_cast<size_t>(i)];
        if (all) {
          // Within the 3-decimal rounding, and a single's step at large coordinates.
          const double wu = b.uvs[0].first + density * (was.first - b.uvs[0].first);
          const double wv = b.uvs[0].second + density * (was.second - b.uvs[0].second);
          EXPECT_NEAR(u, wu, 2e-3 + 2e-7 * std::fabs(wu));
          EXPECT_NEAR(v, wv, 2e-3 + 2e-7 * std::fabs(wv));
          if (density == 1.0) {
            EXPECT_EQ(std::make_pair(u, v), was);
          }
        } else if (!moved[static_cast<size_t>(i)]) {
          EXPECT_EQ(std::make_pair(u, v), was);
        } else {
          TVector p = f->GetVertex(i)->AsVector();
          const double off = DotProduct(VectorSub(p, b.positions[0]), b.normal);
          p = VectorSub(p, VectorScale(b.normal, off));
          EXPECT_NEAR(u, b.mapping.u0 + DotProduct(b.mapping.gu, p), 0.05);
          EXPECT_NEAR(v, b.mapping.v0 + DotProduct(b.mapping.gv, p), 0.05);
        }
      }
    }
    EXPECT_EQ(whole > 0, someWhole);
    EXPECT_GT(partial, 0);
  }
  std::vector<TBefore> before;
};

TEST_F(TransformTexturesTest, MovedSurfacesCarryTheirTextureAndTheOthersKeepItInPlace) {
  using mox::testing::kHallPortalRoom1;
  struct Case {
    const char* name;
    bool someWhole; // whether some surface moves whole
    std::function<void(TJKLevel&)> run;
  } cases[] = {
      // The hall and the side room beside it, selected together: the walls between them move
      // with both, and keep their coordinates however the two steps follow each other.
      {"two adjoined sectors", true,
       [](TJKLevel& l) {
         TSCMultiSel sel;
         sel.AddSC(1);
         sel.AddSC(0);
         TranslateSectors(l, sel, -1, {0.75, -0.5, 0});
       }},
      {"a side room turned", true, [](TJKLevel& l) { RotateSectors(l, TSCMultiSel{}, 1, 2, 30); }},
      {"the hall's floor and a portal", true,
       [](TJKLevel& l) {
         TSFMultiSel sel;
         sel.AddSF(0, kHallPortalRoom1);
         TranslateSurfaces(l, sel, 0, 0, {0.5, 0.25, 0});
       }},
      {"an edge", false,
       [](TJKLevel& l) {
         TranslateEdges(l, TEDMultiSel{}, 2, 0, 1, {0.4, -0.3, 0});
       }},
      {"two vertices", false,
       [](TJKLevel& l) {
         TVXMultiSel sel;
         sel.AddVX(3, 6);
         TranslateVertices(l, sel, 3, 2, {0.3, 0.2, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartUndo(c.name);
    c.run(L());
    ExpectTexturesKept(c.someWhole);
  }
}

TEST_F(TransformTexturesTest, ScalingKeepsTheTextureDensityUnlessItScalesTheTextures) {
  for (bool scaleTextures : {false, true}) {
    SCOPED_TRACE(scaleTextures);
    TearDown();
    SetUp();
    ASSERT_TRUE(ScaleSectors(L(), TSCMultiSel{}, 1, scaleTextures, 1.5));
    ExpectTexturesKept(true, scaleTextures ? 1.0 : 1.5);
  }
}

} // namespace
} // namespace mox::test
