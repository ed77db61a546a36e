#pragma once
// Test support: a surface's texture coordinates, read and compared corner by corner.

#include "level/model/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace moxtest {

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
