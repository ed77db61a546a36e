// The pooling search over its chunked sequence gives exactly what the same binary search gives
// over a plain array, including where the tolerant comparison is not a strict order.

#include "level/formats/JklPooling.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace mox {
namespace {

// The pooling done over a plain array: the reference the chunked sequence must reproduce.
std::vector<int> ReferencePool(const std::vector<std::unique_ptr<TVertex>>& vs) {
  std::vector<TVertex*> sorted;
  std::vector<int> nums;
  int pooled = 0;
  for (const auto& v : vs) {
    int low = 0, high = static_cast<int>(sorted.size()) - 1, found = -1;
    while (low <= high) {
      const int mid = (low + high) / 2;
      const int c = ComparePoolVertex(*sorted[static_cast<size_t>(mid)], *v);
      if (c < 0) {
        low = mid + 1;
      } else {
        if (c == 0) {
          found = mid;
          break;
        }
        high = mid - 1;
      }
    }
    if (found >= 0) {
      nums.push_back(sorted[static_cast<size_t>(found)]->num);
      continue;
    }
    v->num = pooled++;
    nums.push_back(v->num);
    sorted.insert(sorted.begin() + low, v.get());
  }
  return nums;
}

TEST(JklPoolingTest, ChunkedSearchMatchesThePlainArraySearch) {
  std::mt19937 rng(7);
  // Coordinates on a coarse grid with jitter around the tolerance, so that many vertices are
  // equal, nearly equal or chained within 1e-4 of each other.
  std::uniform_int_distribution<int> grid(0, 40);
  std::uniform_int_distribution<int> jitter(-3, 3);
  std::vector<std::unique_ptr<TVertex>> a, b;
  for (int i = 0; i < 6000; ++i) {
    auto v = std::make_unique<TVertex>();
    v->x = grid(rng) + jitter(rng) * 4e-5;
    v->y = grid(rng) * 0.5 + jitter(rng) * 4e-5;
    v->z = grid(rng) % 3 + jitter(rng) * 4e-5;
    b.push_back(std::make_unique<TVertex>(*v));
    a.push_back(std::move(v));
  }
  const std::vector<int> expected = ReferencePool(b);

  std::vector<TVertex*> pool;
  TPoolOrder<TVertex> order;
  std::vector<int> got;
  for (const auto& v : a) {
    PoolItem(v.get(), pool, order);
    got.push_back(v->num);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(order.Count(), static_cast<int>(pool.size()));
  EXPECT_GT(pool.size(), 1000u); // enough to split the chunks many times
}

TEST(JklPoolingTest, ToleranceIsInclusiveAndPerAxis) {
  struct Case {
    double a, b, tol;
    int expected;
  };
  for (const Case& c :
       {Case{1.0, 1.00005, 1e-4, 0}, Case{1.0, 1.00011, 1e-4, -1}, Case{1.00011, 1.0, 1e-4, 1},
        Case{0.0, 0.0100, 0.01, 0}, Case{0.0, 0.0101, 0.01, -1}})
    EXPECT_EQ(ComparePoolAxis(c.a, c.b, c.tol), c.expected) << c.a << " " << c.b;
  TTXVertex t1, t2;
  t2.u = 0.005f;
  t2.v = 5.0f;
  EXPECT_LT(ComparePoolTXVertex(t1, t2), 0); // u equal within 0.01, v decides
  t2.v = 0.009f;
  EXPECT_EQ(ComparePoolTXVertex(t1, t2), 0);
}

} // namespace
} // namespace mox
