#include "level/formats/level/JklPooling.h"

namespace mox {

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
    records.swap(other);
  }
}

} // namespace mox
