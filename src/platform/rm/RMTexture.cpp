/*
 * Checks that a picture is 8-bit palettized, then copies its pixels without their line padding and
 * copies its palette. While a texture exists its serial sits in a shared set, so a host can tell
 * from the serial alone whether its uploaded copy still has an owner. Changed copies again from
 * the same picture and raises the version that hosts compare against.
 */
#include "platform/rm/RMTexture.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace mox {

namespace {

// The serials of the textures that exist (the layer is used from the GUI thread only).
std::unordered_set<uint64_t>& LiveTextures() {
  static std::unordered_set<uint64_t> live;
  return live;
}
// Starts at 1, so 0 never names a texture.
uint64_t nextSerial = 1;

} // namespace

HRESULT TRMTexture::Create(D3DRMIMAGE* image, TRMTexture** texture) {
  if (!texture) return D3DRMERR_BADVALUE;
  *texture = nullptr;
  // A line length of at least width keeps each line's copy inside its own line.
  if (!image || image->rgb || image->depth != 8 || image->width <= 0 || image->height <= 0 ||
      image->bytes_per_line < image->width || !image->buffer1 || !image->palette ||
      image->palette_size <= 0 || image->palette_size > 256)
    return D3DRMERR_BADVALUE;
  *texture = new TRMTexture(image);
  return D3DRM_OK;
}

TRMTexture::TRMTexture(D3DRMIMAGE* image)
    : image_(image), width_(image->width), height_(image->height), serial_(nextSerial++) {
  CopyPixels();
  CopyPalette();
  LiveTextures().insert(serial_);
}

void TRMTexture::CopyPixels() {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    const uint8_t* src = image_->buffer1 + static_cast<size_t>(y) * image_->bytes_per_line;
    std::copy(src, src + width_, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
}

void TRMTexture::CopyPalette() {
  // Entries past palette_size stay zero: with 16 colours, entries 16 to 255 are black.
  palette_ = {};
  for (int i = 0; i < image_->palette_size; ++i)
    palette_[static_cast<size_t>(i)] = image_->palette[i];
}

TRMTexture::~TRMTexture() {
  LiveTextures().erase(serial_);
}

bool TRMTexture::Alive(uint64_t serial) {
  return LiveTextures().count(serial) != 0;
}

HRESULT TRMTexture::SetColors(uint32_t colors) {
  if (colors == 0) return D3DRMERR_BADVALUE;
  colors_ = colors;
  return D3DRM_OK;
}

HRESULT TRMTexture::SetShades(uint32_t shades) {
  if (shades == 0) return D3DRMERR_BADVALUE;
  shades_ = shades;
  return D3DRM_OK;
}

HRESULT TRMTexture::Changed(bool pixels, bool palette) {
  // The picture keeps its size: a texture's size is fixed when it is made.
  if (image_->width != width_ || image_->height != height_) return D3DRMERR_BADVALUE;
  if (pixels) CopyPixels();
  if (palette) CopyPalette();
  // The version moves only when something was actually copied.
  if (pixels || palette) ++version_;
  return D3DRM_OK;
}

} // namespace mox
