// The shape of a cleaved cube, the textures of split surfaces, and a cleaved and extruded level
// written as JKL and read back.

#include "editor/ops/Cleave.h"

#include "../../level/FileFixtures.h"
#include "../../level/TextureCoordinates.h"
#include "LevelCommandTable.h"
#include "editor/ops/BuildExtrude.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Templates.h"

#include <algorithm>
#include <functional>

namespace mox::test {
namespace {

class CleaveTest : public TLevelCommandTest {};

TEST_F(CleaveTest, CubeCutThroughItsMiddleGivesTwoBoxesWithFacingCaps) {
  BuildCube(L()); // 2 × 2 × 2
  TJKSector* s = L().sectors[0];
  CleaveSector(s, {0, 0, 1}, {0, 0, 1});
  ASSERT_EQ(L().sectors.Count(), 2);
  TJKSector* x = L().sectors[1];
  EXPECT_EQ(x->num, 1);
  for (TJKSector* part : {s, x}) {
    EXPECT_EQ(part->surfaces.Count(), 6);
    EXPECT_EQ(part->vertices.Count(), 8);
    for (const TJKSurface* f : part->surfaces)
      EXPECT_EQ(f->VertexCount(), 4);
    EXPECT_TRUE(IsSectorConvex(part));
  }
  const TSectorBox upper = CalcSectorBox(s), lower = CalcSectorBox(x);
  EXPECT_EQ(upper.z1, 1.0);
  EXPECT_EQ(upper.z2, 2.0);
  EXPECT_EQ(lower.z1, 0.0);
  EXPECT_EQ(lower.z2, 1.0);
  // The caps are the last surfaces, each other's adjoin, facing into their own parts.
  TJKSurface* capS = s->surfaces.Last();
  TJKSurface* capX = x->surfaces.Last();
  EXPECT_EQ(capS->Adjoin, capX);
  EXPECT_EQ(capX->Adjoin, capS);
  EXPECT_NEAR(capS->normal.z, 1, 1e-12);
  EXPECT_NEAR(capX->normal.z, -1, 1e-12);
  EXPECT_EQ(capS->Material, s->surfaces.First()->Material);
  EXPECT_EQ(notify.log.back(), "SC+ " + std::to_string(x->ID));
}

TEST_F(CleaveTest, SplitSurfacesKeepTheirTexture) {
  BuildCube(L());
  TJKSector* s = L().sectors[0];
  for (TJKSurface* f : s->surfaces)
    f->RecalcAll();
  const TJKSurface* wall = s->surfaces[2]; // y = 0
  std::vector<std::pair<const TJKVertex*, TTXVertex>> before;
  for (int i = 0; i < wall->VertexCount(); ++i)
    before.push_back({wall->GetVertex(i), *wall->TXVertices->GetItem(i)});
  CleaveSector(s, {1, 0, 0}, {0.5, 0, 0});
  // Every corner the wall had keeps its texture coordinates in whichever half holds it, and the
  // halves' mappings are their own (a recalculation changes nothing).
  int found = 0;
  for (TJKSector* part : L().sectors)
    for (TJKSurface* f : part->surfaces) {
      if (std::abs(f->normal.y - 1) > 1e-9) continue;
      for (int i = 0; i < f->VertexCount(); ++i)
        for (const auto& [v, tx] : before)
          if (IsCloseVector(v->AsVector(), f->GetVertex(i)->AsVector())) {
            EXPECT_NEAR(f->TXVertices->GetItem(i)->u, tx.u, 1e-3);
            EXPECT_NEAR(f->TXVertices->GetItem(i)->v, tx.v, 1e-3);
            ++found;
          }
      std::vector<float> us;
      for (int i = 0; i < f->VertexCount(); ++i)
        us.push_back(f->TXVertices->GetItem(i)->u);
      f->RecalcAll();
      for (int i = 0; i < f->VertexCount(); ++i)
        EXPECT_NEAR(f->TXVertices->GetItem(i)->u, us[static_cast<size_t>(i)], 1e-3);
    }
  EXPECT_EQ(found, 4);
}

// The cube's faces carry the game's mappings; whichever part of a cut face holds a corner, a
// corner the face had keeps its coordinates and a new one has the face's mapping at its place.
// The caps are new surfaces, squared to their edges.
TEST_F(CleaveTest, CutsKeepTheGamesTexturesInPlace) {
  struct Case {
    const char* name;
    std::function<void(TJKLevel&)> cut;
  } cases[] = {
      {"sector",
       [](TJKLevel& l) {
         CleaveSector(l.sectors[0], {1, 0.25, 0}, {0.7, 0, 0});
       }},
      {"surface",
       [](TJKLevel& l) {
         EXPECT_TRUE(CleaveSurface(l.sectors[0]->surfaces[2], {1, 0, 0.5}, {1.3, 0, 0}));
       }},
      {"edge",
       [](TJKLevel& l) {
         CleaveEdge(l.sectors[0]->surfaces[2], 0, {0, 0, 1}, {0, 0, 0.6});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLevel();
    L().PPU = 320;
    BuildCube(L());
    moxtest::MapLikeTheGame(L().sectors[0]);
    struct TFace {
      TVector n;
      double d;
      moxtest::TGameMapping m;
      std::vector<std::pair<TVector, moxtest::UV>> corners;
    };
    std::vector<TFace> faces;
    for (int i = 0; i < 6; ++i) {
      const TJKSurface* f = L().sectors[0]->surfaces[i];
      TFace face{f->normal, f->CalcD(), moxtest::GameMappings()[static_cast<size_t>(i) % 5], {}};
      for (int k = 0; k < f->VertexCount(); ++k)
        face.corners.push_back(
            {f->GetVertex(k)->AsVector(), moxtest::UVs(f)[static_cast<size_t>(k)]});
      faces.push_back(face);
    }
    c.cut(L());
    int kept = 0, made = 0;
    for (const TJKSector* part : L().sectors)
      for (const TJKSurface* f : part->surfaces) {
        const auto face = std::find_if(faces.begin(), faces.end(), [&](const TFace& g) {
          return VectorLength(VectorSub(g.n, f->normal)) < 1e-9 &&
                 std::fabs(g.d - f->CalcD()) < 1e-9;
        });
        if (face == faces.end()) continue; // a cap
        for (int k = 0; k < f->VertexCount(); ++k) {
          const TVector p = f->GetVertex(k)->AsVector();
          const moxtest::UV got = moxtest::UVs(f)[static_cast<size_t>(k)];
          const auto was = std::find_if(face->corners.begin(), face->corners.end(),
                                        [&](const auto& q) { return IsCloseVector(q.first, p); });
          if (was != face->corners.end()) {
            EXPECT_EQ(got, was->second);
            ++kept;
          } else {
            EXPECT_NEAR(got.first, face->m.u0 + DotProduct(face->m.gu, p), 0.02);
            EXPECT_NEAR(got.second, face->m.v0 + DotProduct(face->m.gv, p), 0.02);
            ++made;
          }
        }
      }
    EXPECT_GE(kept, 4);
    EXPECT_GE(made, 1);
  }
}

TEST_F(CleaveTest, CleavedAndExtrudedCubeSurvivesAJklRoundTrip) {
  InitTemplateLib();
  L().SetDefaultHeader();
  BuildCube(L());
  CleaveSector(L().sectors[0], {0, 0, 1}, {0, 0, 1});
  TJKSector* lower = L().sectors[1];
  ExtrudeSurface(lower->surfaces[0], 1); // a side wall of the lower half
  ASSERT_EQ(L().sectors.Count(), 3);
  ASSERT_EQ(LevelProblems(L()), std::vector<std::string>{});
  moxtest::TempDir dir;
  const std::string path = dir / "cleaved.jkl";
  L().SaveToJKL(path);
  ResetLevel();
  Level->LoadFromJKL(path);
  ResetTemplateLib();
  ASSERT_EQ(Level->sectors.Count(), 3);
  int portals = 0;
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* f : s->surfaces)
      if (f->Adjoin) {
        ++portals;
        EXPECT_EQ(f->Adjoin->Adjoin, f);
      }
  EXPECT_EQ(portals, 4);
  EXPECT_EQ(LevelProblems(*Level), std::vector<std::string>{});
}

} // namespace
} // namespace mox::test
