#pragma once
// The image canvas of the software map renderer: a QImage drawn with the pixel rules of a window
// canvas (a line leaves out its end pixel, a rectangle's right and bottom edges are exclusive),
// with primitives of its own so that every pixel is known. The renderer composes each frame in
// it and hands the finished image to the map widget.

#include "editor/render/SFTRenderer.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

namespace mox {

class TMapFrame;

class TImageCanvas : public TSFTCanvas {
public:
  // `present` receives the image at the end of each frame (may be empty).
  explicit TImageCanvas(std::function<void(const QImage&)> present = {});

  void SetSize(int Width, int Height) override;
  void SetPenColor(TRendererRGB c) override;
  void SetBrushColor(TRendererRGB c) override;
  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void SetPixel(int X, int Y) override;
  void Rectangle(int L, int T, int R, int B) override;
  void Present() override;
  // The picture copied in at the top left corner, as far as both reach.
  void DrawImage(const QImage& picture);

  // The live image: the next drawing writes into it, so keep a frame with QImage::copy().
  const QImage& Image() const { return image_; }

private:
  void Plot(int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[y * stride_ + x] = pen_;
  }
  void FillRect(int L, int T, int R, int B, uint32_t c);
  // Points bits_ at the image's pixels, detaching it from a copy handed out before.
  void Attach();

  QImage image_;
  uint32_t* bits_ = nullptr;
  int64_t stride_ = 0; // pixels per line
  int width_ = 0, height_ = 0;
  uint32_t pen_ = 0xFF000000u, brush_ = 0xFF000000u;
  int penX_ = 0, penY_ = 0;
  std::function<void(const QImage&)> present_;
};

// A software renderer drawing into an image canvas for `viewer`; `present` gets each frame.
std::unique_ptr<TSFTRenderer> CreateSoftwareRenderer(TRenderViewer* viewer,
                                                     std::function<void(const QImage&)> present);
// A software renderer drawing for the map frame of a widget, which then shows its frames.
std::unique_ptr<TSFTRenderer> CreateSoftwareRenderer(TMapFrame& frame);
// The image canvas of a renderer made by CreateSoftwareRenderer; raises EMoxError for another.
TImageCanvas& ImageCanvasOf(TSFTRenderer& renderer);

} // namespace mox
