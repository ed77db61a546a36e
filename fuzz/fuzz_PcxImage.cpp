// Feeds arbitrary bytes to the PCX reader and decodes the picture. Seeds: the pictures the PCX
// tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"

#include "level/files/Files.h"
#include "level/formats/images/PcxImage.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_pcx") + "in.pcx";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  try {
    TPCX pcx(TDiskFile::Create(path));
    (void)pcx.GetBitmap();
  } catch (const std::exception&) {
  }
  return 0;
}
