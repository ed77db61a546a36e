// Reads arbitrary bytes as a project file, writes the level read and reads that file back
// (RoundTrip.h). Seeds: the files the project file tests read and write.
#include "RoundTrip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mox::CreateLevel();
  mox::ResetMessages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  moxfuzz::RoundTrip(
      data, size, "project file", ".mox",
      [](mox::TJKLevel& lev, const std::string& path) { return lev.LoadFromMox(path); },
      [](mox::TJKLevel& lev, const std::string& path) { lev.SaveToMox(path); },
      {.coordinates = 6, .texture = 2, .light = 4});
  return 0;
}
