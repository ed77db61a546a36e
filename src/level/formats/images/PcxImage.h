#pragma once
// The reader of 256-colour PCX pictures: one plane of 8 bits per pixel, run-length encoded, with
// the palette at the end of the file.

#include "level/formats/images/IndexedImage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mox {

class TFile;

// PCX file: bits per pixel at 3 (must be 8), Xmin, Ymin, Xmax, Ymax at 4, 6, 8, 10 (uint16),
// colour planes at 65 (must be 1), bytes per line at 66 (uint16), the encoded lines from 128;
// the palette marker at file size - 769 and 256 red, green, blue triples after it. Width is
// Xmax - Xmin + 1, Height Ymax - Ymin + 1.
class TPCX : public TImageSource {
public:
  // Takes the file, owned from now on, reads the header and the palette and goes to the first
  // line. Raises EMoxError "Not a 256 color PCX" when the header is cut short, bits per pixel
  // is not 8, the plane count not 1, Xmax < Xmin or Ymax < Ymin, a size is more than 65535, the
  // bytes per line are fewer than Width, or the data after the header could not hold the picture
  // even with the longest runs (two bytes give at most 63 pixels); "Cannot locate palette" when
  // the file is too short for the header and the palette or the marker is neither 12 (8-bit
  // values, taken as they are) nor 10 (6-bit values, times 4); "Range check error" for a
  // 6-bit value above 63.
  explicit TPCX(std::unique_ptr<TFile> file);
  // Closes the file.
  ~TPCX() override;

  // Decodes the next line of bytes-per-line bytes and gives its first Width. A run that reaches
  // past the end of the line is cut there; a line the data does not fill is padded with 0.
  void GetLine(uint8_t* buffer) override;

  uint16_t BytesPerLine() const { return bytesPerLine_; }

private:
  // The next data byte, or -1 at the end of the file.
  int NextByte() {
    if (readPos_ < fill_) return buf_[readPos_++];
    return Refill();
  }
  int Refill();

  std::unique_ptr<TFile> f;
  uint16_t bytesPerLine_ = 0;
  // The read-ahead buffer, its read position and its fill count.
  uint8_t buf_[2048];
  int32_t readPos_ = 0;
  int32_t fill_ = 0;
};

// Opens the picture as a game file (OpenGameFile) and decodes it with its own palette; the
// search's and the reader's exceptions reach the caller.
TIndexedImage LoadPcxImage(const std::string& name);

} // namespace mox
