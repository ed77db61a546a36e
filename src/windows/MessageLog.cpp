#include "windows/MessageLog.h"

namespace mox {

bool TMessageLog::AddMessage(const std::string& text) {
  bool dropped = false;
  while (Count() >= kMaxLines) {
    lines_.pop_back();
    dropped = true;
  }
  lines_.push_front(text);
  return dropped;
}

std::string TMessageLog::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines_[i];
  }
  return text;
}

} // namespace mox
