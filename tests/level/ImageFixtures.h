#pragma once
// Builders of MAT, PCX and CMP file bytes for the image and 3D preview tests and the image
// benchmark.

#include "FileFixtures.h"

#include <cstdint>
#include <string>

namespace moxtest {

// A texture MAT as the game's are: the 76-byte header (type 2, `records` records, 8 bits per
// pixel at offset 24), the records
// of 40 bytes, the first texture header (width, height, then the mipmap count at offset 20) and
// the pictures of `mips` mipmap levels, each half the size of the one before; pixel (x, y) of
// level 0 is pixel(x, y), the smaller levels are filled with 0xEE.
template <class F>
std::string MakeMipMat(int width, int height, int mips, F pixel, int records = 1) {
  std::string s = "MAT ";
  PutU32(s, 0x32);
  PutU32(s, 2);
  PutU32(s, static_cast<uint32_t>(records));
  s.resize(24, '\0');
  PutU32(s, 8);
  s.resize(76, '\0');
  s.append(static_cast<size_t>(40 * records), '\0');
  PutU32(s, static_cast<uint32_t>(width));
  PutU32(s, static_cast<uint32_t>(height));
  s.resize(s.size() + 12, '\0');
  PutU32(s, static_cast<uint32_t>(mips));
  s.reserve(s.size() + static_cast<size_t>(width) * height * 4 / 3 + 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s += static_cast<char>(pixel(x, y));
  for (int level = 1; level < mips; ++level)
    s.append(static_cast<size_t>((width >> level) * (height >> level)), '\xEE');
  return s;
}

// A texture MAT of one level whose pixels are all `pixel`.
inline std::string MakeTextureMat(int width, int height, int records = 1, char pixel = 7) {
  return MakeMipMat(
      width, height, 1, [pixel](int, int) { return pixel; }, records);
}

// A colour MAT: type 0, 8 bits per pixel, with one 24-byte colour record holding the colour
// index.
inline std::string MakeColourMat(int colour) {
  std::string s = "MAT ";
  PutU32(s, 0x32);
  PutU32(s, 0);
  PutU32(s, 1);
  s.resize(24, '\0');
  PutU32(s, 8);
  s.resize(76, '\0');
  PutU32(s, 0);
  PutU32(s, static_cast<uint32_t>(colour));
  s.resize(76 + 24, '\0');
  return s;
}

// A 256-colour PCX: the 128-byte header (8 bits per pixel, one plane, Xmin = 10 and Ymin = 20 so
// that the size comes from the differences), the encoded data as given, then the palette marker
// and 768 palette bytes, entry i being (v, v / 2, top - v) with v = i and top = 255, or for
// marker 10 v = i / 4 and top = 63.
inline std::string MakePcx(int width, int height, int bytesPerLine, const std::string& data,
                           int marker = 12) {
  std::string s(128, '\0');
  s[0] = 10;
  s[1] = 5;
  s[2] = 1;
  s[3] = 8;
  auto put16 = [&s](size_t at, int v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  put16(4, 10);
  put16(6, 20);
  put16(8, 10 + width - 1);
  put16(10, 20 + height - 1);
  s[65] = 1;
  put16(66, bytesPerLine);
  s += data;
  s += static_cast<char>(marker);
  for (int i = 0; i < 256; ++i) {
    const int v = marker == 10 ? i / 4 : i;
    s += static_cast<char>(v);
    s += static_cast<char>(v / 2);
    s += static_cast<char>((marker == 10 ? 63 : 255) - v);
  }
  return s;
}

// A CMP: a 64-byte header, the palette (entry i = (i, 255 - i, i / 2)), then 64 light tables,
// each the identity except level 63, which maps entry i to table63(i).
template <class F> std::string MakeCmp(F table63) {
  std::string s = "CMP ";
  s.resize(64, '\0');
  for (int i = 0; i < 256; ++i) {
    s += static_cast<char>(i);
    s += static_cast<char>(255 - i);
    s += static_cast<char>(i / 2);
  }
  for (int level = 0; level < 64; ++level)
    for (int i = 0; i < 256; ++i)
      s += static_cast<char>(level == 63 ? table63(i) : i);
  return s;
}

} // namespace moxtest
