/*
 * Tests for building sectors: making a cube, linking and unlinking adjoins, matching surfaces
 * exactly, and copying a sector through new axes. Cubes are built either alone, in a TJKSector
 * with a null level, or inside a TJKLevel through test::AddCubeSector. The results are checked by
 * corner position, normal, flag and texture coordinate, and through the SectorQueries predicates.
 * The texture tests also use the moxtest helpers to map the corners and read back their
 * coordinates.
 */
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

#include "CubeSector.h"
#include "TextureCoordinates.h"

#include <gtest/gtest.h>

using namespace mox;

namespace {

// Gives corner i of a surface as a position, so the tests compare corners by their coordinates
// rather than by vertex pointers.
TVector At(const TJKSurface* s, int i) {
  return s->GetVertex(i)->AsVector();
}

// Allows 1e-9 on each axis, which passes only small rounding errors from the building arithmetic.
void ExpectAt(const TVector& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-9);
  EXPECT_NEAR(v.y, y, 1e-9);
  EXPECT_NEAR(v.z, z, 1e-9);
}

} // namespace

TEST(SectorBuildTest, UnitCubeHasTheDocumentedCornersAndInwardNormals) {
  TJKSector s(nullptr);
  // The expected corners show that edge (1, 0, 0) becomes a side of length 1 and that the origin
  // (0, 0, 0) becomes corner 0 of the floor.
  CreateCubeSector(&s, TVector{0, 0, 1}, TVector{1, 0, 0}, 0, 0, 0);
  ASSERT_EQ(s.vertices.Count(), 8);
  ASSERT_EQ(s.surfaces.Count(), 6);
  const TJKSurface* base = s.surfaces[0];
  ExpectAt(At(base, 0), 0, 0, 0);
  ExpectAt(At(base, 1), 1, 0, 0);
  ExpectAt(At(base, 2), 1, 1, 0);
  ExpectAt(At(base, 3), 0, 1, 0);
  const TJKSurface* top = s.surfaces[1];
  ExpectAt(At(top, 0), 0, 1, 1);
  ExpectAt(At(top, 1), 1, 1, 1);
  ExpectAt(At(top, 2), 1, 0, 1);
  ExpectAt(At(top, 3), 0, 0, 1);
  const TJKSurface* side = s.surfaces[2];
  ExpectAt(At(side, 0), 0, 0, 0);
  ExpectAt(At(side, 1), 0, 1, 0);
  ExpectAt(At(side, 2), 0, 1, 1);
  ExpectAt(At(side, 3), 0, 0, 1);
  // Each normal faces into the cube: the floor at z = 0 faces +z, the ceiling at z = 1 faces -z,
  // and the wall at x = 0 faces +x.
  ExpectAt(base->normal, 0, 0, 1);
  ExpectAt(top->normal, 0, 0, -1);
  ExpectAt(side->normal, 1, 0, 0);
  EXPECT_TRUE(IsSectorConvex(&s));
  EXPECT_TRUE(IsInSector(&s, 0.5, 0.5, 0.5));
  // (1.5, 0.5, 0.5) lies half a unit past the wall at x = 1, far beyond any tolerance.
  EXPECT_FALSE(IsInSector(&s, 1.5, 0.5, 0.5));
  // Floor flag from the recalculation, positions renumbered.
  EXPECT_EQ(base->SurfFlags & 1, 1);
  EXPECT_EQ(s.surfaces[5]->num, 5);
  EXPECT_EQ(s.vertices[7]->num, 7);
}

TEST(SectorBuildTest, EdgeLengthGivesTheSideAndOriginMovesTheCube) {
  TJKSector s(nullptr);
  // Edge (2, 0, 0) gives sides of 2, and origin (1, 2, 3) moves the box to span 1..3 on x, 2..4 on
  // y and 3..5 on z.
  CreateCubeSector(&s, TVector{0, 0, 1}, TVector{2, 0, 0}, 1, 2, 3);
  const TSectorBox box = CalcSectorBox(&s);
  EXPECT_DOUBLE_EQ(box.x1, 1);
  EXPECT_DOUBLE_EQ(box.x2, 3);
  EXPECT_DOUBLE_EQ(box.y1, 2);
  EXPECT_DOUBLE_EQ(box.y2, 4);
  EXPECT_DOUBLE_EQ(box.z1, 3);
  EXPECT_DOUBLE_EQ(box.z2, 5);
  EXPECT_TRUE(IsSectorConvex(&s));
}

