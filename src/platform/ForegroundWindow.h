#pragma once
// The foreground window: the window that has the input focus system-wide, as far as this program
// can know and give it. Only windows of this program can be named: a window of another program
// cannot be read or given the focus on Wayland, and on X11 the window manager decides, so there
// it counts as none and giving it back does nothing.

#include <QPointer>
#include <QWidget>

namespace mox {

class TForegroundWindow {
public:
  // The active window of this program now, or none.
  static TForegroundWindow Current();
  // Shows, raises and activates the window (none: nothing).
  static void BringToFront(QWidget* window);
  // Gives the foreground back to the remembered window when it still exists and is shown.
  void Restore() const;
  QWidget* Window() const { return window_; }

private:
  QPointer<QWidget> window_;
};

} // namespace mox
