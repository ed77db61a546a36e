#include "level/formats/images/PcxImage.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <cstring>

namespace mox {

namespace {

constexpr int32_t kHeaderSize = 128;
constexpr int32_t kPaletteTail = 769; // the marker and 768 palette bytes

uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

[[noreturn]] void NotPcx() {
  throw EMoxError("Not a 256 color PCX");
}

// Width or height from the minimum and maximum coordinate.
uint16_t Extent(uint16_t min, uint16_t max) {
  if (max < min || max - min + 1 > 65535) NotPcx();
  return static_cast<uint16_t>(max - min + 1);
}

} // namespace

TPCX::TPCX(std::unique_ptr<TFile> file) : f(std::move(file)) {
  uint8_t header[kHeaderSize];
  f->Fseek(0);
  if (f->Fread(header, kHeaderSize) != kHeaderSize || header[3] != 8 || header[65] != 1) NotPcx();
  Info.Width = Extent(GetU16(header + 4), GetU16(header + 8));
  Info.Height = Extent(GetU16(header + 6), GetU16(header + 10));
  bytesPerLine_ = GetU16(header + 66);
  if (bytesPerLine_ < Info.Width) NotPcx();
  const int64_t size = f->Fsize();
  if (size < kHeaderSize + kPaletteTail) throw EMoxError("Cannot locate palette");
  // A damaged size must not make a small file claim a huge picture: a run of two bytes gives at
  // most 63 pixels, and the data reach to the end of the file.
  if (int64_t{bytesPerLine_} * Info.Height > 63 * ((size - kHeaderSize + 1) / 2)) NotPcx();

  uint8_t tail[kPaletteTail];
  f->Fseek(static_cast<int32_t>(size - kPaletteTail));
  if (f->Fread(tail, kPaletteTail) != kPaletteTail) throw EMoxError("Cannot locate palette");
  const uint8_t* rgb = tail + 1;
  int scale = 1;
  if (tail[0] == 10) {
    scale = 4;
    if (std::any_of(rgb, rgb + 768, [](uint8_t v) { return v > 63; }))
      throw EMoxError("Range check error");
  } else if (tail[0] != 12) {
    throw EMoxError("Cannot locate palette");
  }
  for (size_t i = 0; i < Pal.size(); ++i)
    Pal[i] = TPalEntry{static_cast<uint8_t>(rgb[3 * i + 2] * scale),
                       static_cast<uint8_t>(rgb[3 * i + 1] * scale),
                       static_cast<uint8_t>(rgb[3 * i] * scale), 0};
  f->Fseek(kHeaderSize);
  readPos_ = fill_ = 0;
}

TPCX::~TPCX() = default;

int TPCX::Refill() {
  const int32_t left = f->Fsize() - f->Fpos();
  fill_ = left > 0 ? f->Fread(buf_, std::min<int32_t>(left, sizeof buf_)) : 0;
  readPos_ = 0;
  // A read of nothing is the end of the data, never a reason to try again.
  if (fill_ <= 0) {
    fill_ = 0;
    return -1;
  }
  return buf_[readPos_++];
}

void TPCX::GetLine(uint8_t* buffer) {
  const int width = Info.Width;
  int produced = 0;
  while (produced < bytesPerLine_) {
    const int b = NextByte();
    if (b < 0) break;
    int count = 1;
    int value = b;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      value = NextByte();
      if (value < 0) break;
    }
    count = std::min(count, bytesPerLine_ - produced);
    // Only the first Width bytes of the line belong to the picture.
    if (produced < width)
      std::memset(buffer + produced, value, static_cast<size_t>(std::min(count, width - produced)));
    produced += count;
  }
  if (produced < width) std::memset(buffer + produced, 0, static_cast<size_t>(width - produced));
}

TIndexedImage LoadPcxImage(const std::string& name) {
  TPCX pcx(OpenGameFile(name));
  return pcx.GetBitmap();
}

} // namespace mox
