#include "editor/ui/MapWidget.h"

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "level/resources/Settings.h"
#include "platform/ColorRef.h"

#include <QPainter>

namespace mox {

TMapWidget::TMapWidget(QWidget* parent) : QWidget(parent) {
  // The renderer covers the whole area, so the platform never erases it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(64, 64);
}

void TMapWidget::paintEvent(QPaintEvent*) {
  ++paints_;
  if (!main_ || !main_->Renderer) {
    // Until a renderer exists the area shows the map's background colour.
    QPainter p(this);
    p.fillRect(rect(), ColorRefToQColor(clMapBack));
    if (main_) main_->FormPaint();
    return;
  }
  // The renderer's viewport is the whole area, also when a resize came before the renderer.
  const TRenderer& r = *main_->Renderer;
  if (r.VPX != 0 || r.VPY != 0 || r.VPWidth != width() || r.VPHeight != height())
    main_->FormResize(width(), height());
  // The map is drawn into the frame image, which is then shown with the overlay over it.
  Frame.BeginPaint();
  main_->FormPaint();
  Frame.EndPaint();
  QPainter p(this);
  Frame.Paint(p);
}

void TMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (main_) main_->FormResize(width(), height());
}

} // namespace mox
