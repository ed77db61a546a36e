/*
 * Gathers Error boxes while an operation runs: construction puts this object in front of the
 * installed box, Show holds each Error with OK alone and forwards the rest, and destruction shows
 * what was held through the previous box.
 */
#include "level/base/OneErrorBox.h"

#include <exception>
#include <utility>

namespace mox {

TOneErrorBox::TOneErrorBox(std::string operation)
    : previous_(InstalledMessageBox()), operation_(std::move(operation)) {
  SetMessageBox(this);
}

TOneErrorBox::~TOneErrorBox() {
  // Restored before showing, so the summary box is not held by this object.
  SetMessageBox(previous_);
  if (held_.empty()) return;
  const std::string text =
      held_.size() == 1
          ? held_.front()
          : SPrintF("%d errors while %s, listed in the Messages window. The first:\n%s",
                    static_cast<int>(held_.size()), operation_, held_.front());
  try {
    previous_->Show(text, "Error", MB_OK);
  } catch (const std::exception&) {
    // A box that cannot be shown leaves the lines in the Messages window.
  }
}

int TOneErrorBox::Show(const std::string& text, const std::string& caption, int flags) {
  if (caption == "Error" && (flags & MB_TYPEMASK) == MB_OK) {
    held_.push_back(text);
    return IDOK;
  }
  return previous_->Show(text, caption, flags);
}

} // namespace mox
