#pragma once
// The pooling of the JKL writer: sector vertices and texture vertices that coincide within a
// tolerance share one entry of the file's world lists. The pool is searched by a binary search
// over a sequence kept in the order of its own insertions; because the comparison has a
// tolerance it is not a strict order, so the search follows positions exactly and the sequence
// is a chunked array that keeps the search and insertion cheap for large levels. The sequence
// holds each item's compared values, so a search reads those arrays and not the items scattered
// in memory.

#include "level/geometry/Geometry.h"

#include <cmath>
#include <cstddef>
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
  const int cx = ComparePoolAxis(a.x, b.x, 1e-4);
  const int cy = ComparePoolAxis(a.y, b.y, 1e-4);
  const int cz = ComparePoolAxis(a.z, b.z, 1e-4);
  return cx != 0 ? cx : (cy != 0 ? cy : cz);
}
inline int ComparePoolVertex(const TVertex& a, const TVertex& b) {
  return ComparePoolKeys(PoolKey(a), PoolKey(b));
}

// World texture vertices: u, then v, each equal within 0.01.
inline int ComparePoolKeys(const TPoolTXKey& a, const TPoolTXKey& b) {
  const int cu = ComparePoolAxis(a.u, b.u, 0.01);
  const int cv = ComparePoolAxis(a.v, b.v, 0.01);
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

} // namespace mox
