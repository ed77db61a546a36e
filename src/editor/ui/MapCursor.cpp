#include "editor/ui/MapCursor.h"

#include <QPainter>
#include <QPixmap>

namespace mox {

QCursor SaberCursor() {
  QPixmap image(32, 32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The blade: a soft glow under a white core, from the hot spot down to the hilt.
  p.setPen(QPen(QColor(80, 160, 255, 140), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(2, 2), QPointF(20, 20));
  p.setPen(QPen(QColor(235, 245, 255), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(2, 2), QPointF(20, 20));
  // The hilt: dark outline, grey grip, a guard ring.
  p.setPen(QPen(QColor(20, 20, 20), 5, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(20, 20), QPointF(29, 29));
  p.setPen(QPen(QColor(170, 170, 175), 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(20.5, 20.5), QPointF(28.5, 28.5));
  p.setPen(QPen(QColor(20, 20, 20), 1));
  p.drawLine(QPointF(18, 22), QPointF(22, 18));
  p.end();
  return QCursor(image, 2, 2);
}

} // namespace mox
