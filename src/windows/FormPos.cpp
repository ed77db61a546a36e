#include "windows/FormPos.h"

#include <QWidget>

namespace mox {

void GetFormPos(const QWidget& form, TFormPos& pos) {
  pos.Left = form.x();
  pos.Top = form.y();
  if (form.width() > 15 && form.height() > 15) {
    pos.Width = form.width();
    pos.Height = form.height();
  }
}

void SetFormPos(QWidget& form, const TFormPos& pos) {
  if (pos.Left == 0 || pos.Top == 0) return;
  form.move(pos.Left, pos.Top);
  if (pos.Width >= 32 && pos.Height >= 32) form.resize(pos.Width, pos.Height);
}

bool IsStayOnTop(const QWidget& form) {
  return form.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetStayOnTop(QWidget& form, bool on) {
  if (IsStayOnTop(form) == on) return;
  const bool visible = form.isVisible();
  form.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) form.show();
}

bool PreviewPresetSize(int size, int& width, int& height) {
  static const int sizes[6][2] = {{320, 240}, {400, 300}, {512, 384},
                                  {640, 480}, {800, 600}, {1024, 768}};
  if (size < 0 || size >= 6) return false;
  width = sizes[size][0];
  height = sizes[size][1];
  return true;
}

int PreviewPresetOf(int clientWidth) {
  if (clientWidth < 360) return 0;
  if (clientWidth < 458) return 1;
  if (clientWidth < 576) return 2;
  if (clientWidth < 720) return 3;
  if (clientWidth < 912) return 4;
  return 5;
}

void SetPreviewWindow(QWidget& window, int left, int top, int size) {
  if (left != 0 && top != 0) window.move(left, top);
  int w = 0, h = 0;
  if (PreviewPresetSize(size, w, h)) window.resize(w, h);
}

void GetPreviewWindow(const QWidget& window, int& left, int& top, int& size) {
  left = window.x();
  top = window.y();
  size = PreviewPresetOf(window.width());
}

} // namespace mox
