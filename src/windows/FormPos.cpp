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

void SetPreviewWindow(QWidget& window, int left, int top, int size) {
  if (left != 0 && top != 0) window.move(left, top);
  static const int sizes[6][2] = {{320, 240}, {400, 300}, {512, 384},
                                  {640, 480}, {800, 600}, {1024, 768}};
  if (size >= 0 && size < 6) window.resize(sizes[size][0], sizes[size][1]);
}

void GetPreviewWindow(const QWidget& window, int& left, int& top, int& size) {
  left = window.x();
  top = window.y();
  const int w = window.width();
  if (w < 360)
    size = 0;
  else if (w < 458)
    size = 1;
  else if (w < 576)
    size = 2;
  else if (w < 720)
    size = 3;
  else if (w < 912)
    size = 4;
  else
    size = 5;
}

} // namespace mox
