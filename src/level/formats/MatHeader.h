#pragma once
// The size of a MAT material's first picture, read from the file's header. The 3D preview sizes
// its texture coordinates by it; reading the pictures themselves builds on the same header.

#include <cstdint>
#include <string>

namespace mox {

class TFile;

// The size of an image in pixels.
struct TImageInfo {
  uint16_t Width = 0;
  uint16_t Height = 0;
};

// Reads the header of a MAT file from the file's start: the magic "MAT ", the type (0 a colour
// material, 64 x 64 pixels; any other a texture material) and the record count n; a texture
// material's size is the first texture header's, which starts at 76 + 40 x n. Raises EMoxError
// "Not a MAT file" for another magic, and "Damaged MAT file" when the header is cut short, the
// count is negative or a size lies outside 0 to 65535. Leaves the file at the first pixel.
TImageInfo ReadMatInfo(TFile& f);
// Opens the material as a game resource (OpenGameFile) and reads its header; the search's and
// the reader's exceptions reach the caller.
TImageInfo LoadMatInfo(const std::string& name);

} // namespace mox
