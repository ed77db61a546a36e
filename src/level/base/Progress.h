#pragma once
// The progress calls of long loads, saves and calculations. The level library calls them through
// the global `Progress`; the upper layer installs the progress window behind it at start-up.
// The callers' protocol: SetMsg, Reset(n), then Step up to n times, then Hide.

#include <string>
#include <vector>

namespace mox {

// The progress window as the level library sees it.
class IProgress {
public:
  virtual ~IProgress() = default;
  // The caption becomes "Progress - " + text.
  virtual void SetMsg(const std::string& text) = 0;
  // Starts an operation of n steps; the window is hidden until it has run for over 2 s.
  virtual void Reset(int n) = 0;
  // Advances the bar one step (showing the window once the operation has run for over 2 s).
  virtual void Step() = 0;
  // True when more than 2000 ms passed since Reset.
  virtual bool TimeElapsed() = 0;
  // Hides the window.
  virtual void Hide() = 0;
};

// The calls that the level library makes. They go to the installed window; with none installed
// they are recorded. Calls from a thread other than the GUI thread are queued for it (and
// TimeElapsed gives false there).
class TProgressCalls {
public:
  void SetMsg(const std::string& text);
  void Reset(int n);
  void Step();
  bool TimeElapsed();
  void Hide();

  // Installs the window (referred to, not owned); null restores the recording default.
  void Install(IProgress* window);

  // What the recording default saw, for tests.
  struct Record {
    std::vector<std::string> msgs;
    std::vector<int> resets;
    int steps = 0;
    int hides = 0;
  };
  const Record& Recorded() const { return record_; }
  // Empties the record and restores the default.
  void ResetRecord();

private:
  IProgress* window_ = nullptr;
  Record record_;
};

extern TProgressCalls Progress;

} // namespace mox
