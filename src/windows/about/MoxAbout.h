#pragma once
// The about box ("About MOX"): the version, the credits scrolling up in their box while the box
// is shown, "OK" and "MOX Home". The texts and the scrolling rule are the about box logic's;
// this is the thin Qt form over them.

#include "windows/about/AboutBox.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace mox {

class TMox_about : public QDialog {
  Q_OBJECT
public:
  explicit TMox_about(QWidget* parent = nullptr);

  const TAboutScroll& Scroll() const { return scroll_; }

  QLabel* LBVersion;
  QFrame* ScrollBox;
  QLabel* LBCredits;
  QPushButton* BNOK;
  QPushButton* BNHome;
  QTimer* Timer;

public slots:
  // One tick of the scrolling.
  void TimerTimer();
  // Opens the home page; beeps when that fails.
  void BNHomeClick();

protected:
  // The timer runs only while the box is shown; showing starts the credits at the top.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  TAboutScroll scroll_;
};

} // namespace mox