TEST(SectorBuildTest, AdjoinDefaultsAndLinking) {
  TJKLevel lev;
  TJKSector* a = test::AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = test::AddCubeSector(lev, 1, 0, 0);
  TJKSurface* wa = a->surfaces[5]; // x = 1 wall of a
  TJKSurface* wb = b->surfaces[4]; // x = 1 wall of b
  // Clearing wa's material first shows that LinkAdjoin leaves an empty material empty.
  wa->Material = "";
  LinkAdjoin(wa, wb);
  EXPECT_EQ(wa->Adjoin, wb);
  EXPECT_EQ(wb->Adjoin, wa);
  for (const TJKSurface* s : {wa, wb}) {
    EXPECT_EQ(s->SurfFlags, 0);
    EXPECT_EQ(s->FaceFlags, 0);
    EXPECT_EQ(s->Geo, 0);
    EXPECT_EQ(s->AdjoinFlags, 7);
  }
  EXPECT_EQ(wa->Material, "");

  // AdjoinFlags is set to 3 before unlinking, which shows that SetUnadjoinedDefaults keeps it
  // while it sets the other three fields to 4.
  wa->AdjoinFlags = 3;
  SetUnadjoinedDefaults(wa);
  SetUnadjoinedDefaults(wb);
  EXPECT_EQ(wa->SurfFlags, 4);
  EXPECT_EQ(wa->FaceFlags, 4);
  EXPECT_EQ(wa->Geo, 4);
  EXPECT_EQ(wa->AdjoinFlags, 3);
  EXPECT_EQ(wa->Material, "dflt.mat"); // only an empty material is replaced
  wb->Material = "rock.mat";
  SetUnadjoinedDefaults(wb);
  EXPECT_EQ(wb->Material, "rock.mat");
}

TEST(SectorBuildTest, ExactMatchNeedsTheMirrorOverEveryCorner) {
  TJKLevel lev;
  TJKSector* a = test::AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = test::AddCubeSector(lev, 1, 0, 0);
  TJKSurface* wa = a->surfaces[5];
  TJKSurface* wb = b->surfaces[4];
  // Both walls lie in the plane x = 1 but list their corners in opposite orders, as the two
  // sectors see the wall from opposite sides; the check holds whichever surface is given first.
  EXPECT_TRUE(SurfacesMatchExact(wa, wb));
  EXPECT_TRUE(SurfacesMatchExact(wb, wa));
  EXPECT_FALSE(SurfacesMatchExact(wa, wa)); // same order, not mirrored
  // b->surfaces[5] is b's far wall at x = 2.
  EXPECT_FALSE(SurfacesMatchExact(wa, b->surfaces[5]));
  EXPECT_FALSE(SurfacesMatchExact(wa, nullptr));

  // Within 1e-4 still matches; 2e-4 off does not.
  TJKVertex* v = wb->GetVertex(0);
  const double y = v->y;
  // 0.00005 is within the 1e-4 tolerance and 0.0002 is beyond it.
  v->y = y + 0.00005;
  EXPECT_TRUE(SurfacesMatchExact(wa, wb));
  v->y = y + 0.0002;
  EXPECT_FALSE(SurfacesMatchExact(wa, wb));
  // Putting y back leaves the inserted mid-edge corner below as the only difference.
  v->y = y;

  // An extra corner in the middle of an edge breaks the exact match.
  TJKVertex* mid = b->NewVertex();
  mid->x = 1;
  mid->y = 0.5;
  mid->z = 0;
  // Finds the first edge of wb that runs along z = 0 and inserts mid at (1, 0.5, 0) after that
  // edge's first corner, which gives five corners.
  const int i = wb->VertexCount();
  for (int k = 0; k < i; ++k) {
    const TJKVertex* p = wb->GetVertex(k);
    const TJKVertex* q = wb->GetVertex(wb->NextVx(k));
    if (p->z == 0 && q->z == 0) {
      wb->InsertVertex(k + 1, mid);
      break;
    }
  }
  EXPECT_EQ(wb->VertexCount(), 5);
  EXPECT_FALSE(SurfacesMatchExact(wa, wb));
}

