/*
 * Implements the software renderer's canvas on a 32-bit RGB QImage. SetSize allocates the image,
 * the drawing calls write pixels directly through bits_, and Present hands the image to a callback
 * and then points bits_ at the image again. The factory functions pair a TSFTRenderer with such a
 * canvas, one of them bound to a map frame's ShowFrame.
 */
#include "editor/ui/SoftwareRenderer.h"

#include "editor/ui/MapFrame.h"
#include "level/base/Exceptions.h"

#include <algorithm>
#include <cstdlib>

namespace mox {

namespace {

// Packs a colour as opaque 0xAARRGGBB, the layout of Format_RGB32; for example R 255, G 128, B 0
// gives 0xFFFF8000.
uint32_t ToPixel(TRendererRGB c) {
  return 0xFF000000u | static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 |
         static_cast<uint32_t>(c.B);
}

} // namespace

TImageCanvas::TImageCanvas(std::function<void(const QImage&)> present)
    : present_(std::move(present)) {}

void TImageCanvas::SetSize(int Width, int Height) {
  // The same size, with an image already allocated, keeps the current pixels.
  if (Width == width_ && Height == height_ && !image_.isNull()) return;
  // A zero or negative size leaves the canvas empty; the public drawing calls then return early
  // because bits_ is null.
  if (Width <= 0 || Height <= 0) {
    image_ = QImage();
    width_ = height_ = 0;
    bits_ = nullptr;
    stride_ = 0;
    return;
  }
  image_ = QImage(Width, Height, QImage::Format_RGB32);
  // An image too large to allocate leaves the canvas empty rather than drawing out of bounds.
  if (image_.isNull()) {
    width_ = height_ = 0;
    bits_ = nullptr;
    stride_ = 0;
    return;
  }
  // A new image starts opaque black.
  image_.fill(0xFF000000u);
  width_ = Width;
  height_ = Height;
  Attach();
}

void TImageCanvas::Attach() {
  if (image_.isNull()) return;
  bits_ = reinterpret_cast<uint32_t*>(image_.bits());
  // The stride in pixels is derived from bytesPerLine, which can include padding, rather than from
  // the width.
  stride_ = image_.bytesPerLine() / 4;
}

void TImageCanvas::DrawImage(const QImage& picture) {
  if (!bits_) return;
  const QImage source = picture.format() == QImage::Format_RGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_RGB32);
  // Only the overlap is copied; for example a 100 x 50 picture on an 80 x 60 canvas copies 80 x 50
  // pixels.
  const int w = std::min(width_, source.width()), h = std::min(height_, source.height());
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(source.constScanLine(y)), w, bits_ + y * stride_);
}

void TImageCanvas::SetPenColor(TRendererRGB c) {
  pen_ = ToPixel(c);
}

void TImageCanvas::SetBrushColor(TRendererRGB c) {
  brush_ = ToPixel(c);
}

void TImageCanvas::MoveTo(int X, int Y) {
  penX_ = X;
  penY_ = Y;
}

void TImageCanvas::LineTo(int X, int Y) {
  // Bresenham's line from the pen position, stopping before the end pixel.
  int64_t x = penX_, y = penY_;
  const int64_t x1 = X, y1 = Y;
  // The pen moves to the end point even when nothing is drawn.
  penX_ = X;
  penY_ = Y;
  if (!bits_) return;
  // 64-bit arithmetic keeps the differences and the error term from overflowing for extreme int
  // coordinates.
  const int64_t dx = std::llabs(x1 - x), dy = -std::llabs(y1 - y);
  const int64_t sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  // This branch also takes a zero-length line, where a ends up greater than b and nothing is
  // drawn.
  if (dy == 0) { // horizontal: one run of the line
    if (y < 0 || y >= height_) return;
    // The run includes the start pixel and excludes the end pixel: 10 to 14 fills 10..13, and 14
    // to 10 fills 11..14.
    int64_t a = sx > 0 ? x : x1 + 1, b = sx > 0 ? x1 - 1 : x;
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, width_ - 1);
    uint32_t* row = bits_ + y * stride_;
    for (int64_t i = a; i <= b; ++i)
      row[i] = pen_;
    return;
  }
  int64_t err = dx + dy;
  // The loop stops on reaching the end point without plotting it, as in the horizontal case.
  while (x != x1 || y != y1) {
    Plot(x, y);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void TImageCanvas::SetPixel(int X, int Y) {
  if (bits_) Plot(X, Y);
}

void TImageCanvas::FillRect(int L, int T, int R, int B, uint32_t c) {
  // Clipped to the canvas with right and bottom exclusive; std::max(l, r) makes the span empty
  // when the rectangle lies wholly outside horizontally.
  const int l = std::max(L, 0), t = std::max(T, 0);
  const int r = std::min(R, width_), b = std::min(B, height_);
  for (int y = t; y < b; ++y) {
    uint32_t* row = bits_ + static_cast<int64_t>(y) * stride_;
    std::fill(row + l, row + std::max(l, r), c);
  }
}

void TImageCanvas::Rectangle(int L, int T, int R, int B) {
  if (!bits_ || R <= L || B <= T) return;
  // When pen and brush are the same colour, one fill gives the same pixels as a fill plus a
  // border.
  if (pen_ == brush_) {
    FillRect(L, T, R, B, pen_);
    return;
  }
  FillRect(L, T, R, B, brush_);
  // The border is one pixel wide, inside the rectangle, drawn over the fill: top row, bottom row,
  // left column, right column.
  FillRect(L, T, R, T + 1, pen_);
  FillRect(L, B - 1, R, B, pen_);
  FillRect(L, T, L + 1, B, pen_);
  FillRect(R - 1, T, R, B, pen_);
}

void TImageCanvas::Present() {
  if (present_) present_(image_);
  // The receiver may keep a shared copy; the next frame then writes into a copy of its own.
  Attach();
}

std::unique_ptr<TSFTRenderer> CreateSoftwareRenderer(TRenderViewer* viewer,
                                                     std::function<void(const QImage&)> present) {
  return std::make_unique<TSFTRenderer>(viewer, std::make_unique<TImageCanvas>(std::move(present)));
}

std::unique_ptr<TSFTRenderer> CreateSoftwareRenderer(TMapFrame& frame) {
  TMapFrame* f = &frame;
  return CreateSoftwareRenderer(f, [f](const QImage& image) { f->ShowFrame(image); });
}

TImageCanvas& ImageCanvasOf(TSFTRenderer& renderer) {
  // The canvas is checked by type, so a renderer with another kind of canvas raises an error
  // instead of being cast wrongly.
  auto* c = dynamic_cast<TImageCanvas*>(renderer.Dc);
  if (!c) throw EMoxError("The renderer does not draw into an image");
  return *c;
}

} // namespace mox
