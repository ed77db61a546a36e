// Feeds arbitrary bytes to the GOB and GOB 2.0 directory readers, then opens and reads every
// entry they accept.
#include "level/files/ContainerFile.h"
#include "level/base/Exceptions.h"
#include "level/files/GobContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The scratch container file, removed when the fuzzer ends.
const std::string& FuzzPath() {
  static const std::string path = "/tmp/mox_fuzz_gob_" + std::to_string(::getpid()) + ".gob";
  static const int cleanup = std::atexit([] { std::remove(path.c_str()); });
  (void)cleanup;
  return path;
}

template <class D> void Exercise() {
  try {
    D dir(FuzzPath());
    dir.ListDirs();
    dir.ListFiles();
    for (int i = 0; i < dir.Files.Count() && i < 64; ++i) {
      try {
        auto f = dir.OpenFilebyFI(dir.Files.template ObjectAs<mox::TFileInfo>(i));
        char buf[256];
        while (f->Fread(buf, sizeof buf) > 0) {
        }
        f->FClose();
      } catch (const mox::EMoxError&) {
      }
    }
    for (int i = 0; i < dir.Dirs.Count() && i < 16; ++i)
      dir.ChDir(dir.Dirs[i]);
  } catch (const mox::EMoxError&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* out = std::fopen(FuzzPath().c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  } else {
    return 0;
  }
  Exercise<mox::TGOB2Directory>();
  Exercise<mox::TGOBDirectory>();
  return 0;
}
