#include "level/formats/JklPooling.h"

namespace mox {

void SortPoolRecords(std::vector<TPoolRecord>& records, int shift, uint64_t largest,
                     std::vector<TPoolRecord>& other) {
  const std::size_t n = records.size();
  const int bits = static_cast<int>(std::bit_width(largest));
  if (n < 2 || bits == 0) return;
  // As few passes as twelve bits a pass allows, each over as many bits as the others.
  const int passes = (bits + 11) / 12;
  const int width = (bits + passes - 1) / passes;
  const std::size_t buckets = std::size_t{1} << width;
  const uint64_t mask = buckets - 1;
  // The counts of every digit, taken in one reading of the keys.
  std::vector<uint32_t> count(static_cast<std::size_t>(passes) * buckets);
  for (const TPoolRecord& r : records) {
    const uint64_t cell = r.key >> shift;
    for (int d = 0; d < passes; ++d)
      ++count[static_cast<std::size_t>(d) * buckets + ((cell >> (d * width)) & mask)];
  }
  other.resize(n);
  for (int d = 0; d < passes; ++d) {
    const int at = shift + d * width;
    uint32_t* c = &count[static_cast<std::size_t>(d) * buckets];
    // A digit every key shares orders nothing.
    if (c[(records[0].key >> at) & mask] == n) continue;
    uint32_t sum = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      const uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    for (const TPoolRecord& r : records)
      other[c[(r.key >> at) & mask]++] = r;
    records.swap(other);
  }
}

} // namespace mox
