/*
 * Holds the last frame image a renderer handed over, plus a rubber band and marker lines, and
 * paints them in that order for the host widget. The overlay setters ask the host for a repaint;
 * SetOverlay, used during a paint, replaces both without one.
 */
#include "editor/ui/MapFrame.h"

#include <QPainter>

#include <algorithm>

namespace mox {

namespace {

// The rectangle with corners a and b, in any order.
QRect Spanned(const QPoint& a, const QPoint& b) {
  // Example: corners (10, 5) and (3, 8) give the rectangle from (3, 5) to (10, 8).
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

void TMapFrame::Invalidate() {
  if (host_) host_->update();
}

void TMapFrame::PresentFrame() {
  // During the host's paint the presented frame is shown by that same paint, so no further update
  // is requested.
  if (!painting_) Invalidate();
}

void TMapFrame::SetRubberBand(const QPoint& a, const QPoint& b) {
  rubberBand_ = Spanned(a, b);
  Invalidate();
}

void TMapFrame::ClearRubberBand() {
  rubberBand_.reset();
  Invalidate();
}

void TMapFrame::SetMarkers(std::vector<QLine> lines) {
  markers_ = std::move(lines);
  Invalidate();
}

void TMapFrame::ClearMarkers() {
  markers_.clear();
  Invalidate();
}

void TMapFrame::SetOverlay(const TMapOverlay& overlay) {
  rubberBand_.reset();
  markers_.clear();
  if (overlay.HasRect)
    rubberBand_ =
        Spanned(QPoint(overlay.RectX1, overlay.RectY1), QPoint(overlay.RectX2, overlay.RectY2));
  if (overlay.HasLine)
    markers_.emplace_back(overlay.LineX1, overlay.LineY1, overlay.LineX2, overlay.LineY2);
}

void TMapFrame::Paint(QPainter& painter) const {
  if (frame_.isNull()) {
    if (host_) painter.fillRect(host_->rect(), Qt::black);
  } else {
    painter.drawImage(0, 0, frame_);
  }
  // With no overlay the painter's state is left untouched.
  if (!rubberBand_ && markers_.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is Qt's cosmetic pen, one pixel wide.
  painter.setPen(QPen(Qt::red, 0));
  painter.setBrush(Qt::NoBrush);
  if (rubberBand_) {
    // Four lines, so that both corner pixels are part of the band whatever the pen's rules.
    const QRect& b = *rubberBand_;
    painter.drawLine(b.topLeft(), b.topRight());
    painter.drawLine(b.topRight(), b.bottomRight());
    painter.drawLine(b.bottomRight(), b.bottomLeft());
    painter.drawLine(b.bottomLeft(), b.topLeft());
  }
  for (const QLine& l : markers_)
    painter.drawLine(l);
  painter.restore();
}

} // namespace mox
