#pragma once
// The GL surface of the Qt program, its one way to draw with OpenGL (the map renderer, the OpenGL
// preview and the retained-mode host all draw on one): a QOpenGLContext on an offscreen surface
// drawing into a framebuffer object of the frame's size; each finished frame is read back into an
// image that goes to the window showing it (the map view, the 3D preview), which paints it with
// its own markers over it.

#include "platform/gl/GLSurface.h"

#include <QImage>

#include <functional>
#include <memory>

namespace mox {

// A surface whose frames go to `present`; raises EMoxError "Couldn't create an OpenGL context"
// when the platform gives no desktop OpenGL context (a display without GLX, the offscreen
// platform without one).
std::unique_ptr<TGLSurface> CreateQtGLSurface(int width, int height,
                                              std::function<void(const QImage&)> present);

} // namespace mox
