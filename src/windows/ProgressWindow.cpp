#include "windows/ProgressWindow.h"

#include "platform/QtText.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <chrono>

namespace mox {

namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TProgress::TProgress(QWidget* parent, std::function<int64_t()> clock)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      state_(clock ? std::move(clock) : std::function<int64_t()>(SteadyMs)) {
  setObjectName("Progress");
  setWindowTitle(ToQString(state_.Caption()));
  setModal(false);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressBar);
  setFixedSize(340, 60);
  UpdateBar();
}

void TProgress::SetMsg(const std::string& text) {
  state_.SetMsg(text);
  setWindowTitle(ToQString(state_.Caption()));
}

void TProgress::Reset(int n) {
  state_.Reset(n);
  UpdateBar();
  hide();
}

void TProgress::Step() {
  if (state_.Step()) show();
  UpdateBar();
  // The operation runs on the GUI thread, so the bar is painted here rather than by the loop.
  if (isVisible()) ProgressBar->repaint();
}

void TProgress::UpdateBar() {
  // A range of 0..0 would make the bar a busy indicator; a bar of one step or none stays empty.
  ProgressBar->setRange(0, state_.Maximum() > 0 ? state_.Maximum() : 1);
  ProgressBar->setValue(state_.Position());
}

void TProgress::FormHide() {
  state_.FormHide();
  setWindowTitle(ToQString(state_.Caption()));
}

void TProgress::hideEvent(QHideEvent* event) {
  FormHide();
  QDialog::hideEvent(event);
}

void TProgress::showEvent(QShowEvent* event) {
  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  QDialog::showEvent(event);
}

} // namespace mox
