// The pooling search over its chunked sequence gives exactly what the same binary search gives
// over a plain array, including where the tolerant comparison is not a strict order.

#include "level/formats/level/JklPooling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

namespace mox {
namespace {

// The pooling done over a plain array: the reference the chunked sequence and the quick road
// must reproduce.
template <class T> std::vector<int> ReferencePool(const std::vector<std::unique_ptr<T>>& vs) {
  std::vector<T*> sorted;
  std::vector<int> nums;
  int pooled = 0;
  for (const auto& v : vs) {
    int low = 0, high = static_cast<int>(sorted.size()) - 1, found = -1;
    while (low <= high) {
      const int mid = (low + high) / 2;
      const int c = ComparePoolKeys(PoolKey(*sorted[static_cast<size_t>(mid)]), PoolKey(*v));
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

// Copies of the items, so that the reference and the pooling under test each set nums of their
// own.
template <class T>
std::vector<std::unique_ptr<T>> Copies(const std::vector<std::unique_ptr<T>>& vs) {
  std::vector<std::unique_ptr<T>> out;
  for (const auto& v : vs)
    out.push_back(std::make_unique<T>(*v));
  return out;
}

// The numbers PoolAllItems gives, with the pool's items in the order of their numbers.
template <class T> std::vector<int> PoolAll(const std::vector<std::unique_ptr<T>>& vs) {
  std::vector<T*> items, pool;
  for (const auto& v : vs)
    items.push_back(v.get());
  PoolAllItems(items, pool);
  std::vector<int> nums;
  for (const T* v : items)
    nums.push_back(v->num);
  for (size_t i = 0; i < pool.size(); ++i)
    EXPECT_EQ(pool[i]->num, static_cast<int>(i));
  return nums;
}

// Whether the quick road takes the items.
template <class T> bool QuickRoadTakes(const std::vector<std::unique_ptr<T>>& vs) {
  using Key = typename TPoolOrder<T>::Key;
  std::vector<std::array<double, std::tuple_size_v<decltype(PoolAxes(Key{}))>>> keys;
  for (const auto& v : vs)
    keys.push_back(PoolAxes(PoolKey(*v)));
  std::vector<uint32_t> group;
  return PoolGroups(keys, PoolTolerance(Key{}), group);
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
  EXPECT_FALSE(QuickRoadTakes(b)); // chains of near values: the search decides
  EXPECT_EQ(PoolAll(Copies(b)), expected);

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

// Vertices on a coarse grid, each within a small spread of its grid point; `spread` at most a
// fraction of the tolerance keeps every near group narrower than it.
std::vector<std::unique_ptr<TVertex>> GridVertices(double spread, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> grid(-20, 20);
  std::uniform_real_distribution<double> jitter(-spread, spread);
  std::vector<std::unique_ptr<TVertex>> vs;
  for (int i = 0; i < 5000; ++i) {
    auto v = std::make_unique<TVertex>();
    v->x = grid(rng) * 0.25 + jitter(rng);
    v->y = grid(rng) * 8.0 + jitter(rng);
    v->z = (grid(rng) % 4) * 0.001 + jitter(rng);
    vs.push_back(std::move(v));
  }
  return vs;
}

TEST(JklPoolingTest, QuickRoadGivesTheNumbersOfTheSearch) {
  struct Case {
    const char* what;
    std::vector<std::unique_ptr<TVertex>> vs;
    bool quick;
  };
  std::vector<Case> cases;
  cases.push_back({"separate near groups", GridVertices(4e-5, 3), true});
  cases.push_back({"points that coincide exactly", GridVertices(0.0, 4), true});
  {
    // Chains of near values wider than the tolerance.
    auto vs = GridVertices(0.0, 5);
    for (size_t i = 0; i < vs.size(); ++i)
      vs[i]->x += static_cast<double>(i % 5) * 6e-5;
    cases.push_back({"chains", std::move(vs), false});
  }
  {
    auto vs = GridVertices(4e-5, 6);
    vs[10]->y = std::nan("");
    cases.push_back({"a value that is not a number", std::move(vs), false});
  }
  {
    auto vs = GridVertices(4e-5, 7);
    vs[20]->z = 1e300;
    cases.push_back({"a value beyond the cells", std::move(vs), false});
  }
  {
    // -0 and +0 are one value: a group across the sign.
    auto vs = GridVertices(0.0, 8);
    vs[0]->x = -0.0;
    vs[1]->x = 0.0;
    cases.push_back({"signed zeros", std::move(vs), true});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(QuickRoadTakes(c.vs), c.quick) << c.what;
    EXPECT_EQ(PoolAll(Copies(c.vs)), ReferencePool(Copies(c.vs))) << c.what;
  }
}

TEST(JklPoolingTest, QuickRoadPoolsTextureVerticesAsTheSearch) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> grid(-16, 16);
  std::uniform_real_distribution<float> jitter(-0.002f, 0.002f);
  std::vector<std::unique_ptr<TTXVertex>> ts;
  for (int i = 0; i < 8000; ++i) {
    auto t = std::make_unique<TTXVertex>();
    t->u = static_cast<float>(grid(rng)) * 0.5f + jitter(rng);
    t->v = static_cast<float>(grid(rng)) * 16.0f + jitter(rng);
    ts.push_back(std::move(t));
  }
  EXPECT_TRUE(QuickRoadTakes(ts));
  const std::vector<int> expected = ReferencePool(Copies(ts));
  EXPECT_EQ(PoolAll(Copies(ts)), expected);
  // Several texture vertices share each entry.
  EXPECT_LT(*std::max_element(expected.begin(), expected.end()), 2000);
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
