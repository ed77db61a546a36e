// What the error report reads of the running program: where an exception was thrown (also when
// other exceptions were thrown and caught while it was handled), the words of the stack above
// the reader's frame, never past the thread's stack, and the code's load address.

#include "platform/StackWords.h"

#include "level/base/Exceptions.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <stdexcept>
#include <vector>

namespace mox {
namespace {

[[gnu::noinline]] void ThrowListError() {
  throw EListError("Sector Index is out of bounds: 7");
}

// The module the address lies in, by its load address.
uintptr_t ModuleOf(uintptr_t address) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0) return 0;
  return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

TEST(ThrowSites, TheThrowOfTheCaughtObjectIsKnownAndLiesInTheProgram) {
  uintptr_t site = 0;
  uintptr_t later = 0;
  try {
    ThrowListError();
  } catch (const std::exception& e) {
    // Exceptions thrown and caught while this one is handled leave its record alone.
    for (int i = 0; i < 5; ++i) {
      try {
        throw std::runtime_error("inner");
      } catch (const std::runtime_error& inner) {
        later = ThrowSiteOf(dynamic_cast<const void*>(&inner));
      }
    }
    site = ThrowSiteOf(dynamic_cast<const void*>(&e));
  }
  EXPECT_NE(site, 0u);
  EXPECT_NE(later, 0u);
  EXPECT_NE(site, later);
  EXPECT_EQ(ModuleOf(site), ProgramCodeBase());
  // Another throw from the same place has the same site.
  try {
    ThrowListError();
  } catch (const EListError& e) {
    EXPECT_EQ(ThrowSiteOf(dynamic_cast<const void*>(&e)), site);
  }

  int notThrown = 0;
  EXPECT_EQ(ThrowSiteOf(&notThrown), 0u);
  EXPECT_EQ(ThrowSiteOf(nullptr), 0u);
}

TEST(ThrowSites, AddressesAreSixteenUpperCaseDigits) {
  EXPECT_EQ(AddressText(0), "0000000000000000");
  EXPECT_EQ(AddressText(0x7f12ab34cd56u), "00007F12AB34CD56");
}

[[gnu::noinline]] std::vector<uint32_t> ReadFromBelow(size_t count) {
  return ReadStackWords(count);
}

TEST(StackWords, TheCallersFramesLieAboveTheReadersFrame) {
  volatile uint32_t marks[4] = {0xC0FFEE01u, 0xC0FFEE02u, 0xC0FFEE03u, 0xC0FFEE04u};
  const std::vector<uint32_t> words = ReadFromBelow(256);
  ASSERT_EQ(words.size(), 256u);
  bool found = false;
  for (size_t i = 0; i + 3 < words.size(); ++i)
    if (words[i] == marks[0] && words[i + 1] == marks[1] && words[i + 2] == marks[2] &&
        words[i + 3] == marks[3])
      found = true;
  EXPECT_TRUE(found);
}

TEST(StackWords, TheReadEndsWithTheThreadsStack) {
  constexpr size_t kStack = 256 * 1024;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStack);
  static size_t got = 0;
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void*) -> void* {
                  got = ReadStackWords(100'000'000).size();
                  return nullptr;
                },
                nullptr),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_GT(got, 0u);
  EXPECT_LT(got, kStack / sizeof(uint32_t));
}

} // namespace
} // namespace mox
