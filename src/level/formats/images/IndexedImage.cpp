/*
 * Turns red, green and blue palettes into image palettes and builds a whole picture from an image
 * reader, whose GetLines fills a zeroed buffer of padded lines.
 */
#include "level/formats/images/IndexedImage.h"

namespace mox {

TImagePal PalFromRGB(const TPalette& rgb) {
  TImagePal pal{};
  for (size_t i = 0; i < pal.size(); ++i)
    pal[i] = TPalEntry{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
  return pal;
}

TIndexedImage TImageSource::GetBitmap() {
  TIndexedImage image;
  image.Width = Info.Width;
  image.Height = Info.Height;
  image.Stride = ImageStride(Info.Width);
  image.Pal = Pal;
  // Zero-filled first, so each line's padding past Width stays 0.
  image.Bits.assign(static_cast<size_t>(image.Stride) * image.Height, 0);
  GetLines(image.Bits.data(), image.Stride, image.Height);
  return image;
}

void TImageSource::GetLines(uint8_t* bits, int stride, int count) {
  for (int y = 0; y < count; ++y)
    GetLine(bits + static_cast<size_t>(y) * stride);
}

} // namespace mox
