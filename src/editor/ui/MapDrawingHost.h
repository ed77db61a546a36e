#pragma once
// What the map drawing of the main window's logic needs of the Qt window: the software and the
// OpenGL renderer drawing for the map frame, and whether the window is shown.

#include "editor/main/MoxMain.h"

class QWidget;

namespace mox {

class TMapFrame;

// `frame` shows the renderer's frames; `host` is the widget the map covers. Both are referred
// to and must outlive the renderers made; a host that is gone counts as hidden.
TMoxMain::TMapDrawingHost MapDrawingHost(TMapFrame& frame, QWidget& host);

} // namespace mox
