#pragma once
// A texture of the retained-mode layer, made from a palettized picture that stays its maker's.
// The texture keeps a copy of the picture's pixels and palette, taken when it is made and again
// when Changed is called (a new palette after a gamma change shows on the next frame), so a
// mesh that still holds the texture never reads a picture its maker has freed.

#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mox {

class TRMTexture : public TRMObject {
public:
  // A texture of the picture, which must exist whenever Changed is called; D3DRMERR_BADVALUE for a
  // picture that is not 8-bit palettized or whose size, line length, pixels or palette are missing.
  static HRESULT Create(D3DRMIMAGE* image, TRMTexture** texture);

  // The number of colours and of shades the texture is drawn with (kept; the layer draws every
  // colour of the palette at full brightness).
  HRESULT SetColors(uint32_t colors);
  HRESULT SetShades(uint32_t shades);
  // The picture's pixels or palette (or both) changed: they are copied again.
  HRESULT Changed(bool pixels, bool palette);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width x Height palette indexes, the top line first, and the 256 palette entries.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const std::array<D3DRMPALETTEENTRY, 256>& Palette() const { return palette_; }
  uint32_t Colors() const { return colors_; }
  uint32_t Shades() const { return shades_; }
  // A number no other texture of the run has, and the count of changes so far.
  uint64_t Serial() const { return serial_; }
  uint32_t Version() const { return version_; }
  // Whether the texture of that serial still exists.
  static bool Alive(uint64_t serial);

private:
  explicit TRMTexture(D3DRMIMAGE* image);
  ~TRMTexture() override;
  void CopyPixels();
  void CopyPalette();

  D3DRMIMAGE* image_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::array<D3DRMPALETTEENTRY, 256> palette_{};
  uint32_t colors_ = 256;
  uint32_t shades_ = 16;
  uint64_t serial_;
  uint32_t version_ = 0;
};

} // namespace mox
