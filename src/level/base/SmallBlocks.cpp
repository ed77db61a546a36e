#include "level/base/SmallBlocks.h"

#include <cstdint>
#include <new>

namespace mox {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;           // sizes are rounded up to this, the heap's alignment
constexpr std::size_t kLargest = 512;        // larger blocks come from the general heap
constexpr std::size_t kSlabSize = 64 * 1024; // a slab is cut into blocks of one size
constexpr std::size_t kClasses = kLargest / kGrain;

static_assert(kGrain >= alignof(std::max_align_t));

struct TFreeBlock {
  TFreeBlock* next;
};

// The free blocks of every size and the rest of the slab being cut, of this thread.
struct TPools {
  TFreeBlock* free[kClasses] = {};
  char* slab[kClasses] = {};
  std::size_t slabLeft[kClasses] = {};
};

thread_local TPools pools;

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

void* CutFromSlab(std::size_t cls) {
  const std::size_t block = (cls + 1) * kGrain;
  if (pools.slabLeft[cls] < block) {
    // The rest of the previous slab, smaller than a block, is left unused.
    pools.slab[cls] = static_cast<char*>(::operator new(kSlabSize));
    pools.slabLeft[cls] = kSlabSize;
  }
  void* p = pools.slab[cls];
  pools.slab[cls] += block;
  pools.slabLeft[cls] -= block;
  return p;
}

} // namespace

void* TakeSmallBlock(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  if (TFreeBlock* b = pools.free[cls]) {
    // The next block of the list is brought into the cache now, while the caller fills this
    // one: after a level is freed the list runs all over memory.
    __builtin_prefetch(b->next, 1);
    pools.free[cls] = b->next;
    return b;
  }
  return CutFromSlab(cls);
}

void GiveSmallBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t cls = ClassOf(size);
  auto* b = static_cast<TFreeBlock*>(block);
  b->next = pools.free[cls];
  pools.free[cls] = b;
}

} // namespace mox
