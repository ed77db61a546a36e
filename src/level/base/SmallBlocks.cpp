#include "level/base/SmallBlocks.h"

#include <cstdint>
#include <cstdlib>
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

// The free blocks of a size are kept in a stack of their addresses, apart from the blocks: giving
// a block back then writes nothing into it (after a level is freed the blocks lie all over
// memory, out of the cache), and the blocks to be taken next are known ahead, so that they are
// fetched into the cache before they are needed. Everything here is trivially destroyed, so
// blocks may still be given back while the program ends.
constexpr std::size_t kAhead = 8; // how many blocks ahead a take fetches

struct TClass {
  void** free = nullptr; // the stack, from the C heap
  std::size_t count = 0;
  std::size_t room = 0;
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
  if (c.count == 0) return CutFromSlab(c, cls);
  void* const b = c.free[--c.count];
  if (c.count >= kAhead) __builtin_prefetch(c.free[c.count - kAhead], 1);
  return b;
}

void GiveSmallBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  TClass& c = classes[ClassOf(size)];
  if (c.count == c.room) {
    const std::size_t room = c.room ? c.room * 2 : 1024;
    void* grown = std::realloc(c.free, room * sizeof(void*));
    // Without memory for a longer stack the block is not used again.
    if (!grown) return;
    c.free = static_cast<void**>(grown);
    c.room = room;
  }
  c.free[c.count++] = block;
}

} // namespace mox
