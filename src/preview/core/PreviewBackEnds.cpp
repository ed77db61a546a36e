/*
 * Picks the preview back-end from P3DAPI: 1 makes a TOGLPRenderer, 2 a T3DFXPRenderer, and any
 * other value a TD3DRenderer. The caller owns the result.
 */
#include "preview/core/PreviewBackEnds.h"

#include "level/resources/Settings.h"
#include "preview/core/D3DRenderer.h"
#include "preview/core/OGLPRenderer.h"
#include "preview/core/WireframeRenderer.h"

namespace mox {

std::unique_ptr<TPreviewRender> CreatePreviewBackEnd(IPreviewControl& control) {
  if (P3DAPI == 1) return std::make_unique<TOGLPRenderer>(control);
  if (P3DAPI == 2) return std::make_unique<T3DFXPRenderer>(control);
  return std::make_unique<TD3DRenderer>(control);
}

} // namespace mox
