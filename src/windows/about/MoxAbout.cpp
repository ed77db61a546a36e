/*
 * Builds the about dialog's widgets and connects them. A timer ticks the TAboutScroll, and its
 * Offset moves the credits label inside the clipping frame. showEvent fills both texts, sizes the
 * label to the frame's width, restarts the scroll at the top and starts the timer. hideEvent stops
 * the timer, so the credits scroll only while the box is visible. The home button opens
 * kMoxHomePage and beeps when that fails.
 */
#include "windows/about/MoxAbout.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace mox {

TMox_about::TMox_about(QWidget* parent) : QDialog(parent) {
  setObjectName("Mox_about");
  setWindowTitle("About MOX");

  LBVersion = new QLabel(this);
  LBVersion->setObjectName("LBVersion");
  LBVersion->setAlignment(Qt::AlignCenter);
  QFont big = LBVersion->font();
  big.setBold(true);
  // Scales the label's current point size, so 10 pt becomes 13 pt.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  LBVersion->setFont(big);

  // The credits' box clips the label, which is moved within it by hand.
  ScrollBox = new QFrame(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::StyledPanel);
  ScrollBox->setFixedSize(280, 150);
  LBCredits = new QLabel(ScrollBox);
  LBCredits->setObjectName("LBCredits");
  LBCredits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  BNOK = new QPushButton("OK", this);
  BNOK->setObjectName("BNOK");
  BNOK->setDefault(true);
  BNHome = new QPushButton("MOX Home", this);
  BNHome->setObjectName("BNHome");
  // Only OK answers Enter; the home button never becomes the default.
  BNHome->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BNHome);
  buttons->addStretch(1);
  buttons->addWidget(BNOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LBVersion);
  layout->addWidget(ScrollBox, 0, Qt::AlignHCenter);
  layout->addLayout(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Timer = new QTimer(this);
  Timer->setInterval(kAboutTickMs);
  connect(Timer, &QTimer::timeout, this, &TMox_about::TimerTimer);
  connect(BNOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BNHome, &QPushButton::clicked, this, &TMox_about::BNHomeClick);
}

void TMox_about::showEvent(QShowEvent* event) {
  LBCredits->setText(ToQString(AboutCredits()));
  // The label gets the frame's width before adjustSize, so its height is computed for wrapped
  // lines in that width; Tick compares that height with the offset to tell when the text has left
  // the box.
  LBCredits->setFixedWidth(ScrollBox->width());
  LBCredits->adjustSize();
  LBVersion->setText(ToQString(AboutVersionText()));
  scroll_.Start();
  LBCredits->move(0, scroll_.Offset);
  Timer->start();
  QDialog::showEvent(event);
}

void TMox_about::hideEvent(QHideEvent* event) {
  Timer->stop();
  QDialog::hideEvent(event);
}

void TMox_about::TimerTimer() {
  scroll_.Tick(LBCredits->height(), ScrollBox->height());
  LBCredits->move(0, scroll_.Offset);
}

void TMox_about::BNHomeClick() {
  if (!QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMoxHomePage)))) QApplication::beep();
}

} // namespace mox
