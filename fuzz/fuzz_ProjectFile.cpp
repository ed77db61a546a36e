// Feeds arbitrary bytes to the project file reader, then writes the level read and reads it
// back. Seeds: the files the project file tests write when MOX_FUZZ_SEEDS names a folder.
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = "/tmp/fuzz_mox_" + std::to_string(getpid()) + ".mox";
  static const std::string out = "/tmp/fuzz_mox_" + std::to_string(getpid()) + "_out.mox";
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    TJKLevel lev;
    lev.LoadFromMox(in);
    lev.SaveToMox(out);
    TJKLevel back;
    back.LoadFromMox(out);
  }
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
