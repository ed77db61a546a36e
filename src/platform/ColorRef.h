#pragma once
// Colours of the settings are kept as 0x00BBGGRR (red in the low byte); these turn them into
// QColor and back.

#include <QColor>

#include <cstdint>

namespace mox {

inline QColor ColorRefToQColor(int32_t c) {
  const auto u = static_cast<uint32_t>(c);
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF));
}

inline int32_t QColorToColorRef(const QColor& c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                              static_cast<uint32_t>(c.green()) << 8 |
                              static_cast<uint32_t>(c.blue()) << 16);
}

} // namespace mox
