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
// of the first item of its group, and the groups are found by sorting (PoolKeys).
//
// The writer pools plain arrays of keys (the values of each item, axis by axis), gathered from
// the level once.

#include "level/geometry/Geometry.h"
#include "level/geometry/SectorQueries.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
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
inline constexpr std::array<double, 3> kPoolVertexTolerance = {kJklJoinDistance, kJklJoinDistance,
                                                               kJklJoinDistance};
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

// The value of a key on one axis, for the keys of the writer's arrays: plain positions, the
// pooling's own keys and arrays of values.
inline double PoolValue(const TVector& k, std::size_t axis) {
  return axis == 0 ? k.x : (axis == 1 ? k.y : k.z);
}
inline double PoolValue(const TPoolVertexKey& k, std::size_t axis) {
  return axis == 0 ? k.x : (axis == 1 ? k.y : k.z);
}
inline double PoolValue(const TPoolTXKey& k, std::size_t axis) {
  return axis == 0 ? k.u : k.v;
}
template <class V, std::size_t N> double PoolValue(const std::array<V, N>& k, std::size_t axis) {
  return static_cast<double>(k[axis]);
}

// Orders a against b axis by axis, as ComparePoolKeys does for the items' own keys (and as
// it does, without branches).
template <class K, std::size_t N>
int ComparePoolValues(const K& a, const K& b, const std::array<double, N>& tolerance) {
  int result = 0;
  for (std::size_t i = N; i-- > 0;) {
    const int c = ComparePoolAxis(PoolValue(a, i), PoolValue(b, i), tolerance[i]);
    result = c != 0 ? c : result;
  }
  return result;
}

