#include "level/formats/JklPooling.h"

namespace mox {

void SortPoolRecords(std::vector<TPoolRecord>& records, uint64_t largest) {
  constexpr int kBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  const std::size_t n = records.size();
  if (n < 2) return;
  int digits = 0;
  for (uint64_t rest = largest; rest != 0; rest >>= kBits)
    ++digits;
  if (digits == 0) return;
  // The counts of every digit, taken in one reading of the keys.
  std::vector<uint32_t> count(static_cast<std::size_t>(digits) * kBuckets);
  for (const TPoolRecord& r : records)
    for (int d = 0; d < digits; ++d)
      ++count[static_cast<std::size_t>(d) * kBuckets + ((r.key >> (d * kBits)) & (kBuckets - 1))];
  std::vector<TPoolRecord> other(n);
  for (int d = 0; d < digits; ++d) {
    const int shift = d * kBits;
    uint32_t* c = &count[static_cast<std::size_t>(d) * kBuckets];
    // A digit every key shares orders nothing.
    if (c[(records[0].key >> shift) & (kBuckets - 1)] == n) continue;
    uint32_t at = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
      const uint32_t here = c[b];
      c[b] = at;
      at += here;
    }
    for (const TPoolRecord& r : records)
      other[c[(r.key >> shift) & (kBuckets - 1)]++] = r;
    records.swap(other);
  }
}

} // namespace mox
