#include "preview/core/PreviewBackEnds.h"

#include "level/base/Messages.h"
#include "level/resources/Settings.h"
#include "preview/core/OGLPRenderer.h"
#include "preview/core/WireframeRenderer.h"

namespace mox {

std::unique_ptr<TPreviewRender> CreatePreviewBackEnd(IPreviewControl& control) {
  if (P3DAPI == 1) return std::make_unique<TOGLPRenderer>(control);
  auto wireframe = std::make_unique<T3DFXPRenderer>(control);
  if (P3DAPI != 2) {
    wireframe->PickOutlines = true;
    PanMessage(mkInfo,
               "The Direct3D 3D preview is not available yet; the wireframe preview is shown");
  }
  return wireframe;
}

} // namespace mox
