#pragma once
// The logic of the progress window: the bar's range and position, and the rule that the window
// appears only once an operation has run for more than two seconds.

#include <cstdint>
#include <functional>
#include <string>

namespace mox {

class TProgressState {
public:
  // clock: milliseconds of a monotonic clock.
  explicit TProgressState(std::function<int64_t()> clock) : clock_(std::move(clock)) {}

  static constexpr int kScaledSteps = 300;
  static constexpr int kScaleFrom = 5001;
  static constexpr int kDelayMs = 2000;

  // The caption becomes "Progress - " + text.
  void SetMsg(const std::string& text) { caption_ = "Progress - " + text; }
  // Position 0; maximum n - 1, or 300 (scaled) for n >= 5001; restarts the time; not shown.
  void Reset(int n);
  // Advances the bar. Returns true when the window is to be shown now (the first step after more
  // than 2000 ms since Reset).
  bool Step();
  // More than 2000 ms since Reset.
  bool TimeElapsed() const { return clock_() - start_ > kDelayMs; }
  // The window was hidden: the caption loses its text.
  void FormHide() { caption_ = "Progress - "; }

  const std::string& Caption() const { return caption_; }
  int Position() const { return position_; }
  int Maximum() const { return maximum_; }
  bool Shown() const { return shown_; }
  bool Scaled() const { return scaled_; }
  int Total() const { return total_; }
  int Counter() const { return counter_; }

private:
  std::function<int64_t()> clock_;
  std::string caption_ = "Progress";
  int64_t start_ = 0;
  bool shown_ = false;
  int total_ = 0;
  int counter_ = 0;
  bool scaled_ = false;
  int position_ = 0;
  int maximum_ = 0;
};

} // namespace mox
