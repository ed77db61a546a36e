#include "editor/ops/AdjoinMerge.h"

#include "../../level/CubeSector.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

TEST(AdjoinMergeTest, SurfacesMatchLeavesOutStraightEdgeVertices) {
  TJKLevel lev;
  TJKSector* a = test::AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = test::AddCubeSector(lev, 1, 0, 0);
  TJKSurface* wa = a->surfaces[5];
  TJKSurface* wb = b->surfaces[4];
  EXPECT_TRUE(SurfacesMatch(wa, wb));
  EXPECT_TRUE(SurfacesMatch(wb, wa));
  EXPECT_FALSE(SurfacesMatch(wa, wa)); // same order, not mirrored
  EXPECT_FALSE(SurfacesMatch(wa, b->surfaces[5]));
  EXPECT_FALSE(SurfacesMatch(wa, nullptr));

  // Within 1e-4 still matches; 2e-4 off does not.
  TJKVertex* v = wb->GetVertex(0);
  const double y = v->y;
  v->y = y + 0.00005;
  EXPECT_TRUE(SurfacesMatch(wa, wb));
  v->y = y + 0.0002;
  EXPECT_FALSE(SurfacesMatch(wa, wb));
  v->y = y;

  // An extra vertex in the middle of an edge, or one doubled on its predecessor, is left out.
  TJKVertex* mid = b->NewVertex();
  const TJKVertex* p = wb->GetVertex(0);
  const TJKVertex* q = wb->GetVertex(1);
  mid->x = (p->x + q->x) / 2;
  mid->y = (p->y + q->y) / 2;
  mid->z = (p->z + q->z) / 2;
  wb->InsertVertex(1, mid);
  EXPECT_TRUE(SurfacesMatch(wa, wb));
  EXPECT_TRUE(SurfacesMatch(wb, wa));
  wa->InsertVertex(1, wa->GetVertex(0));
  EXPECT_TRUE(SurfacesMatch(wb, wa));
}

} // namespace
} // namespace mox
