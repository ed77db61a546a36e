// Feeds arbitrary bytes to the ASC import. Seeds: the scenes the ASC import tests write when
// MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_asc") + "scene.asc";
  static const bool ready = [] {
    CreateLevel();
    return true;
  }();
  (void)ready;
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  Level->ImportAsc(path);
  Level->Clear();
  ResetMessages();
  Progress.ResetRecord();
  return 0;
}
