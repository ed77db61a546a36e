/*
 * Swaps itself in as the message box for its lifetime and back out on destruction, so nested
 * instances restore in reverse order.
 */
#include "automation/core/ClientErrors.h"

#include "level/base/TextUtils.h"

namespace mox {

TErrorsToClient::TErrorsToClient() : previous_(InstalledMessageBox()) {
  SetMessageBox(this);
}

TErrorsToClient::~TErrorsToClient() {
  SetMessageBox(previous_);
}

int TErrorsToClient::Show(const std::string& text, const std::string& caption, int flags) {
  // Only an OK-only box captioned "Error" is kept and answered IDOK; any other box goes to the box
  // installed before.
  if (caption == "Error" && (flags & MB_TYPEMASK) == MB_OK) {
    errors_.emplace_back(TrimBlanks(text));
    return IDOK;
  }
  return previous_->Show(text, caption, flags);
}

std::string TErrorsToClient::Text() const {
  std::string text;
  for (const std::string& e : errors_) {
    if (!text.empty()) text += "; ";
    text += e;
  }
  return text;
}

} // namespace mox
