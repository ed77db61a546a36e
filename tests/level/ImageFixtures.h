#pragma once
// Builders of MAT and CMP file bytes for the image and 3D preview tests.

#include "FileFixtures.h"

#include <cstdint>
#include <string>

namespace moxtest {

// A texture MAT: the 76-byte header (type 2, `records` records), the records of 40 bytes, then
// the first texture header with the size and its width x height pixels of `pixel`.
inline std::string MakeTextureMat(int width, int height, int records = 1, char pixel = 7) {
  std::string s = "MAT ";
  PutU32(s, 0x32);
  PutU32(s, 2);
  PutU32(s, static_cast<uint32_t>(records));
  s.resize(76, '\0');
  s.append(static_cast<size_t>(40 * records), '\0');
  PutU32(s, static_cast<uint32_t>(width));
  PutU32(s, static_cast<uint32_t>(height));
  s.resize(s.size() + 16, '\0');
  s.append(static_cast<size_t>(width * height), pixel);
  return s;
}

// A colour MAT: type 0 with one 24-byte colour record holding the colour index.
inline std::string MakeColourMat(int colour) {
  std::string s = "MAT ";
  PutU32(s, 0x32);
  PutU32(s, 0);
  PutU32(s, 1);
  s.resize(76, '\0');
  PutU32(s, 0);
  PutU32(s, static_cast<uint32_t>(colour));
  s.resize(76 + 24, '\0');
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
