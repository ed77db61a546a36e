#pragma once
// The pooling of the JKL writer: sector vertices and texture vertices that coincide within a
// tolerance share one entry of the file's world lists. The pool is searched by a binary search
// over a sequence kept in the order of its own insertions; because the comparison has a
// tolerance it is not a strict order, so the search follows positions exactly and the sequence
// is a chunked array that keeps access by position and insertion cheap for large levels. The
// sequence holds each item's compared values beside it, so a search reads one array and not the
// items scattered in memory.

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
inline int ComparePoolAxis(double a, double b, double tolerance) {
  const double d = a - b;
  if (std::fabs(d) <= tolerance) return 0;
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// World vertices: x, then y, then z, each equal within 1e-4.
inline int ComparePoolKeys(const TPoolVertexKey& a, const TPoolVertexKey& b) {
  if (int c = ComparePoolAxis(a.x, b.x, 1e-4)) return c;
  if (int c = ComparePoolAxis(a.y, b.y, 1e-4)) return c;
  return ComparePoolAxis(a.z, b.z, 1e-4);
}
inline int ComparePoolVertex(const TVertex& a, const TVertex& b) {
  return ComparePoolKeys(PoolKey(a), PoolKey(b));
}

// World texture vertices: u, then v, each equal within 0.01.
inline int ComparePoolKeys(const TPoolTXKey& a, const TPoolTXKey& b) {
  if (int c = ComparePoolAxis(a.u, b.u, 0.01)) return c;
  return ComparePoolAxis(a.v, b.v, 0.01);
}
inline int ComparePoolTXVertex(const TTXVertex& a, const TTXVertex& b) {
  return ComparePoolKeys(PoolKey(a), PoolKey(b));
}

// A sequence of items (each with its key) with access by position and insertion at any
// position, both in time that grows slowly with the size (entries are kept in chunks of bounded
// length).
template <class T> class TPoolOrder {
public:
  using Key = decltype(PoolKey(std::declval<const T&>()));
  struct Entry {
    Key key;
    T* item;
  };

  int Count() const { return count_; }

  const Entry& EntryAt(int i) const {
    // The probes of a search close in on one place, so the chunk of the last access is tried
    // first.
    std::size_t c = last_;
    if (c >= starts_.size() || i < starts_[c] || (c + 1 < starts_.size() && i >= starts_[c + 1]))
      c = last_ = ChunkOf(i);
    return chunks_[c][static_cast<std::size_t>(i - starts_[c])];
  }
  T* At(int i) const { return EntryAt(i).item; }

  // Inserts item at position i, 0 <= i <= Count.
  void Insert(int i, T* item) {
    if (chunks_.empty()) {
      chunks_.emplace_back();
      starts_.push_back(0);
    }
    const std::size_t c = i >= count_ ? chunks_.size() - 1 : ChunkOf(i);
    std::vector<Entry>& chunk = chunks_[c];
    chunk.insert(chunk.begin() + (i - starts_[c]), Entry{PoolKey(*item), item});
    ++count_;
    for (std::size_t k = c + 1; k < starts_.size(); ++k)
      ++starts_[k];
    if (chunk.size() > 2 * kChunk) Split(c);
  }

private:
  static constexpr std::size_t kChunk = 256;

  // The chunk holding position i: the last chunk that starts at or before i.
  std::size_t ChunkOf(int i) const {
    std::size_t lo = 0, hi = starts_.size();
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (starts_[mid] <= i)
        lo = mid;
      else
        hi = mid;
    }
    return lo;
  }

  void Split(std::size_t c) {
    std::vector<Entry> tail(chunks_[c].begin() + kChunk, chunks_[c].end());
    chunks_[c].resize(kChunk);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(c) + 1,
                   starts_[c] + static_cast<int>(kChunk));
  }

  std::vector<std::vector<Entry>> chunks_;
  std::vector<int> starts_; // position of each chunk's first item
  int count_ = 0;
  mutable std::size_t last_ = 0; // the chunk of the last access
};

// The binary search of the pooling: low 0, high Count - 1, middle (low + high) div 2; an item
// that compares lower than the key moves low past it, any other moves high below it, and an
// equal one ends the search. Returns the item found, or null with pos set to the final low (the
// position where the key is inserted).
// cmp(a, b) compares two keys, giving <0, 0 or >0.
template <class T, class Cmp>
T* PoolSearch(const TPoolOrder<T>& order, const typename TPoolOrder<T>::Key& key, Cmp cmp,
              int& pos) {
  int low = 0;
  int high = order.Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const auto& entry = order.EntryAt(middle);
    const int c = cmp(entry.key, key);
    if (c < 0) {
      low = middle + 1;
    } else {
      if (c == 0) {
        pos = middle;
        return entry.item;
      }
      high = middle - 1;
    }
  }
  pos = low;
  return nullptr;
}

// Pools one item: when an equal item is in the pool, item's num becomes that item's num and
// false is returned; otherwise item is appended to pool (its num the pool index), inserted into
// order, and true is returned. Keys are compared by cmp, by default the JKL writer's comparison.
template <class T, class Cmp>
bool PoolItem(T* item, std::vector<T*>& pool, TPoolOrder<T>& order, Cmp cmp) {
  int pos = 0;
  if (T* found = PoolSearch(order, PoolKey(*item), cmp, pos)) {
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
