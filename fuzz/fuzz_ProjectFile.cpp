// Feeds arbitrary bytes to the project file reader, then writes the level read and reads it
// back: what the writer wrote must read back. Seeds: the files the project file tests write when
// MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Exceptions.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = moxfuzz::TempFolder("fuzz_mox");
  static const std::string in = dir + "in.mox";
  static const std::string out = dir + "out.mox";
  moxfuzz::WriteFile(in, moxfuzz::Bytes(data, size));
  {
    TJKLevel lev;
    try {
      lev.LoadFromMox(in);
    } catch (const EMoxError&) {
      // The reader refused the file; what it read before stays in the level.
    }
    bool saved = false;
    try {
      lev.SaveToMox(out);
      saved = true;
    } catch (const EMoxError&) {
      // The writer refuses a level it cannot write (a value that is not a number, say).
    }
    if (saved) {
      TJKLevel back;
      try {
        back.LoadFromMox(out);
      } catch (const EMoxError&) {
        std::abort(); // a saved project file must read back
      }
    }
  }
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
