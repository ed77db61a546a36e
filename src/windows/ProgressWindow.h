#pragma once
// The progress window of long loads, saves and calculations, shown only once an operation has
// run for more than two seconds.

#include "level/base/Progress.h"
#include "windows/ProgressState.h"

#include <QDialog>

class QProgressBar;

namespace mox {

class TProgress : public QDialog, public IProgress {
  Q_OBJECT
public:
  // clock: milliseconds of a monotonic clock; by default a steady clock.
  explicit TProgress(QWidget* parent = nullptr, std::function<int64_t()> clock = {});

  void SetMsg(const std::string& text) override;
  void Reset(int n) override;
  void Step() override;
  bool TimeElapsed() override { return state_.TimeElapsed(); }
  void Hide() override { hide(); }

  const TProgressState& State() const { return state_; }

  QProgressBar* ProgressBar;

protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void FormHide();
  void UpdateBar();

  TProgressState state_;
};

} // namespace mox
