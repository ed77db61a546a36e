/*
 * An image-backed preview control. Drawing goes to an image canvas by default. A context made by
 * CreateGLSurface is wrapped so that its frames replace the canvas picture until the wrapper is
 * deleted. CreateRMHost makes a retained-mode OpenGL host whose frames are drawn into the canvas
 * and presented through it. The canvas is built with the same present callback that GL frames are
 * handed to.
 */
#include "preview/PreviewImageControl.h"

#include "platform/gl/qt/QtGLSurface.h"
#include "platform/rm/qt/RMQtHost.h"

namespace mox {

namespace {

// The control's context: its frames go to the control, which shows its canvas again when the
// context is deleted.
class TControlGLSurface : public TGLSurface {
public:
  TControlGLSurface(TPreviewImageControl& control, std::unique_ptr<TGLSurface> surface)
      : control_(control), surface_(std::move(surface)) {}
  // The inner surface goes first, so no frame it delivers can set glShown_ again after EndGLFrames
  // has cleared it.
  ~TControlGLSurface() override {
    surface_.reset();
    control_.EndGLFrames();
  }
  bool MakeCurrent() override { return surface_->MakeCurrent(); }
  bool IsCurrent() const override { return surface_->IsCurrent(); }
  void Resize(int width, int height) override { surface_->Resize(width, height); }
  void SwapBuffers() override { surface_->SwapBuffers(); }
  bool HasExtension(const char* name) const override { return surface_->HasExtension(name); }
  void* GetProcAddress(const char* name) const override { return surface_->GetProcAddress(name); }

private:
  TPreviewImageControl& control_;
  std::unique_ptr<TGLSurface> surface_;
};

} // namespace

TPreviewImageControl::TPreviewImageControl(int width, int height,
                                           std::function<void(const QImage&)> present)
    : width_(width), height_(height), canvas_(present), present_(std::move(present)) {
  canvas_.SetSize(width, height);
}

std::unique_ptr<TGLSurface> TPreviewImageControl::CreateGLSurface() {
  auto surface =
      CreateQtGLSurface(width_, height_, [this](const QImage& image) { ShowGLFrame(image); });
  return std::make_unique<TControlGLSurface>(*this, std::move(surface));
}

void TPreviewImageControl::ShowGLFrame(const QImage& image) {
  // A copy of the frame is kept because Image() returns a reference to it for as long as glShown_
  // holds.
  glPicture_ = image;
  glShown_ = true;
  if (present_) present_(glPicture_);
}

void TPreviewImageControl::EndGLFrames() {
  // Dropping the picture frees its pixels, and Image() falls back to the canvas's own image.
  glPicture_ = QImage();
  glShown_ = false;
}

void TPreviewImageControl::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  canvas_.SetSize(width, height);
}

std::unique_ptr<IRMHost> TPreviewImageControl::CreateRMHost(int width, int height) {
  return CreateRMQtHost(width, height, [this](const QImage& frame) {
    // Host frames become the canvas's picture and leave glShown_ untouched, so Image() keeps
    // returning the canvas image.
    canvas_.DrawImage(frame);
    canvas_.Present();
  });
}

} // namespace mox
