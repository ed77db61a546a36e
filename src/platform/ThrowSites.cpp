// Where exceptions are thrown: the program's own __cxa_throw records the address each exception
// object is thrown from, for the last few throws of each thread, and hands the throw on to the
// C++ runtime's. The error report names the address of the exception it shows; a catch handler
// runs after the stack was unwound, so the address can be known only at the throw.

#include "platform/StackWords.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <typeinfo>

namespace mox {

namespace {

struct TThrowSite {
  const void* Object = nullptr;
  uintptr_t Site = 0;
};

// Exceptions thrown while one is handled (and caught) must not hide the one that reached the
// event loop: a small ring per thread.
constexpr int kSites = 16;
thread_local TThrowSite sites[kSites];
thread_local int nextSite = 0;

void RecordThrow(const void* object, uintptr_t site) {
  sites[nextSite] = {object, site};
  nextSite = (nextSite + 1) % kSites;
}

using TCxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

} // namespace

uintptr_t ThrowSiteOf(const void* exceptionObject) {
  if (!exceptionObject) return 0;
  // The newest record of the object first: an object address may be used again.
  for (int i = 1; i <= kSites; ++i) {
    const TThrowSite& s = sites[(nextSite - i + kSites) % kSites];
    if (s.Object == exceptionObject) return s.Site;
  }
  return 0;
}

} // namespace mox

namespace __cxxabiv1 {

extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  // The return address lies after the call, which never returns, perhaps already in other code;
  // the byte before it lies in the call itself, which a symbol look-up names.
  mox::RecordThrow(object, reinterpret_cast<uintptr_t>(__builtin_return_address(0)) - 1);
  static const auto runtime = reinterpret_cast<mox::TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (!runtime) std::abort();
  runtime(object, type, destructor);
  __builtin_unreachable();
}

} // namespace __cxxabiv1
