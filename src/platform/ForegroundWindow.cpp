/*
 * Remembers this program's active window through a guarded pointer; Restore does nothing once that
 * window is destroyed or hidden, and otherwise re-raises it through BringToFront.
 */
#include "platform/ForegroundWindow.h"

#include <QApplication>

namespace mox {

TForegroundWindow TForegroundWindow::Current() {
  TForegroundWindow f;
  f.window_ = QApplication::activeWindow();
  return f;
}

void TForegroundWindow::BringToFront(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

void TForegroundWindow::Restore() const {
  if (window_ && window_->isVisible()) BringToFront(window_);
}

} // namespace mox
