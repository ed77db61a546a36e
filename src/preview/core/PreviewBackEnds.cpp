#include "preview/core/PreviewBackEnds.h"

#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "preview/core/D3DRenderer.h"
#include "preview/core/WireframeRenderer.h"

namespace mox {

std::unique_ptr<TPreviewRender> CreatePreviewBackEnd(IPreviewControl& control) {
  if (P3DAPI != 1 && P3DAPI != 2) return std::make_unique<TD3DRenderer>(control);
  auto wireframe = std::make_unique<T3DFXPRenderer>(control);
  if (P3DAPI != 2) {
    wireframe->PickOutlines = true;
    PanMessage(mkInfo,
               "The OpenGL 3D preview is not available yet; the wireframe preview is shown");
  }
  return wireframe;
}

} // namespace mox
