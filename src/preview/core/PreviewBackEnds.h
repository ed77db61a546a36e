#pragma once
// The choice of the 3D preview's back-end by the setting P3DAPI (1 OpenGL, 2 wireframe, any other
// Direct3D, the textured back-end on the retained-mode layer).

#include "preview/core/PreviewRender.h"

#include <memory>

namespace mox {

std::unique_ptr<TPreviewRender> CreatePreviewBackEnd(IPreviewControl& control);

} // namespace mox
