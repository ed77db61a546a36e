#pragma once
// The pooling of the JKL writer: sector vertices and texture vertices that coincide within a
// tolerance share one entry of the file's world lists. The pool is searched by a binary search
// over a sequence kept in the order of its own insertions; because the comparison has a
// tolerance it is not a strict order, so the search follows positions exactly and the sequence
// is a chunked array that keeps the search and insertion cheap for large levels. The sequence
// holds each item's compared values, so a search reads those arrays and not the items scattered
// in memory.
//
// Most levels allow a quicker road to the same numbers: where, axis by axis, the values that
// are equal within the tolerance form groups lying more than the tolerance apart (each group no
// wider than the tolerance), the comparison is a strict weak order on the level's items. Then
// the search always finds the one pooled item of the key's group, so an item takes the number
// of the first item of its group, and the groups are found by sorting (PoolAllItems).

#include "level/geometry/Geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace mox {

// The values the pooling compares.
struct TPoolVertexKey {
  double x, y, z;
};
struct TPoolTXKey {
  float u, v;
};
inline constexpr std::array<double, 3> kPoolVertexTolerance = {1e-4, 1e-4, 1e-4};
inline constexpr std::array<double, 2> kPoolTXTolerance = {0.01, 0.01};
inline const std::array<double, 3>& PoolTolerance(const TPoolVertexKey&) {
  return kPoolVertexTolerance;
}
inline const std::array<double, 2>& PoolTolerance(const TPoolTXKey&) {
  return kPoolTXTolerance;
}
inline std::array<double, 3> PoolAxes(const TPoolVertexKey& k) {
  return {k.x, k.y, k.z};
}
inline std::array<double, 2> PoolAxes(const TPoolTXKey& k) {
  return {k.u, k.v};
}
inline TPoolVertexKey PoolKey(const TVertex& v) {
  return {v.x, v.y, v.z};
}
inline TPoolTXKey PoolKey(const TTXVertex& t) {
  return {t.u, t.v};
}

// Orders a against b by one axis: the difference decides when its magnitude exceeds the
// tolerance, else the axis counts as equal.
// Written without branches, since the searches compare values in no predictable order (a
// difference that is not a number counts as equal, as it fails both tests).
inline int ComparePoolAxis(double a, double b, double tolerance) {
  const double d = a - b;
  return static_cast<int>(d > tolerance) - static_cast<int>(d < -tolerance);
}

// World vertices: x, then y, then z, each equal within 1e-4.
inline int ComparePoolKeys(const TPoolVertexKey& a, const TPoolVertexKey& b) {
  const int cx = ComparePoolAxis(a.x, b.x, kPoolVertexTolerance[0]);
  const int cy = ComparePoolAxis(a.y, b.y, kPoolVertexTolerance[1]);
  const int cz = ComparePoolAxis(a.z, b.z, kPoolVertexTolerance[2]);
  return cx != 0 ? cx : (cy != 0 ? cy : cz);
}
inline int ComparePoolVertex(const TVertex& a, const TVertex& b) {
  return ComparePoolKeys(PoolKey(a), PoolKey(b));
}

// World texture vertices: u, then v, each equal within 0.01.
inline int ComparePoolKeys(const TPoolTXKey& a, const TPoolTXKey& b) {
  const int cu = ComparePoolAxis(a.u, b.u, kPoolTXTolerance[0]);
  const int cv = ComparePoolAxis(a.v, b.v, kPoolTXTolerance[1]);
  return cu != 0 ? cu : cv;
}
inline int ComparePoolTXVertex(const TTXVertex& a, const TTXVertex& b) {
  return ComparePoolKeys(PoolKey(a), PoolKey(b));
}

