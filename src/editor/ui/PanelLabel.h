#pragma once
// A status bar panel that reports clicks and double clicks.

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
};

} // namespace mox
