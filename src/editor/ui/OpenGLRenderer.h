#pragma once
// The OpenGL map renderer of the Qt program: its context draws into an offscreen frame, and each
// finished frame is handed on as an image, as the software renderer's are, so that the map
// widget shows it with the same rubber band and markers over it.

#include "editor/render/OGLRenderer.h"

#include <QImage>

#include <functional>
#include <memory>

namespace mox {

class TMapFrame;

// An OpenGL renderer for `viewer` whose frames go to `present`; raises when OpenGL or a context
// cannot be had.
std::unique_ptr<TOGLRenderer> CreateOpenGLRenderer(TRenderViewer* viewer,
                                                   std::function<void(const QImage&)> present);
// An OpenGL renderer drawing for the map frame of a widget, which then shows its frames.
std::unique_ptr<TOGLRenderer> CreateOpenGLRenderer(TMapFrame& frame);

} // namespace mox
