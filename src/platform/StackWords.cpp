#include "platform/StackWords.h"

#include "level/base/TextUtils.h"

#include <dlfcn.h>
#include <pthread.h>

namespace mox {

namespace {

// The highest address of the calling thread's stack (its end), or 0 when it cannot be found.
uintptr_t StackEnd() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  std::size_t size = 0;
  const int r = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (r != 0 || !low) return 0;
  return reinterpret_cast<uintptr_t>(low) + size;
}

} // namespace

// The words read belong to other frames, which the address sanitizer would take for overflows.
__attribute__((noinline, no_sanitize("address"))) std::vector<uint32_t>
ReadStackWords(std::size_t count) {
  std::vector<uint32_t> words;
  const uintptr_t end = StackEnd();
  const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (end == 0 || frame >= end) return words;
  const uintptr_t first = frame & ~uintptr_t{3};
  const std::size_t available = (end - first) / sizeof(uint32_t);
  const std::size_t n = count < available ? count : available;
  words.reserve(n);
  const auto* p = reinterpret_cast<const volatile uint32_t*>(first);
  for (std::size_t i = 0; i < n; ++i)
    words.push_back(static_cast<uint32_t>(p[i]));
  return words;
}

uintptr_t ProgramCodeBase() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ProgramCodeBase), &info) == 0) return 0;
  return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

std::string AddressText(uintptr_t address) {
  return Format("%.16x", static_cast<long long>(address));
}

} // namespace mox