// A sequence of items (each with its key) with insertion at any position and the pooling's
// binary search over it, both in time that grows slowly with the size: entries are kept in
// chunks of bounded length, each with its keys in one array and its items in another, so that a
// search reads only keys.
template <class T> class TPoolOrder {
public:
  using Key = decltype(PoolKey(std::declval<const T&>()));

  int Count() const { return count_; }

  // The binary search of the pooling: low 0, high Count - 1, middle (low + high) div 2; an item
  // that compares lower than the key moves low past it, any other moves high below it, and an
  // equal one ends the search. Returns the item found, or null with pos set to the final low
  // (the position where the key is inserted). cmp(a, b) compares two keys, giving <0, 0 or >0.
  template <class Cmp> T* Search(const Key& key, Cmp cmp, int& pos) const {
    int low = 0;
    int high = count_ - 1;
    // The chunks that hold low and high bound the chunk of every probe between them.
    std::size_t cl = 0;
    std::size_t ch = chunks_.empty() ? 0 : chunks_.size() - 1;
    while (low <= high) {
      const int middle = (low + high) / 2;
      const std::size_t c = ChunkOf(middle, cl, ch);
      const Chunk& chunk = chunks_[c];
      const int base = starts_[c];
      const int c0 = cmp(chunk.keys[static_cast<std::size_t>(middle - base)], key);
      if (c0 == 0) {
        pos = middle;
        return chunk.items[static_cast<std::size_t>(middle - base)];
      }
      const bool below = c0 < 0;
      low = below ? middle + 1 : low;
      high = below ? high : middle - 1;
      cl = below ? c : cl;
      ch = below ? ch : c;
    }
    pos = low;
    return nullptr;
  }

  // Inserts item at position i, 0 <= i <= Count.
  void Insert(int i, T* item) {
    if (chunks_.empty()) {
      chunks_.emplace_back();
      starts_.push_back(0);
    }
    const std::size_t c = i >= count_ ? chunks_.size() - 1 : ChunkOf(i, 0, chunks_.size() - 1);
    Chunk& chunk = chunks_[c];
    const auto at = static_cast<std::ptrdiff_t>(i - starts_[c]);
    chunk.keys.insert(chunk.keys.begin() + at, PoolKey(*item));
    chunk.items.insert(chunk.items.begin() + at, item);
    ++count_;
    for (std::size_t k = c + 1; k < starts_.size(); ++k)
      ++starts_[k];
    if (chunk.keys.size() > 2 * kChunk) Split(c);
  }

private:
  static constexpr std::size_t kChunk = 128;

  struct Chunk {
    std::vector<Key> keys;
    std::vector<T*> items;
  };

  // The chunk holding position i, which lies in chunks lo to hi: the last of them that starts
  // at or before i.
  std::size_t ChunkOf(int i, std::size_t lo, std::size_t hi) const {
    ++hi;
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      const bool atOrBefore = starts_[mid] <= i;
      lo = atOrBefore ? mid : lo;
      hi = atOrBefore ? hi : mid;
    }
    return lo;
  }

  void Split(std::size_t c) {
    Chunk tail;
    Chunk& head = chunks_[c];
    tail.keys.assign(head.keys.begin() + kChunk, head.keys.end());
    tail.items.assign(head.items.begin() + kChunk, head.items.end());
    head.keys.resize(kChunk);
    head.items.resize(kChunk);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1,
                   starts_[c] + static_cast<int>(kChunk));
  }

  std::vector<Chunk> chunks_;
  std::vector<int> starts_; // position of each chunk's first item
  int count_ = 0;
};

// Pools one item: when an equal item is in the pool, item's num becomes that item's num and
// false is returned; otherwise item is appended to pool (its num the pool index), inserted into
// order, and true is returned. Keys are compared by cmp, by default the JKL writer's comparison.
template <class T, class Cmp>
bool PoolItem(T* item, std::vector<T*>& pool, TPoolOrder<T>& order, Cmp cmp) {
  int pos = 0;
  if (T* found = order.Search(PoolKey(*item), cmp, pos)) {
    item->num = found->num;
    return false;
  }
  item->num = static_cast<int>(pool.size());
  pool.push_back(item);
  order.Insert(pos, item);
  return true;
}
template <class T> bool PoolItem(T* item, std::vector<T*>& pool, TPoolOrder<T>& order) {
  using Key = typename TPoolOrder<T>::Key;
  return PoolItem(item, pool, order,
                  [](const Key& a, const Key& b) { return ComparePoolKeys(a, b); });
}

// A value of the quick road's sort: its key orders by the group of the axes before, then by
// the value's cell.
struct TPoolRecord {
  uint64_t key;
  double value;
  uint32_t index;
};

