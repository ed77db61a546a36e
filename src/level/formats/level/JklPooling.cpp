/*
 * Implements the quick road's radix sort and the JKL writer's check for sector vertices it would
 * merge. TPoolDigits splits a key's cell bits into equal digits of at most twelve bits each.
 * PoolGroups counts those digits, and SortPoolRecords sorts by them. JklPooledJoins gathers every
 * sector's vertex positions in level order, pools the writable ones with PoolKeys, and passes the
 * entry numbers to FindPooledJoins.
 */
#include "level/formats/level/JklPooling.h"

#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

namespace mox {

// Example: largest 5000 has 13 bits, giving 2 passes of 7 bits, 128 buckets and mask 127; largest
// 0 gives no passes at all.
TPoolDigits::TPoolDigits(int shift_, uint64_t largest) : shift(shift_) {
  const int bits = static_cast<int>(std::bit_width(largest));
  passes = (bits + 11) / 12;
  width = passes == 0 ? 0 : (bits + passes - 1) / passes;
  buckets = std::size_t{1} << width;
  mask = buckets - 1;
}

void SortPoolRecords(TPoolArray<TPoolRecord>& records, const TPoolDigits& digits,
                     std::vector<uint32_t>& count, TPoolArray<TPoolRecord>& other) {
  const std::size_t n = records.size();
  if (n < 2) return;
  other.Size(n);
  for (int d = 0; d < digits.passes; ++d) {
    const int at = digits.shift + d * digits.width;
    uint32_t* c = &count[static_cast<std::size_t>(d) * digits.buckets];
    // A digit every key shares orders nothing.
    if (c[(records[0].key >> at) & digits.mask] == n) continue;
    // The counts become each bucket's start, so counts 3, 0, 2 give starts 0, 3, 3. The scatter
    // then advances them, which keeps records with equal digits in input order.
    uint32_t sum = 0;
    for (std::size_t b = 0; b < digits.buckets; ++b) {
      const uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    const TPoolRecord* from = records.data();
    TPoolRecord* to = other.data();
    for (std::size_t i = 0; i < n; ++i)
      to[c[(from[i].key >> at) & digits.mask]++] = from[i];
    // After the swap, records always names the latest order, and other keeps the previous buffer
    // as room for the next pass.
    records.swap(other);
  }
}

std::string PooledJoinFault(const TPooledJoin& join) {
  return Format("Sector %d vertices %d and %d would be written as one vertex, as the JKL joins "
                "vertices within %s of each other",
                join.sector, join.a, join.b, kJklJoinDistanceText);
}

std::vector<TPooledJoin> JklPooledJoins(const TJKLevel& level) {
  std::vector<int> firstVertex;
  std::vector<TVector> positions;
  // The positions pooled, and the place of each in `positions`.
  std::vector<TVector> keys;
  std::vector<std::size_t> at;
  std::vector<char> kept;
  firstVertex.reserve(static_cast<std::size_t>(level.sectors.Count()) + 1);
  for (const TJKSector* s : level.sectors) {
    firstVertex.push_back(static_cast<int>(positions.size()));
    const std::vector<char> own = KeptVertices(s);
    kept.insert(kept.end(), own.begin(), own.end());
    for (const TJKVertex* v : s->vertices) {
      const TVector p = v->AsVector();
      // Unwritable positions stay in positions so that firstVertex's indexes still hold, but they
      // join no pool.
      if (IsWritableNumber(p.x) && IsWritableNumber(p.y) && IsWritableNumber(p.z)) {
        keys.push_back(p);
        at.push_back(positions.size());
      }
      positions.push_back(p);
    }
  }
  firstVertex.push_back(static_cast<int>(positions.size()));
  std::vector<int> pooledNum;
  std::vector<uint32_t> pooled;
  TPoolScratch scratch;
  PoolKeys(keys, kPoolVertexTolerance, pooledNum, pooled, scratch);
  // A position left out of the pool has an entry of its own.
  std::size_t entries = pooled.size();
  std::vector<int> num(positions.size(), -1);
  for (std::size_t j = 0; j < keys.size(); ++j)
    num[at[j]] = pooledNum[j];
  // Example: five positions with four pooled into three entries; the left-out one gets entry 3,
  // and entries becomes 4.
  for (int& n : num)
    if (n < 0) n = static_cast<int>(entries++);
  std::vector<TPooledJoin> joins;
  FindPooledJoins(firstVertex, positions, kept, num, entries, [&](const TPooledJoin& join) {
    joins.push_back(join);
    return true;
  });
  return joins;
}

} // namespace mox
