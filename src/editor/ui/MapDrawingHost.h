#pragma once
// What the map drawing of the main window's logic needs of the Qt window: the software renderer
// drawing for the map frame, the OpenGL renderer (not available in this program, so a request
// for it falls back to software), and whether the window is shown.

#include "editor/main/MoxMain.h"

class QWidget;

namespace mox {

class TMapFrame;

// `frame` shows the renderer's frames; `host` is the widget the map covers. Both are referred
// to and must outlive the renderers made; a host that is gone counts as hidden.
TMoxMain::TMapDrawingHost MapDrawingHost(TMapFrame& frame, QWidget& host);

} // namespace mox
