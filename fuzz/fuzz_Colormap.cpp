// Feeds arbitrary bytes to the colormap's palette and light-row readers. Seeds: the colormaps the
// colormap tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"

#include "level/files/Files.h"
#include "level/formats/images/Colormap.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_cmp") + "in.cmp";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  auto f = TDiskFile::Create(path);
  TPalette palette{};
  (void)ReadCMPPalette(*f, palette);
  (void)ReadCMPLight(*f, palette);
  return 0;
}
