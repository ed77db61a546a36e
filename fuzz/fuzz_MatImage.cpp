// Feeds arbitrary bytes to the MAT reader and decodes the first picture, whole and line by line.
// Seeds: the materials the MAT tests write when MOX_FUZZ_SEEDS names a folder.
#include "FuzzFiles.h"

#include "level/files/Files.h"
#include "level/formats/images/MatImage.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

using namespace mox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = moxfuzz::TempFolder("fuzz_mat") + "in.mat";
  moxfuzz::WriteFile(path, moxfuzz::Bytes(data, size));
  try {
    TMAT whole(TDiskFile::Create(path));
    whole.SetPal(TPalette{});
    const TIndexedImage image = whole.GetBitmap();
    TMAT bits(TDiskFile::Create(path));
    std::vector<uint8_t> buffer(size_t{bits.Info.Width} * bits.Info.Height);
    bits.LoadBits(buffer.data());
    (void)image;
  } catch (const std::exception&) {
  }
  return 0;
}
