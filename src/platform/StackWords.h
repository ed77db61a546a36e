#pragma once
// What the error report tells about the running program: the words of the thread's stack above
// the caller's frame (a bounded read that never leaves the thread's stack), the address at which
// the program's code is loaded, and where an exception was thrown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mox {

// At most count 32-bit words of the calling thread's stack, read upward from the caller's
// frame; fewer when the stack ends before, none when its limits cannot be found.
std::vector<uint32_t> ReadStackWords(std::size_t count);

// The address at which the program's code is loaded.
uintptr_t ProgramCodeBase();

// The address the exception object (its most-derived object) was thrown from (within the call
// that threw it), for one of the last exceptions thrown on this thread; 0 when it is not known.
uintptr_t ThrowSiteOf(const void* exceptionObject);

// An address as 16 upper-case hexadecimal digits.
std::string AddressText(uintptr_t address);

} // namespace mox
