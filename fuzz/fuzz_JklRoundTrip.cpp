// Reads arbitrary bytes as a JKL, writes the level read and reads that file back (RoundTrip.h).
// Seeds: the levels the JKL reader tests read and write.
#include "RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mox::CreateLevel();
  mox::ResetMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  moxfuzz::RoundTrip(
      data, size, "JKL", ".jkl",
      [](mox::TJKLevel& lev, const std::string& path) { return lev.LoadFromJKL(path); },
      [](mox::TJKLevel& lev, const std::string& path) { lev.SaveToJKL(path); },
      {.coordinates = 6, .texture = 2, .pooledUV = 0.01, .jkl = true});
  return 0;
}
