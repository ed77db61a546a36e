#include "level/geometry/RayPick.h"

#include <gtest/gtest.h>

#include <vector>

namespace mox {
namespace {

double Hit(const TVector& o, const TVector& d, const std::vector<TVector>& corners) {
  return RayPolygonHit(o, d, corners.data(), static_cast<int>(corners.size()));
}

TEST(RayPick, MeetsPolygonsThatFaceTheRayAlongTheirFan) {
  // A square at y = 4 whose corners run counter-clockwise seen from the origin (right-handed).
  const std::vector<TVector> square = {{-1, 4, -1}, {1, 4, -1}, {1, 4, 1}, {-1, 4, 1}};
  const TVector o{0, 0, 0};
  EXPECT_DOUBLE_EQ(Hit(o, {0, 1, 0}, square), 4.0);
  EXPECT_DOUBLE_EQ(Hit(o, {0, 2, 0}, square), 2.0);
  // Along the fan's diagonal, on an edge and at a corner.
  EXPECT_DOUBLE_EQ(Hit(o, {0.25, 1, 0.25}, square), 4.0);
  EXPECT_DOUBLE_EQ(Hit(o, {0.25, 1, -0.25}, square), 4.0);
  EXPECT_DOUBLE_EQ(Hit(o, {0.25, 1, 0.1}, square), 4.0);
  EXPECT_DOUBLE_EQ(Hit(o, {-0.25, 1, -0.25}, square), 4.0);
  // Beside it, away from it, and seen from behind.
  EXPECT_EQ(Hit(o, {0.3, 1, 0}, square), -1.0);
  EXPECT_EQ(Hit(o, {0, -1, 0}, square), -1.0);
  EXPECT_EQ(Hit({0, 8, 0}, {0, -1, 0}, square), -1.0);
  const std::vector<TVector> reversed(square.rbegin(), square.rend());
  EXPECT_EQ(Hit(o, {0, 1, 0}, reversed), -1.0);
  EXPECT_DOUBLE_EQ(Hit({0, 8, 0}, {0, -1, 0}, reversed), 4.0);
  // Seen edge-on, or with fewer than three corners: never.
  EXPECT_EQ(Hit({-5, 4, 0}, {1, 0, 0}, square), -1.0);
  EXPECT_EQ(Hit(o, {0, 1, 0}, {square[0], square[1]}), -1.0);
  // A ray starting on the polygon meets it at 0.
  EXPECT_DOUBLE_EQ(Hit({0, 4, 0}, {0, 1, 0}, square), 0.0);
}

} // namespace
} // namespace mox