TEST(SectorBuildTest, CopyThroughTheAxesImagesMapsEveryCornerAndKeepsTheSurfaces) {
  TJKLevel lev;
  TJKSector* src = test::AddCubeSector(lev, 0, 0, 0);
  TJKSector* other = test::AddCubeSector(lev, 1, 0, 0);
  // Only this link is made, so in the copy surface 5 keeps nadj 1 but loses its Adjoin pointer.
  LinkAdjoin(src->surfaces[5], other->surfaces[4]);
  src->Ambient = 2.5;
  src->surfaces[1]->Material = "sky.mat";
  src->surfaces[1]->TXVertices->GetItem(2)->Intensity = 0.75f;
  // X, Y and Z are the images of the unit axes, C is the point they turn about, and offset is a
  // shift applied afterwards. For the second case, (1, 1, 1) - C = (0.5, 0.5, 1) maps to 0.5·X +
  // 0.5·Y + Z = (-0.5, 0.5, 1), and adding C gives (0, 1, 1).
  struct Case {
    TVector X, Y, Z, C, offset;
    TVector corner6; // the image of (1, 1, 1)
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9}, {1, 0, 0}, {2, 1, 1}},
      // A quarter turn about z through (0.5, 0.5, 0): x goes to y, y to −x.
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0.5, 0.5, 0}, {0, 0, 0}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    TJKSector copy(&lev);
    CopySectorTransformed(src, &copy, c.C, c.X, c.Y, c.Z, c.offset);
    ASSERT_EQ(copy.vertices.Count(), 8);
    ASSERT_EQ(copy.surfaces.Count(), 6);
    ExpectAt(copy.vertices[6]->AsVector(), c.corner6.x, c.corner6.y, c.corner6.z);
    EXPECT_EQ(copy.Ambient, 2.5);
    for (int i = 0; i < 6; ++i) {
      const TJKSurface* s = copy.surfaces[i];
      EXPECT_EQ(s->nadj, i == 5 ? 1 : 0);
      EXPECT_EQ(s->Adjoin, nullptr);
      // The copy's corners keep the source's vertex indices, so each face lists the same indices
      // in the same order.
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(s->GetVertex(k), copy.vertices[src->surfaces[i]->GetVertex(k)->num]);
    }
    EXPECT_EQ(copy.surfaces[1]->Material, "sky.mat");
    EXPECT_EQ(copy.surfaces[1]->TXVertices->GetItem(2)->Intensity, 0.75f);
    EXPECT_TRUE(IsSectorConvex(&copy));
    EXPECT_EQ(copy.surfaces[5]->num, 5);
  }
}

// A copy carries every corner's coordinates along, of the game's mappings too; a copy scaled by
// the axes' length keeps the textures' density, corner 0 keeping its coordinates.
TEST(SectorBuildTest, CopiesKeepTheTextureCoordinates) {
  TJKLevel lev;
  lev.PPU = 320;
  TJKSector* src = test::AddCubeSector(lev, 0, 0, 0);
  moxtest::MapLikeTheGame(src);
  struct Case {
    const char* name;
    TVector X, Y, Z;
    double scale;
  } cases[] = {
      {"moved", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
      {"turned", {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}, 1},
      {"turned and doubled", {0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJKSector copy(&lev);
    // Every case turns about (0.5, 0.5, 0.5) and shifts by (3, -2, 1). The axes (0.6, 0.8) and
    // (-0.8, 0.6) have length 1, so only the doubled case changes lengths.
    CopySectorTransformed(src, &copy, {0.5, 0.5, 0.5}, c.X, c.Y, c.Z, {3, -2, 1});
    for (int i = 0; i < 6; ++i) {
      const std::vector<moxtest::UV> was = moxtest::UVs(src->surfaces[i]);
      const std::vector<moxtest::UV> got = moxtest::UVs(copy.surfaces[i]);
      if (c.scale == 1) {
        EXPECT_EQ(got, was) << i;
        continue;
      }
      for (size_t k = 0; k < was.size(); ++k) {
        // Each coordinate's difference from corner 0's is multiplied by the scale, so a difference
        // of 0.5 at scale 2 becomes 1. The 2e-3 margin allows for rounding of the stored
        // coordinates.
        EXPECT_NEAR(got[k].first, was[0].first + c.scale * (was[k].first - was[0].first), 2e-3);
        EXPECT_NEAR(got[k].second, was[0].second + c.scale * (was[k].second - was[0].second), 2e-3);
      }
    }
  }
}
