#include "level/base/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace mox {
namespace {

struct TBlock {
  void* p;
  std::size_t size;
  unsigned char fill;
};

void Check(const TBlock& b) {
  const auto* c = static_cast<const unsigned char*>(b.p);
  for (std::size_t k = 0; k < b.size; ++k)
    ASSERT_EQ(c[k], b.fill) << "block of " << b.size << " bytes, byte " << k;
}

// Blocks of every size up to past the largest pooled one: aligned, each its own (filled with its
// own byte and checked after all were taken), taken again after they were given back.
TEST(SmallBlocksTest, BlocksAreAlignedAndApart) {
  for (int round = 0; round < 2; ++round) {
    std::vector<TBlock> blocks;
    for (std::size_t size = 1; size <= 700; size += 3)
      for (int copy = 0; copy < 3; ++copy) {
        TBlock b{TakeSmallBlock(size), size, static_cast<unsigned char>(blocks.size() * 7 + 1)};
        ASSERT_NE(b.p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % alignof(std::max_align_t), 0u);
        std::memset(b.p, b.fill, size);
        blocks.push_back(b);
      }
    for (const TBlock& b : blocks)
      Check(b);
    for (const TBlock& b : blocks)
      GiveSmallBlock(b.p, b.size);
  }
  GiveSmallBlock(nullptr, 16); // as delete of a null pointer, nothing
}

// A block given back on another thread than the one that took it is still a sound block for
// that thread, and the taking thread goes on with blocks of its own.
TEST(SmallBlocksTest, BlocksMayChangeThreads) {
  std::vector<void*> taken;
  for (int i = 0; i < 100; ++i)
    taken.push_back(TakeSmallBlock(48));
  std::thread other([&taken] {
    for (void* p : taken)
      GiveSmallBlock(p, 48);
    std::vector<void*> again;
    for (int i = 0; i < 200; ++i) {
      again.push_back(TakeSmallBlock(48));
      std::memset(again.back(), 0x5a, 48);
    }
    for (void* p : again)
      GiveSmallBlock(p, 48);
  });
  other.join();
  void* mine = TakeSmallBlock(48);
  std::memset(mine, 0x33, 48);
  GiveSmallBlock(mine, 48);
}

TEST(SmallBlocksTest, ContainersKeepTheirItems) {
  std::vector<int, TSmallBlockAllocator<int>> v;
  for (int i = 0; i < 1000; ++i)
    v.push_back(i);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(v[static_cast<std::size_t>(i)], i);
  v.resize(3);
  v.shrink_to_fit();
  EXPECT_EQ(v, (std::vector<int, TSmallBlockAllocator<int>>{0, 1, 2}));
}

} // namespace
} // namespace mox