// A sequence of items (each with its key) with insertion at any position and the pooling's
// binary search over it, both in time that grows slowly with the size: entries are kept in
// chunks of bounded length, each with its keys in one array and its items in another, so that a
// search reads only keys.
template <class K, class Item> class TPoolSequence {
public:
  using Key = K;

  int Count() const { return count_; }

  // The binary search of the pooling: low 0, high Count - 1, middle (low + high) div 2; an item
  // that compares lower than the key moves low past it, any other moves high below it, and an
  // equal one ends the search. Returns the item found, or null with pos set to the final low
  // (the position where the key is inserted). cmp(a, b) compares two keys, giving <0, 0 or >0.
  template <class Cmp> const Item* Search(const Key& key, Cmp cmp, int& pos) const {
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
        return &chunk.items[static_cast<std::size_t>(middle - base)];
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

  // Inserts the item with its key at position i, 0 <= i <= Count.
  void Insert(int i, const Key& key, Item item) {
    if (chunks_.empty()) {
      chunks_.emplace_back();
      starts_.push_back(0);
    }
    const std::size_t c = i >= count_ ? chunks_.size() - 1 : ChunkOf(i, 0, chunks_.size() - 1);
    Chunk& chunk = chunks_[c];
    const auto at = static_cast<std::ptrdiff_t>(i - starts_[c]);
    chunk.keys.insert(chunk.keys.begin() + at, key);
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
    std::vector<Item> items;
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

// The sequence of the items of one kind, keyed by their own compared values.
template <class T>
using TPoolOrder = TPoolSequence<decltype(PoolKey(std::declval<const T&>())), T*>;

// Pools one item: when an equal item is in the pool, item's num becomes that item's num and
// false is returned; otherwise item is appended to pool (its num the pool index), inserted into
// order, and true is returned. Keys are compared by cmp, by default the JKL writer's comparison.
template <class T, class Cmp>
bool PoolItem(T* item, std::vector<T*>& pool, TPoolOrder<T>& order, Cmp cmp) {
  int pos = 0;
  const auto key = PoolKey(*item);
  if (T* const* found = order.Search(key, cmp, pos)) {
    item->num = (*found)->num;
    return false;
  }
  item->num = static_cast<int>(pool.size());
  pool.push_back(item);
  order.Insert(pos, key, item);
  return true;
}
template <class T> bool PoolItem(T* item, std::vector<T*>& pool, TPoolOrder<T>& order) {
  using Key = typename TPoolOrder<T>::Key;
  return PoolItem(item, pool, order,
                  [](const Key& a, const Key& b) { return ComparePoolKeys(a, b); });
}

// A value of the quick road's sort: its key holds the value's cell above the item's index.
struct TPoolRecord {
  uint64_t key;
  double value;
};

// The digits of the quick road's radix sort: keys whose bits above `shift` are at most
// `largest`, sorted in as few passes as twelve bits a pass allow, each over as many bits as the
// others.
struct TPoolDigits {
  TPoolDigits(int shift, uint64_t largest);
  // Counts the digits of one key.
  void Count(uint64_t key, std::vector<uint32_t>& count) const {
    const uint64_t cell = key >> shift;
    for (int d = 0; d < passes; ++d)
      ++count[static_cast<std::size_t>(d) * buckets + ((cell >> (d * width)) & mask)];
  }

  int shift;
  int passes;
  int width;
  std::size_t buckets;
  uint64_t mask;
};

// Room for n values of a plain type whose values are all written before they are read: it
// keeps its memory and, unlike a vector, does not fill it when it grows.
template <class T> class TPoolArray {
public:
  T* Size(std::size_t n) {
    if (n > capacity_) {
      data_.reset(new T[n]);
      capacity_ = n;
    }
    size_ = n;
    return data_.get();
  }
  T* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  void swap(TPoolArray& other) noexcept {
    data_.swap(other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(size_, other.size_);
  }

private:
  std::unique_ptr<T[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

// Sorts records by key >> shift, stably, by the counts of every digit that were taken while
// the records were made (digits.Count of each). other is scratch room of the sort.
void SortPoolRecords(TPoolArray<TPoolRecord>& records, const TPoolDigits& digits,
                     std::vector<uint32_t>& count, TPoolArray<TPoolRecord>& other);

// The memory of the quick road, kept from one pooling to the next.
struct TPoolScratch {
  TPoolArray<TPoolRecord> records, other;
  std::vector<uint32_t> count;                  // the digits of the sort
  std::vector<std::pair<double, uint32_t>> run; // one group's values of the next axis
  std::vector<uint32_t> first;                  // each item's group, by its first item
};

namespace pooldetail {

// Gives every item of run[from, to) (values with item indexes) the first item among them as
// its group.
inline void JoinGroup(const std::vector<std::pair<double, uint32_t>>& run, std::size_t from,
                      std::size_t to, std::vector<uint32_t>& first) {
  uint32_t least = run[from].second;
  for (std::size_t j = from + 1; j < to; ++j)
    least = std::min(least, run[j].second);
  for (std::size_t j = from; j < to; ++j)
    first[run[j].second] = least;
}

// Splits the items run[from, to) (values of axis A with the item indexes) into their groups on
// axis A and, within each, on the axes after it; the items of each final group take the first
// of them as their group. False where a chain of near values is wider than the tolerance.
template <std::size_t A, class K, std::size_t N>
bool SplitRun(const std::vector<K>& keys, const std::array<double, N>& tolerance,
              std::vector<std::pair<double, uint32_t>>& run, std::size_t from, std::size_t to,
              std::vector<uint32_t>& first) {
  std::sort(run.begin() + static_cast<std::ptrdiff_t>(from),
            run.begin() + static_cast<std::ptrdiff_t>(to),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const double tol = tolerance[A];
  std::size_t start = from;
  double least = run[from].first;
  for (std::size_t k = from + 1; k <= to; ++k) {
    if (k < to) {
      const double v = run[k].first;
      if (!(v - run[k - 1].first > tol)) {
        if (v - least > tol) return false; // a chain of near values wider than the tolerance
        continue;
      }
    }
    // run[start, k) is one group of this axis; an item alone is its own group already.
    if (k - start > 1) {
      if constexpr (A + 1 < N) {
        // The group's values of the next axis take the place of this axis's, for the sort
        // that splits it.
        for (std::size_t j = start; j < k; ++j)
          run[j].first = PoolValue(keys[run[j].second], A + 1);
        if (!SplitRun<A + 1>(keys, tolerance, run, start, k, first)) return false;
      } else {
        JoinGroup(run, start, k, first);
      }
    }
    if (k < to) {
      start = k;
      least = run[k].first;
    }
  }
  return true;
}

} // namespace pooldetail

// The group of every item, as the first item of the group, when axis by axis the values
// (PoolValue of the keys) equal within tolerance form groups as the quick road needs; false
// where they do not, or where a value is not finite or too large for the sort's cells. The
// values of the first axis are sorted by cells a quarter of the tolerance wide, in which any two
// values are equal within it; its groups follow from the least and greatest value of each cell,
// exactly as from the values one by one in their order. Each group is then split by the values
// of the next axis, sorted within it. Most items are alone in their group: they are their own
// group from the start, so that only the items of larger groups are written in sorted order.
template <class K, std::size_t N>
bool PoolGroups(const std::vector<K>& keys, const std::array<double, N>& tolerance,
                std::vector<uint32_t>& first, TPoolScratch& scratch) {
  const std::size_t n = keys.size();
  first.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    first[i] = static_cast<uint32_t>(i);
  if (n == 0) return true;
  // Every value must lie within the cells, on every axis (cell numbers below 4e15); far below
  // that limit no division is needed to know it. The cells of the first axis lie between those
  // of its least and greatest value.
  std::array<double, N> cellWidth;
  for (std::size_t axis = 0; axis < N; ++axis)
    cellWidth[axis] = tolerance[axis] / 4;
  const double inverse = 1 / cellWidth[0];
  double lowest = PoolValue(keys[0], 0), highest = lowest;
  bool fits = true;
  for (const auto& k : keys) {
    for (std::size_t axis = 0; axis < N; ++axis) {
      const double v = PoolValue(k, axis);
      fits = fits && (std::fabs(v) < cellWidth[axis] * 1e15 ||
                      std::fabs(std::floor(v / cellWidth[axis])) < 4.0e15);
    }
    lowest = std::min(lowest, PoolValue(k, 0));
    highest = std::max(highest, PoolValue(k, 0));
  }
  if (!fits) return false; // not finite, or beyond exact integers
  // A value's cell: by a product, which like the quotient never puts a greater value in a lower
  // cell.
  const auto cellOf = [inverse](double v) { return static_cast<int64_t>(std::floor(v * inverse)); };
  const int64_t low = cellOf(lowest);
  const auto range = static_cast<uint64_t>(cellOf(highest) - low);
  const int indexBits = static_cast<int>(std::bit_width(n - 1));
  if (static_cast<int>(std::bit_width(range)) + indexBits > 64) return false;
  const TPoolDigits digits(indexBits, range);
  std::vector<uint32_t>& count = scratch.count;
  count.assign(static_cast<std::size_t>(digits.passes) * digits.buckets, 0);
  TPoolArray<TPoolRecord>& records = scratch.records;
  records.Size(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = PoolValue(keys[i], 0);
    const uint64_t key = (static_cast<uint64_t>(cellOf(v) - low) << indexBits) | i;
    records[i] = {key, v};
    digits.Count(key, count);
  }
  SortPoolRecords(records, digits, count, scratch.other);
  const uint64_t indexMask = (uint64_t{1} << indexBits) - 1;
  std::vector<std::pair<double, uint32_t>>& run = scratch.run;
  // The groups of the first axis, cell by cell; each is split by the axes after it.
  auto close = [&](std::size_t from, std::size_t to) {
    if (to - from == 1) return true;
    run.clear();
    for (std::size_t j = from; j < to; ++j) {
      const auto i = static_cast<uint32_t>(records[j].key & indexMask);
      run.emplace_back(N > 1 ? PoolValue(keys[i], 1) : 0.0, i);
    }
    if constexpr (N > 1) {
      return pooldetail::SplitRun<1>(keys, tolerance, run, 0, run.size(), first);
    } else {
      pooldetail::JoinGroup(run, 0, run.size(), first);
      return true;
    }
  };
  const double tol = tolerance[0];
  double groupLeast = 0.0; // the least value of the current group
  double lastMost = 0.0;   // the greatest value of the cell before
  std::size_t groupStart = 0;
  std::size_t k = 0;
  while (k < n) {
    // One cell's run of values.
    const uint64_t cell = records[k].key >> indexBits;
    std::size_t e = k;
    double least = records[k].value, most = least;
    for (; e < n && (records[e].key >> indexBits) == cell; ++e) {
      least = std::min(least, records[e].value);
      most = std::max(most, records[e].value);
    }
    if (k == 0 || least - lastMost > tol) {
      if (k > 0 && !close(groupStart, k)) return false;
      groupStart = k;
      groupLeast = least;
    } else if (most - groupLeast > tol) {
      return false; // a chain of near values wider than the tolerance
    }
    lastMost = most;
    k = e;
  }
  return close(groupStart, n);
}
template <class K, std::size_t N>
bool PoolGroups(const std::vector<K>& keys, const std::array<double, N>& tolerance,
                std::vector<uint32_t>& first) {
  TPoolScratch scratch;
  return PoolGroups(keys, tolerance, first, scratch);
}

// Pools the items of keys in turn, as PoolItem does one after the other: num[i] becomes the
// pool entry of item i, and first lists, entry by entry, the item that started it. Takes the
// quick road where it gives the same numbers, else the search.
template <class K, std::size_t N>
void PoolKeys(const std::vector<K>& keys, const std::array<double, N>& tolerance,
              std::vector<int>& num, std::vector<uint32_t>& first, TPoolScratch& scratch) {
  const std::size_t n = keys.size();
  num.resize(n);
  first.clear();
  if (PoolGroups(keys, tolerance, scratch.first, scratch)) {
    // An item that starts its group starts an entry; the others take the entry of the first.
    for (std::size_t i = 0; i < n; ++i) {
      const uint32_t f = scratch.first[i];
      if (f == i) {
        num[i] = static_cast<int>(first.size());
        first.push_back(f);
      } else {
        num[i] = num[f];
      }
    }
    return;
  }
  TPoolSequence<K, uint32_t> order;
  const auto cmp = [&tolerance](const K& a, const K& b) {
    return ComparePoolValues(a, b, tolerance);
  };
  for (std::size_t i = 0; i < n; ++i) {
    int pos = 0;
    if (const uint32_t* found = order.Search(keys[i], cmp, pos)) {
      num[i] = num[*found];
      continue;
    }
    num[i] = static_cast<int>(first.size());
    first.push_back(static_cast<uint32_t>(i));
    order.Insert(pos, keys[i], static_cast<uint32_t>(i));
  }
}

// Two vertices of a sector that lie apart but that the JKL writer pools as one world vertex, so
// that the file would move them onto one place: the sector's position in the level and the two
// vertices' indexes in it.
struct TPooledJoin {
  int sector = 0;
  int a = 0;
  int b = 0;
};

// Each sector's first two vertices that lie apart but share a pool entry, given to found(join)
// sector by sector until it returns false. Sector i's vertices are positions[firstVertex[i]] to
// positions[firstVertex[i + 1] − 1] (firstVertex holds one more number than there are
// sectors), position k pooled as entry num[k] of the pool's `entries`; each vertex is compared
// with the first of its sector in its entry. Only the vertices the JKL keeps count, those with
// kept[k] set (a corner of a surface, KeptVertices): the reader gives a sector no other, so two
// that no surface uses, or one of them, are never made one.
template <class Found>
void FindPooledJoins(const std::vector<int>& firstVertex, const std::vector<TVector>& positions,
                     const std::vector<char>& kept, const std::vector<int>& num,
                     std::size_t entries, Found&& found) {
  // Per entry, the sector that last met it and its first vertex there.
  std::vector<std::pair<std::size_t, int>> seen(entries, {SIZE_MAX, 0});
  for (std::size_t i = 0; i + 1 < firstVertex.size(); ++i) {
    const auto first = static_cast<std::size_t>(firstVertex[i]);
    const int count = firstVertex[i + 1] - firstVertex[i];
    for (int k = 0; k < count; ++k) {
      const std::size_t at = first + static_cast<std::size_t>(k);
      if (!kept[at]) continue;
      std::pair<std::size_t, int>& s = seen[static_cast<std::size_t>(num[at])];
      if (s.first != i) {
        s = {i, k};
        continue;
      }
      const TVector& p = positions[first + static_cast<std::size_t>(s.second)];
      const TVector& q = positions[at];
      if (p.x == q.x && p.y == q.y && p.z == q.z) continue;
      if (!found(TPooledJoin{static_cast<int>(i), s.second, k})) return;
      break;
    }
  }
}

// What Save JKL refuses a pooled join for, without what it adds: "Sector 4 vertices 0 and 2
// would be written as one vertex, as the JKL joins vertices within 0.0001 of each other".
std::string PooledJoinFault(const TPooledJoin& join);

class TJKLevel;
// Every sector of the level two of whose vertices lie apart but would be written by the JKL
// writer as one world vertex, pooled as the writer pools them (all sectors' vertices in the
// level's order), each with its first such pair of vertices the JKL keeps, in the sectors'
// order: what Save JKL refuses.
// A vertex of a number the files cannot hold, which the writer refuses before it pools, is
// pooled with none.
std::vector<TPooledJoin> JklPooledJoins(const TJKLevel& level);

// Pools every item of items in turn, as PoolItem does one after the other: each item's num is
// set and the pool (emptied first) gets the items that start an entry, in order.
template <class T> void PoolAllItems(const std::vector<T*>& items, std::vector<T*>& pool) {
  using Key = typename TPoolOrder<T>::Key;
  std::vector<Key> keys;
  keys.reserve(items.size());
  for (const T* item : items)
    keys.push_back(PoolKey(*item));
  std::vector<int> num;
  std::vector<uint32_t> first;
  TPoolScratch scratch;
  PoolKeys(keys, PoolTolerance(Key{}), num, first, scratch);
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i]->num = num[i];
  pool.clear();
  for (const uint32_t i : first)
    pool.push_back(items[i]);
}

} // namespace mox
