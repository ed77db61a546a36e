#include "level/formats/images/DefaultPalette.h"

namespace mox {

namespace {

constexpr void SetEntry(TPalette& p, int i, int r, int g, int b) {
  p[3 * i] = static_cast<uint8_t>(r);
  p[3 * i + 1] = static_cast<uint8_t>(g);
  p[3 * i + 2] = static_cast<uint8_t>(b);
}

constexpr TPalette MakeDefaultPalette() {
  TPalette p{};
  for (int i = 0; i < 256; ++i) {
    const int c = i % 216;
    SetEntry(p, i, 51 * (c / 36), 51 * (c / 6 % 6), 51 * (c % 6));
  }
  SetEntry(p, 0, 0, 0, 0);
  SetEntry(p, 1, 0, 255, 0);
  SetEntry(p, 6, 255, 0, 0);
  SetEntry(p, 16, 255, 255, 255);
  SetEntry(p, 31, 0, 0, 255);
  for (int i = 32; i < 64; ++i) {
    // 253 at entry 32 down to 0 at entry 63.
    const int v = (63 - i) * 253 / 31;
    SetEntry(p, i, v, v, v);
  }
  for (int i = 192; i < 255; ++i)
    SetEntry(p, i, 255, 0, 255);
  SetEntry(p, 255, 255, 255, 255);
  return p;
}

// Made by the compiler, so threads share it without any start-up order.
constexpr TPalette kDefaultPalette = MakeDefaultPalette();

} // namespace

const TPalette& DefaultPalette() {
  return kDefaultPalette;
}

} // namespace mox
