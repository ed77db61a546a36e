/*
 * Creates OpenGL renderers whose surfaces are Qt GL surfaces that hand each finished frame image
 * to a callback, here the map frame's ShowFrame.
 */
#include "editor/ui/OpenGLRenderer.h"

#include "editor/ui/MapFrame.h"
#include "platform/gl/qt/QtGLSurface.h"

namespace mox {

std::unique_ptr<TOGLRenderer> CreateOpenGLRenderer(TRenderViewer* viewer,
                                                   std::function<void(const QImage&)> present) {
  // The surface factory takes a width and height and makes a surface that uses the same present
  // callback.
  return std::make_unique<TOGLRenderer>(viewer, [present = std::move(present)](int w, int h) {
    return CreateQtGLSurface(w, h, present);
  });
}

std::unique_ptr<TOGLRenderer> CreateOpenGLRenderer(TMapFrame& frame) {
  TMapFrame* f = &frame;
  return CreateOpenGLRenderer(f, [f](const QImage& image) { f->ShowFrame(image); });
}

} // namespace mox
