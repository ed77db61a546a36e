#pragma once
// 8-bit palette images as the image readers give them: a plain picture of colour indices with
// its 256-colour palette, and the abstract reader that produces one line by line. The readers
// (MatImage.h, PcxImage.h) keep no state beyond their own object, so a worker thread may decode
// while the GUI thread decodes other files; the QImage of a picture is made at the GUI edge
// (platform/IndexedQImage.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mox {

// The size of an image in pixels.
struct TImageInfo {
  uint16_t Width = 0;
  uint16_t Height = 0;
};

// 256 entries of red, green and blue, in that order: the palettes of the CMP colormaps.
using TPalette = std::array<uint8_t, 768>;

// One palette entry of an image: blue, green, red and a zero byte. Read as a little-endian
// 32-bit value it is 0x00RRGGBB.
struct TPalEntry {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;
};
using TImagePal = std::array<TPalEntry, 256>;

// The image palette of 256 red, green, blue triples, taken as they are.
TImagePal PalFromRGB(const TPalette& rgb);

// A decoded picture: Height lines of Stride bytes, the top line first; the first Width bytes of a
// line are its pixels' palette indices, the rest of it is 0. Stride is Width rounded up to a
// multiple of 4, the line alignment QImage and OpenGL's default unpacking expect.
struct TIndexedImage {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  TImagePal Pal{};
  std::vector<uint8_t> Bits;

  const uint8_t* Line(int y) const { return Bits.data() + static_cast<size_t>(y) * Stride; }
  uint8_t Pixel(int x, int y) const { return Line(y)[x]; }
};

// Width rounded up to a multiple of 4.
inline int ImageStride(int width) {
  return (width + 3) & ~3;
}

// The base of the image readers. The constructor of a reader reads the file's header and
// palette and sets Info and Pal; GetLine then gives the lines in order, once.
class TImageSource {
public:
  TImageSource() = default;
  TImageSource(const TImageSource&) = delete;
  TImageSource& operator=(const TImageSource&) = delete;
  virtual ~TImageSource() = default;

  // Writes the next line of pixels (palette indices, top line first) into buffer: exactly Width
  // bytes, so the buffer needs no more room than that.
  virtual void GetLine(uint8_t* buffer) = 0;
  // The whole picture with Pal: GetLines of all Height lines into a new image.
  TIndexedImage GetBitmap();

  TImageInfo Info;
  TImagePal Pal{};

protected:
  // The next count lines into a zeroed buffer of lines stride bytes apart (stride at least
  // Width), each line's padding left 0: GetLine for each. A reader that can read many lines at
  // once does so here.
  virtual void GetLines(uint8_t* bits, int stride, int count);
};

} // namespace mox