// Sorts records by key, stably: a radix sort by eleven bits at a time, up to the highest bit of
// the largest key.
void SortPoolRecords(std::vector<TPoolRecord>& records, uint64_t largest);

// The group of every item (numbered in the order of the groups), when axis by axis the values
// equal within tolerance form groups as the quick road needs; false where they do not, or where
// a value is not finite or too large for the sort's cells. The values of an axis are sorted by
// cells a quarter of the tolerance wide, in which any two values are equal within it; the
// groups follow from the least and greatest value of each cell, exactly as from the values one
// by one in their order.
template <std::size_t N>
bool PoolGroups(const std::vector<std::array<double, N>>& keys,
                const std::array<double, N>& tolerance, std::vector<uint32_t>& group) {
  const std::size_t n = keys.size();
  group.assign(n, 0);
  if (n == 0) return true;
  std::vector<TPoolRecord> records(n);
  uint32_t groups = 1;
  for (std::size_t axis = 0; axis < N; ++axis) {
    const double tol = tolerance[axis];
    const double width = tol / 4;
    int64_t low = 0, high = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double v = keys[i][axis];
      const double c = std::floor(v / width);
      if (!(std::fabs(c) < 4.0e15)) return false; // not finite, or beyond exact integers
      const auto cell = static_cast<int64_t>(c);
      low = i == 0 ? cell : std::min(low, cell);
      high = i == 0 ? cell : std::max(high, cell);
      records[i] = {static_cast<uint64_t>(cell), v, static_cast<uint32_t>(i)};
    }
    const auto range = static_cast<uint64_t>(high - low);
    const int cellBits = static_cast<int>(std::bit_width(range));
    const int groupBits = static_cast<int>(std::bit_width(groups - 1));
    if (cellBits + groupBits > 64) return false;
    for (std::size_t i = 0; i < n; ++i) {
      TPoolRecord& r = records[i];
      r.key = (static_cast<uint64_t>(group[i]) << cellBits) |
              (static_cast<uint64_t>(static_cast<int64_t>(r.key) - low));
    }
    SortPoolRecords(records, (static_cast<uint64_t>(groups - 1) << cellBits) | range);
    uint32_t next = 0;
    double groupLeast = 0.0; // the least value of the current group
    double lastMost = 0.0;   // the greatest value of the cell before
    uint64_t lastBefore = 0; // the group of the axes before, of the cell before
    std::size_t k = 0;
    while (k < n) {
      // One cell's run of values: the same group before and the same cell.
      const uint64_t key = records[k].key;
      std::size_t e = k;
      double least = records[k].value, most = least;
      for (; e < n && records[e].key == key; ++e) {
        least = std::min(least, records[e].value);
        most = std::max(most, records[e].value);
      }
      const uint64_t before = key >> cellBits;
      if (k == 0 || before != lastBefore || least - lastMost > tol) {
        if (k > 0) ++next;
        groupLeast = least;
      } else if (most - groupLeast > tol) {
        return false; // a chain of near values wider than the tolerance
      }
      lastMost = most;
      lastBefore = before;
      for (; k < e; ++k)
        group[records[k].index] = next;
    }
    groups = next + 1;
  }
  return true;
}

// Pools every item of items in turn, as PoolItem does one after the other: each item's num is
// set and the pool gets the items that start an entry, in order. Takes the quick road where it
// gives the same numbers, else the search.
template <class T> void PoolAllItems(const std::vector<T*>& items, std::vector<T*>& pool) {
  using Key = typename TPoolOrder<T>::Key;
  constexpr std::size_t kAxes = std::tuple_size_v<decltype(PoolAxes(std::declval<Key>()))>;
  std::vector<std::array<double, kAxes>> keys;
  keys.reserve(items.size());
  for (const T* item : items)
    keys.push_back(PoolAxes(PoolKey(*item)));
  std::vector<uint32_t> group;
  if (PoolGroups(keys, PoolTolerance(Key{}), group)) {
    std::vector<int> num(items.size(), -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
      int& g = num[group[i]];
      if (g < 0) {
        g = static_cast<int>(pool.size());
        pool.push_back(items[i]);
      }
      items[i]->num = g;
    }
    return;
  }
  TPoolOrder<T> order;
  for (T* item : items)
    PoolItem(item, pool, order);
}

} // namespace mox
