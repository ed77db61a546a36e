#include "editor/ui/MapWidget.h"

#include "level/Messages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <exception>

namespace mox {

TMapWidget::TMapWidget(QWidget* parent) : QWidget(parent) {
  // The frame image covers the whole client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void TMapWidget::PresentFrame() {
  if (!painting_) update();
}

void TMapWidget::SetRubberBand(const QPoint& a, const QPoint& b) {
  rubberBand_ = QRect(a, b).normalized();
  update();
}

void TMapWidget::ClearRubberBand() {
  rubberBand_.reset();
  update();
}

void TMapWidget::SetMarkers(std::vector<QLine> lines) {
  markers_ = std::move(lines);
  update();
}

void TMapWidget::ClearMarkers() {
  markers_.clear();
  update();
}

void TMapWidget::paintEvent(QPaintEvent*) {
  painting_ = true;
  // No exception may cross the event loop: a failed drawing is reported and the last frame stays.
  try {
    if (OnPaintMap) OnPaintMap();
  } catch (const std::exception& e) {
    PanMessage(mkWarning, e.what());
  }
  painting_ = false;
  QPainter p(this);
  if (frame_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(0, 0, frame_);
  if (rubberBand_ || !markers_.empty()) {
    p.setPen(QPen(Qt::red, 0));
    p.setBrush(Qt::NoBrush);
    if (rubberBand_) p.drawRect(*rubberBand_);
    for (const QLine& l : markers_)
      p.drawLine(l);
  }
}

void TMapWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize) OnResize(event->size().width(), event->size().height());
}

} // namespace mox
