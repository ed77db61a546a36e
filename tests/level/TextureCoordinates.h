#pragma once
// Test support: a surface's texture coordinates, read and compared corner by corner.

#include "level/model/Sector.h"
#include "level/model/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace moxtest {

// Gives every corner the coordinates u0 + gu · P, v0 + gv · P of its position P, rounded to 2
// decimals as the game's level files write them.
inline void MapCorners(mox::TJKSurface* s, const mox::TVector& gu, double u0,
                       const mox::TVector& gv, double v0) {
  const auto two = [](double x) { return static_cast<float>(std::round(x * 100) / 100); };
  for (int i = 0; i < s->VertexCount(); ++i) {
    const mox::TVector p = s->Vertices->GetItem(i)->AsVector();
    s->TXVertices->GetItem(i)->u = two(u0 + gu.x * p.x + gu.y * p.y + gu.z * p.z);
    s->TXVertices->GetItem(i)->v = two(v0 + gv.x * p.x + gv.y * p.y + gv.z * p.z);
  }
}

// The mappings of the game's levels, none of the editor's own default (PPU x UScale, square):
// skewed with a density other than PPU, scaled apart along u and v, mirrored, and one coordinate
// on every corner (portals, skies, single-colour walls).
struct TGameMapping {
  const char* name;
  mox::TVector gu;
  double u0;
  mox::TVector gv;
  double v0;
};
inline const std::vector<TGameMapping>& GameMappings() {
  static const std::vector<TGameMapping> mappings = {
      {"skewed", {251.3, 47.9, 88.1}, 13.37, {-31.7, 402.6, -77.2}, -5.5},
      {"scaled apart", {640, 0, 0}, 0.25, {0, 0, 160}, 64},
      {"mirrored", {0, -320, 0}, 7, {0, 0, -320}, 3.5},
      {"one coordinate", {0, 0, 0}, 111.34, {0, 0, 0}, 65.0},
      {"along one axis", {0, 0, 0}, 12.5, {93.7, 93.7, 320}, -1.25},
  };
  return mappings;
}

// Maps every surface of the sector by the game's mappings in turn.
inline void MapLikeTheGame(mox::TJKSector* s) {
  const std::vector<TGameMapping>& m = GameMappings();
  for (int k = 0; k < s->surfaces.Count(); ++k) {
    const TGameMapping& g = m[static_cast<size_t>(k) % m.size()];
    MapCorners(s->surfaces.GetItem(k), g.gu, g.u0, g.gv, g.v0);
  }
}

using UV = std::pair<float, float>;

// The (u, v) of every corner, in order.
inline std::vector<UV> UVs(const mox::TJKSurface* s) {
  std::vector<UV> r;
  for (int i = 0; i < s->VertexCount(); ++i)
    r.emplace_back(s->TXVertices->GetItem(i)->u, s->TXVertices->GetItem(i)->v);
  return r;
}

// The largest u of the corners less the smallest: the width of the surface in texture pixels
// along its u axis.
inline float USpan(const mox::TJKSurface* s) {
  float least = s->TXVertices->GetItem(0)->u, most = least;
  for (int i = 1; i < s->VertexCount(); ++i) {
    least = std::min(least, s->TXVertices->GetItem(i)->u);
    most = std::max(most, s->TXVertices->GetItem(i)->u);
  }
  return most - least;
}

// Coordinates are singles rounded to 3 decimals, which lands within a float step of the decimal.
inline void ExpectUVs(const std::vector<UV>& got, const std::vector<UV>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-5) << "corner " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-5) << "corner " << i;
  }
}
inline void ExpectUVs(const mox::TJKSurface* s, const std::vector<UV>& want) {
  ExpectUVs(UVs(s), want);
}

} // namespace moxtest
