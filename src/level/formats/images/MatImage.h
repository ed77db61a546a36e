#pragma once
// The reader of the game's MAT materials: the first picture of a texture material, or the 64 x 64
// picture of a colour material's index. Further cels and the smaller mipmaps are not read. A MAT
// holds no palette of its own; the caller gives it one (a colormap's).

#include "level/formats/images/IndexedImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mox {

class TFile;

// MAT file, little-endian int32 values: the magic "MAT " at 0, the type at 8 (0 a colour
// material, any other a texture material), the record count n at 12, the bits per pixel at 24
// (8, the only depth decoded); the records from 76, 24 bytes each in a colour material (the
// colour index at record offset 4), 40 bytes each in a texture material, whose first texture
// header follows at 76 + 40 x n (width at 0, height at 4, 24 bytes) with the first picture's
// width x height pixels right after it, top line first.
class TMAT : public TImageSource {
public:
  // Takes the file, owned from now on, and reads the header from its start. Raises EMoxError
  // "Not a MAT file" for another magic, "Unsupported MAT file: <n> bits per pixel ..." for a
  // depth other than 8, "Damaged MAT file: its picture is <w> x <h> pixels" for a size outside
  // 1 to 65535, and "Damaged MAT file" when the header is cut short, the record count is
  // negative or the first picture does not fit in the file; nothing is allocated for a refused
  // file. A texture material leaves the file at its first pixel.
  explicit TMAT(std::unique_ptr<TFile> file);
  // Closes the file.
  ~TMAT() override;

  // Pal from 256 red, green, blue triples, taken as they are.
  void SetPal(const TPalette& rgb);
  // The whole picture, Width x Height bytes, into buffer.
  void LoadBits(uint8_t* buffer);
  // The next Width bytes of the picture. LoadBits and GetLine read on from the same position, so
  // an object gives its picture once, whole or line by line; bytes the file no longer holds
  // (it shrank after the header was read) are 0.
  void GetLine(uint8_t* buffer) override;

  // The file position of the first pixel of a texture material.
  int32_t PixelPos() const { return pixelPos_; }

protected:
  // All lines in one read.
  void GetLines(uint8_t* bits, int stride, int count) override;

private:
  void ReadPixels(uint8_t* buffer, int64_t count);

  std::unique_ptr<TFile> f;
  bool solid_ = false;
  uint8_t solidColor_ = 0;
  int32_t pixelPos_ = 0;
};

// Opens the material as a game resource (OpenGameFile) and decodes its first picture with the
// palette; the search's and the reader's exceptions reach the caller.
TIndexedImage LoadMatImage(const std::string& name, const TPalette& palette);

} // namespace mox
