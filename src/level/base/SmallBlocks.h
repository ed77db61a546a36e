#pragma once
// Memory for the level's many small objects (vertices, surfaces, corner lists, sectors): blocks
// of a few sizes cut from slabs of their own and kept, when given back, for the next object of
// their size. A level of 10,000 sectors holds about a million such objects; taking and giving
// them back this way costs a few instructions each, where the general heap, after a level is
// freed, spends its time merging the freed pieces again.
//
// The free blocks are kept per thread, so no lock is needed: a block given back on another
// thread than the one that took it is kept by that other thread, which is sound because slabs
// are never returned to the system (a level freed leaves its blocks for the next one). Blocks
// larger than the largest size come from the general heap. Under AddressSanitizer every block
// comes from the general heap, so that it still finds a use after free.

#include <cstddef>

namespace mox {

// A block of at least `size` bytes, aligned as operator new aligns.
void* TakeSmallBlock(std::size_t size);
// Gives back a block taken with the same size.
void GiveSmallBlock(void* block, std::size_t size) noexcept;

// A class whose objects come from the small blocks declares these, with its deletion through a
// virtual destructor or of the exact class, so that the size given back is the size taken.
#define MOX_SMALL_BLOCK_OBJECT                                                                     \
  static void* operator new(std::size_t size) {                                                    \
    return ::mox::TakeSmallBlock(size);                                                            \
  }                                                                                                \
  static void operator delete(void* block, std::size_t size) noexcept {                            \
    ::mox::GiveSmallBlock(block, size);                                                            \
  }

// The same blocks for the storage of standard containers of small, short lists (a polygon's
// corners and texture vertices): it gives back the size it took, as the containers say it.
template <class T> struct TSmallBlockAllocator {
  using value_type = T;
  TSmallBlockAllocator() = default;
  template <class U> TSmallBlockAllocator(const TSmallBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeSmallBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveSmallBlock(p, n * sizeof(T)); }
  template <class U> bool operator==(const TSmallBlockAllocator<U>&) const noexcept { return true; }
};

} // namespace mox
