#include "preview/core/PreviewRender.h"

#include "level/base/Exceptions.h"
#include "platform/gl/GLSurface.h"

namespace mox {

std::unique_ptr<TGLSurface> IPreviewControl::CreateGLSurface() {
  throw EMoxError("Couldn't create an OpenGL context");
}

TPreviewRender::TPreviewRender(IPreviewControl& control)
    : WHandle(&control), ClientW(control.ClientWidth()), ClientH(control.ClientHeight()) {}

} // namespace mox
