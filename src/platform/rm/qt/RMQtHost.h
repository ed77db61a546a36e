#pragma once
// The OpenGL host of the retained-mode layer in the Qt program: an OpenGL 2.1 compatibility
// context on an offscreen surface, drawing into a framebuffer object of the frame's size with
// the fixed-function pipeline; each presented frame is read back into an image that goes to the
// window showing it.

#include "platform/rm/RMHost.h"

#include <QImage>

#include <functional>
#include <memory>

namespace mox {

// A host whose frames go to `show`, or none when the platform gives no desktop OpenGL context
// (a display without GLX, the offscreen platform without one).
std::unique_ptr<IRMHost> CreateRMQtHost(int width, int height,
                                        std::function<void(const QImage&)> show);

} // namespace mox
