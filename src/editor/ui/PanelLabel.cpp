#include "editor/ui/PanelLabel.h"

#include <QMouseEvent>

namespace mox {

TPanelLabel::TPanelLabel(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setTextFormat(Qt::PlainText);
}

void TPanelLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A double click is one click and then the double click, never a second click.
  if (event->button() == Qt::LeftButton && !doubleClicking_) emit clicked();
  doubleClicking_ = false;
  QLabel::mouseReleaseEvent(event);
}

void TPanelLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    doubleClicking_ = true;
    emit doubleClicked();
  }
  QLabel::mouseDoubleClickEvent(event);
}

} // namespace mox
