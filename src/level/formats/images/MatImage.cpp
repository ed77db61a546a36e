#include "level/formats/images/MatImage.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/resources/ResourceSearch.h"

#include <cstring>

namespace mox {

namespace {

constexpr int32_t kHeaderSize = 76;
constexpr int32_t kColourRecord = 24;
constexpr int32_t kTextureRecord = 40;
constexpr int32_t kTextureHeader = 24;
constexpr int kSolidSize = 64;
constexpr int32_t kBitsPerPixelAt = 24;
constexpr int32_t kBitsPerPixel = 8;

int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void Damaged() {
  throw EMoxError("Damaged MAT file");
}

void ReadExactly(TFile& f, uint8_t* buffer, int32_t count) {
  if (f.Fread(buffer, count) != count) Damaged();
}

// A picture of 1 to 65535 pixels each way; any other size is refused with the size it gives.
void CheckPictureSize(int32_t width, int32_t height) {
  const auto bad = [](int32_t v) { return v <= 0 || v > 65535; };
  if (bad(width) || bad(height))
    throw EMoxError(Format("Damaged MAT file: its picture is %d x %d pixels", width, height));
}

} // namespace

TMAT::TMAT(std::unique_ptr<TFile> file) : f(std::move(file)) {
  uint8_t header[kHeaderSize];
  f->Fseek(0);
  if (f->Fread(header, kHeaderSize) < 4 || std::memcmp(header, "MAT ", 4) != 0)
    throw EMoxError("Not a MAT file");
  if (f->Fpos() != kHeaderSize) Damaged();
  // Only pictures of one palette index per pixel are decoded; any other depth (the 16-bit
  // materials of the expansion) would come out as noise.
  const int32_t bits = GetI32(header + kBitsPerPixelAt);
  if (bits != kBitsPerPixel)
    throw EMoxError(Format("Unsupported MAT file: %d bits per pixel (only 8-bit materials can be "
                           "read)",
                           bits));
  const int32_t type = GetI32(header + 8);
  const int32_t records = GetI32(header + 12);
  if (type == 0) {
    // A colour material: the first record's colour index fills a 64 x 64 picture.
    uint8_t record[kColourRecord];
    ReadExactly(*f, record, kColourRecord);
    solid_ = true;
    solidColor_ = static_cast<uint8_t>(GetI32(record + 4));
    Info.Width = Info.Height = kSolidSize;
    return;
  }
  // The count is checked before the seek: a damaged one may not point anywhere.
  const int64_t size = f->Fsize();
  if (records < 0 || records > (size - kHeaderSize) / kTextureRecord) Damaged();
  f->Fseek(kHeaderSize + kTextureRecord * records);
  uint8_t texture[kTextureHeader];
  ReadExactly(*f, texture, kTextureHeader);
  CheckPictureSize(GetI32(texture), GetI32(texture + 4));
  Info.Width = static_cast<uint16_t>(GetI32(texture));
  Info.Height = static_cast<uint16_t>(GetI32(texture + 4));
  pixelPos_ = kHeaderSize + kTextureRecord * records + kTextureHeader;
  // The first picture must lie in the file, so its size never drives a read or an allocation
  // past what is there.
  if (int64_t{Info.Width} * Info.Height > size - pixelPos_) Damaged();
}

TMAT::~TMAT() = default;

void TMAT::SetPal(const TPalette& rgb) {
  Pal = PalFromRGB(rgb);
}

void TMAT::ReadPixels(uint8_t* buffer, int64_t count) {
  if (solid_) {
    std::memset(buffer, solidColor_, static_cast<size_t>(count));
    return;
  }
  const int32_t n = f->Fread(buffer, static_cast<int32_t>(count));
  const int64_t got = n < 0 ? 0 : n;
  if (got < count) std::memset(buffer + got, 0, static_cast<size_t>(count - got));
}

void TMAT::LoadBits(uint8_t* buffer) {
  ReadPixels(buffer, int64_t{Info.Width} * Info.Height);
}

void TMAT::GetLine(uint8_t* buffer) {
  ReadPixels(buffer, Info.Width);
}

void TMAT::GetLines(uint8_t* bits, int stride, int count) {
  const int width = Info.Width;
  ReadPixels(bits, int64_t{width} * count);
  if (stride == width) return;
  // The lines read back to back go to their places from the last one up, so that none is
  // overwritten before it has moved; the bytes left behind in the padding become 0 again.
  for (int y = count - 1; y > 0; --y) {
    uint8_t* line = bits + static_cast<size_t>(y) * stride;
    std::memmove(line, bits + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    std::memset(line + width, 0, static_cast<size_t>(stride - width));
  }
  if (count > 0) std::memset(bits + width, 0, static_cast<size_t>(stride - width));
}

TIndexedImage LoadMatImage(const std::string& name, const TPalette& palette) {
  TMAT mat(OpenGameFile(name));
  mat.SetPal(palette);
  return mat.GetBitmap();
}

} // namespace mox
