#pragma once
// A preview control whose canvas is an image: the preview window's client area draws through it,
// and tests draw into it without a window. An OpenGL back-end's frames take the canvas's place
// while its context lives; a retained-mode host made on it draws with OpenGL and puts each frame
// into the canvas's image.

#include "editor/ui/SoftwareRenderer.h"
#include "preview/core/PreviewRender.h"

#include <functional>

namespace mox {

class TPreviewImageControl : public IPreviewControl {
public:
  // `present` receives each finished picture (may be empty).
  explicit TPreviewImageControl(int width, int height,
                                std::function<void(const QImage&)> present = {});

  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  TSFTCanvas& Canvas() override { return canvas_; }
  // A context drawing frames of the client size, which the picture shows until it is deleted;
  // raises when none can be made.
  std::unique_ptr<TGLSurface> CreateGLSurface() override;
  // An OpenGL host of the client size, or none when no context can be made.
  std::unique_ptr<IRMHost> CreateRMHost(int width, int height) override;

  // A new client size; the picture is black until the next drawing.
  void Resize(int width, int height);
  // The picture as drawn last.
  const QImage& Image() const { return glShown_ ? glPicture_ : canvas_.Image(); }
  // An OpenGL frame shown in place of the canvas, and the canvas's picture shown again.
  void ShowGLFrame(const QImage& image);
  void EndGLFrames();

private:
  int width_, height_;
  TImageCanvas canvas_;
  std::function<void(const QImage&)> present_;
  QImage glPicture_;
  bool glShown_ = false;
};

} // namespace mox
