#include "preview/core/PreviewRender.h"

namespace mox {

TPreviewRender::TPreviewRender(IPreviewControl& control)
    : WHandle(&control), ClientW(control.ClientWidth()), ClientH(control.ClientHeight()) {}

} // namespace mox
