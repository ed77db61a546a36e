/*
 * Fills the main logic's drawing-host record with two renderer factories bound to the map frame
 * and a test of whether the host's window is visible.
 */
#include "editor/ui/MapDrawingHost.h"

#include "editor/ui/MapFrame.h"
#include "editor/ui/OpenGLRenderer.h"
#include "editor/ui/SoftwareRenderer.h"

#include <QPointer>
#include <QWidget>

namespace mox {

TMoxMain::TMapDrawingHost MapDrawingHost(TMapFrame& frame, QWidget& host) {
  TMoxMain::TMapDrawingHost h;
  h.Software = [&frame]() -> std::unique_ptr<TRenderer> { return CreateSoftwareRenderer(frame); };
  h.OpenGL = [&frame]() -> std::unique_ptr<TRenderer> { return CreateOpenGLRenderer(frame); };
  QPointer<QWidget> w(&host);
  // The guarded pointer becomes null once the host widget is destroyed, so the test then answers
  // false.
  h.IsShown = [w] { return w && w->window()->isVisible(); };
  return h;
}

} // namespace mox
