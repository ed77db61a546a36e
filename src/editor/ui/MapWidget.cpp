#include "editor/ui/MapWidget.h"

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "level/resources/Settings.h"
#include "platform/ColorRef.h"
#include "platform/KeyTranslate.h"

#include <QMouseEvent>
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
  if (r.VPX != 0 || r.VPY != 0 || r.VPWidth != width() || r.VPHeight != height()) {
    main_->FormResize(width(), height());
    mapDirty_ = true;
  }
  // The map is drawn into the frame image, which is then shown with the overlay over it; while
  // the map has not changed, a paint (new markers, an uncovered window) shows the last image.
  if (mapDirty_ || Frame.Frame().isNull()) {
    mapDirty_ = false;
    ++mapPaints_;
    Frame.BeginPaint();
    main_->FormPaint();
    Frame.EndPaint();
  }
  Frame.SetOverlay(main_->MapOverlay());
  QPainter p(this);
  Frame.Paint(p);
}

void TMapWidget::resizeEvent(QResizeEvent* event) {
  mapDirty_ = true;
  QWidget::resizeEvent(event);
  if (main_) main_->FormResize(width(), height());
}

// ---- mouse interaction ----

void TMapWidget::UpdateMap() {
  mapDirty_ = true;
  update();
}

void TMapWidget::UpdateOverlay() {
  update();
}

void TMapWidget::mousePressEvent(QMouseEvent* event) {
  if (!main_) return;
  const QPoint p = event->position().toPoint();
  main_->FormMouseDown(QtToMouseButton(event->button()),
                       QtToShift(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TMapWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!main_) return;
  const QPoint p = event->position().toPoint();
  main_->FormMouseMove(QtToShift(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!main_) return;
  const QPoint p = event->position().toPoint();
  main_->FormMouseUp(QtToMouseButton(event->button()),
                     QtToShift(event->modifiers(), event->buttons()), p.x(), p.y());
}

} // namespace mox
