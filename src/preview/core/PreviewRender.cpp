/*
 * Supplies the default OpenGL surface factory, which always raises, and the shared back-end state.
 * StoreGamma records gamma and warns only when textures are already cached, since those were built
 * with the old gamma.
 */
#include "preview/core/PreviewRender.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "platform/gl/GLSurface.h"

namespace mox {

std::unique_ptr<TGLSurface> IPreviewControl::CreateGLSurface() {
  throw EMoxError("Couldn't create an OpenGL context");
}

TPreviewRender::TPreviewRender(IPreviewControl& control)
    : WHandle(&control), ClientW(control.ClientWidth()), ClientH(control.ClientHeight()) {}

void TPreviewRender::StoreGamma(double G) {
  Gamma = G;
  if (!Textures.TXList.empty())
    PanMessage(mkWarning, "Gamma change will take effect after you reload 3D preview");
}

} // namespace mox
