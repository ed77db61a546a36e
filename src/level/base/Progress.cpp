// The progress calls of the level library, forwarded to the installed progress window.

#include "level/base/Progress.h"

#include "level/base/Messages.h"

namespace mox {

// The one instance the level library calls; window_ starts null, so calls are recorded until
// Install.
TProgressCalls Progress;

void TProgressCalls::SetMsg(const std::string& text) {
  // The text is copied into the task, which may run later on the GUI thread; window_ is read when
  // the task runs, not when it is queued.
  RunOnGuiThread([this, text] {
    if (window_)
      window_->SetMsg(text);
    else
      record_.msgs.push_back(text);
  });
}

void TProgressCalls::Reset(int n) {
  RunOnGuiThread([this, n] {
    if (window_)
      window_->Reset(n);
    else
      record_.resets.push_back(n);
  });
}

void TProgressCalls::Step() {
  RunOnGuiThread([this] {
    if (window_)
      window_->Step();
    else
      ++record_.steps;
  });
}

bool TProgressCalls::TimeElapsed() {
  // Answers at once instead of queuing, so another thread or no window gives false.
  if (!IsGuiThread() || !window_) return false;
  return window_->TimeElapsed();
}

void TProgressCalls::Hide() {
  RunOnGuiThread([this] {
    if (window_)
      window_->Hide();
    else
      ++record_.hides;
  });
}

void TProgressCalls::Install(IProgress* window) {
  window_ = window;
}

void TProgressCalls::ResetRecord() {
  record_ = Record();
  window_ = nullptr;
}

} // namespace mox
