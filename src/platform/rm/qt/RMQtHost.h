#pragma once
// The OpenGL host of the retained-mode layer in the Qt program: it draws with the fixed-function
// pipeline on the program's GL surface (platform/gl/qt/QtGLSurface.h), which makes the context
// and its frame; each presented frame goes as an image to the window showing it.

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
