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

// The free blocks of a size are kept on a few lists, given back to them in turn and taken from
// them in turn: after a level is freed the blocks lie all over memory, and with the lists taken
// in turn the next block of a list is fetched into the cache while the blocks of the other lists
// are used, rather than just before it is needed.
constexpr unsigned kLists = 4;

struct TClass {
  TFreeBlock* free[kLists] = {};
  unsigned giveAt = 0;
  unsigned takeAt = 0;
  char* slab = nullptr; // the rest of the slab being cut
  std::size_t slabLeft = 0;
};

thread_local TClass classes[kClasses];

std::size_t ClassOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

void* CutFromSlab(TClass& c, std::size_t cls) {
  const std::size_t block = (cls + 1) * kGrain;
  if (c.slabLeft < block) {
    // The rest of the previous slab, smaller than a block, is left unused.
    c.slab = static_cast<char*>(::operator new(kSlabSize));
    c.slabLeft = kSlabSize;
  }
  void* p = c.slab;
  c.slab += block;
  c.slabLeft -= block;
  return p;
}

} // namespace

void* TakeSmallBlock(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  TClass& c = classes[cls];
  for (unsigned k = 0; k < kLists; ++k) {
    const unsigned at = (c.takeAt + k) % kLists;
    if (TFreeBlock* b = c.free[at]) {
      // The list's next block is brought into the cache now; it is taken kLists blocks later.
      __builtin_prefetch(b->next, 1);
      c.free[at] = b->next;
      c.takeAt = at + 1;
      return b;
    }
  }
  return CutFromSlab(c, cls);
}

void GiveSmallBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  TClass& c = classes[ClassOf(size)];
  auto* b = static_cast<TFreeBlock*>(block);
  const unsigned at = c.giveAt++ % kLists;
  b->next = c.free[at];
  c.free[at] = b;
}

} // namespace mox
