#pragma once
// The choice of the 3D preview's back-end by the setting P3DAPI (1 OpenGL, 2 wireframe, any other
// Direct3D). The wireframe back-end stands in for Direct3D, picking surfaces and things as it
// would, and an Info message says so.

#include "preview/core/PreviewRender.h"

#include <memory>

namespace mox {

std::unique_ptr<TPreviewRender> CreatePreviewBackEnd(IPreviewControl& control);

} // namespace mox
