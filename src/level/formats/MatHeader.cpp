/*
 * Reads the pixel size of a MAT material's first picture from the file's header. ReadMatInfo
 * checks the magic and branches on the type word. A colour material reads its one colour record
 * and reports 64 x 64. A texture material first checks the record count against the file size,
 * then seeks past the texture records and reads the width and height from the first texture
 * header. LoadMatInfo finds the file as a game resource and passes it to ReadMatInfo.
 */
#include "level/formats/MatHeader.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"
#include "level/resources/ResourceSearch.h"

#include <cstring>

namespace mox {

namespace {

constexpr int32_t kHeaderSize = 76;
constexpr int32_t kColourRecord = 24;
constexpr int32_t kTextureRecord = 40;
constexpr int32_t kTextureHeader = 24;

// Little-endian: the bytes 0x10 0x00 0x00 0x00 give 16, and a top byte of 0x80 or more gives a
// negative value.
int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

void ReadExactly(TFile& f, uint8_t* buffer, int32_t count) {
  if (f.Fread(buffer, count) != count) throw EMoxError("Damaged MAT file");
}

uint16_t Dimension(int32_t v) {
  if (v < 0 || v > 65535) throw EMoxError("Damaged MAT file");
  return static_cast<uint16_t>(v);
}

} // namespace

TImageInfo ReadMatInfo(TFile& f) {
  uint8_t header[kHeaderSize];
  f.Fseek(0);
  if (f.Fread(header, kHeaderSize) < 4 || std::memcmp(header, "MAT ", 4) != 0)
    throw EMoxError("Not a MAT file");
  // A header of at least 4 but fewer than 76 bytes passes the magic check but stops the position
  // short of 76, so it raises here.
  if (f.Fpos() != kHeaderSize) throw EMoxError("Damaged MAT file");
  const int32_t type = GetI32(header + 8);
  const int32_t records = GetI32(header + 12);
  TImageInfo info;
  if (type == 0) {
    // A colour material: one colour index fills a 64 x 64 picture.
    uint8_t record[kColourRecord];
    ReadExactly(f, record, kColourRecord);
    info.Width = info.Height = 64;
    return info;
  }
  // The count is checked before the seek: a damaged one may not point anywhere.
  if (records < 0 || records > (f.Fsize() - kHeaderSize) / kTextureRecord)
    throw EMoxError("Damaged MAT file");
  // With 2 records the texture header starts at 76 + 40 x 2 = 156.
  f.Fseek(kHeaderSize + kTextureRecord * records);
  uint8_t texture[kTextureHeader];
  ReadExactly(f, texture, kTextureHeader);
  info.Width = Dimension(GetI32(texture));
  info.Height = Dimension(GetI32(texture + 4));
  return info;
}

TImageInfo LoadMatInfo(const std::string& name) {
  std::unique_ptr<TFile> f = OpenGameFile(name);
  const TImageInfo info = ReadMatInfo(*f);
  f->FClose();
  return info;
}

} // namespace mox
