#include "platform/gl/qt/QtGLSurface.h"

#include "level/base/Exceptions.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cstring>
#include <vector>

namespace mox {

namespace {

class TQtGLSurface : public TGLSurface {
public:
  TQtGLSurface(int width, int height, std::function<void(const QImage&)> present)
      : present_(std::move(present)) {
    // A compatibility context: the renderers draw in immediate mode and pick in selection mode.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    surface_.setFormat(format);
    surface_.create();
    context_.setFormat(format);
    if (!surface_.isValid() || !context_.create() || context_.isOpenGLES() ||
        !context_.makeCurrent(&surface_))
      throw EMoxError("Couldn't create an OpenGL context");
    Resize(width, height);
    if (!fbo_ || !fbo_->isValid()) {
      context_.doneCurrent();
      throw EMoxError("Couldn't create an OpenGL context");
    }
  }

  ~TQtGLSurface() override {
    // The frame belongs to the context: it is freed while the context is current.
    if (context_.makeCurrent(&surface_)) {
      fbo_.reset();
      context_.doneCurrent();
    }
  }

  bool MakeCurrent() override {
    if (!IsCurrent() && !context_.makeCurrent(&surface_)) return false;
    if (fbo_) fbo_->bind();
    return true;
  }

  bool IsCurrent() const override {
    return QOpenGLContext::currentContext() == &context_ && context_.surface() == &surface_;
  }

  void Resize(int width, int height) override {
    const QSize size(std::max(width, 1), std::max(height, 1));
    if (fbo_ && fbo_->size() == size) return;
    if (!MakeCurrent()) return;
    fbo_.reset();
    fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    fbo_->bind();
    // A new frame shows black until it is drawn.
    QOpenGLFunctions* f = context_.functions();
    f->glClearColor(0, 0, 0, 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void SwapBuffers() override {
    // A frame too large to be made shows nothing rather than what the context held before.
    if (!fbo_ || !fbo_->isValid() || !MakeCurrent()) return;
    const int w = fbo_->width(), h = fbo_->height();
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return;
    // Read bottom-up as GL keeps its rows; the image's top row is the frame's last, every pixel
    // opaque (the frame's alpha is whatever the clear colour left there).
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    QOpenGLFunctions* f = context_.functions();
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels_.data());
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = pixels_.data() + static_cast<size_t>(h - 1 - y) * w;
      auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < w; ++x)
        dst[x] = src[x] | 0xFF000000u;
    }
    if (present_) present_(image);
  }

  bool HasExtension(const char* name) const override { return context_.hasExtension(name); }

  void* GetProcAddress(const char* name) const override {
    return reinterpret_cast<void*>(context_.getProcAddress(name));
  }

private:
  std::function<void(const QImage&)> present_;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  std::vector<uint32_t> pixels_;
};

} // namespace

std::unique_ptr<TGLSurface> CreateQtGLSurface(int width, int height,
                                              std::function<void(const QImage&)> present) {
  return std::make_unique<TQtGLSurface>(width, height, std::move(present));
}

} // namespace mox
