#pragma once
// A status bar panel that reports clicks and double clicks (a double click reports one click
// first, as its first press and release are one).

#include <QLabel>

namespace mox {

class TPanelLabel : public QLabel {
  Q_OBJECT
public:
  explicit TPanelLabel(QWidget* parent = nullptr);

signals:
  void clicked();
  void doubleClicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool doubleClicking_ = false; // the release that ends a double click is no click
};

} // namespace mox
