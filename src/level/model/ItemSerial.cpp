#include "level/model/ItemSerial.h"

#include <atomic>

namespace mox {

TItemSerial NewItemSerial() {
  // Atomic, so that items made on any thread take numbers of their own.
  static std::atomic<TItemSerial> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace mox
