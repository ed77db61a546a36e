// Feeds arbitrary bytes to the GOB and GOB 2.0 directory readers, then opens and reads every
// entry they accept. Seeds: the containers the GOB tests read and write when MOX_FUZZ_SEEDS
// names a folder.
#include "FuzzFiles.h"
#include "level/files/ContainerFile.h"
#include "level/base/Exceptions.h"
#include "level/files/GobContainer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The scratch container file.
const std::string& FuzzPath() {
  static const std::string path = moxfuzz::TempFolder("fuzz_gob") + "in.gob";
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
  moxfuzz::WriteFile(FuzzPath(), moxfuzz::Bytes(data, size));
  Exercise<mox::TGOB2Directory>();
  Exercise<mox::TGOBDirectory>();
  return 0;
}
