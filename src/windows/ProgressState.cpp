#include "windows/ProgressState.h"

namespace mox {

void TProgressState::Reset(int n) {
  position_ = 0;
  scaled_ = n >= kScaleFrom;
  maximum_ = scaled_ ? kScaledSteps : n - 1;
  total_ = n;
  counter_ = 0;
  start_ = clock_();
  shown_ = false;
}

bool TProgressState::Step() {
  bool showNow = false;
  if (!shown_ && TimeElapsed()) {
    shown_ = true;
    showNow = true;
  }
  if (scaled_) {
    // Steps beyond the announced total keep the bar at its end.
    if (counter_ < total_) ++counter_;
    position_ = static_cast<int>(static_cast<int64_t>(counter_) * kScaledSteps / total_);
  } else if (position_ < maximum_) {
    // The bar stops at its maximum instead of wrapping.
    ++position_;
  }
  return showNow;
}

} // namespace mox
