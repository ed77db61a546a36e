/*
 * Splits a message into lines and keeps them newest-first in a deque capped at kMaxLines, dropping
 * lines from the bottom to make room.
 */
#include "windows/MessageLog.h"

#include <vector>

namespace mox {

int TMessageLog::AddMessage(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Splitting stops at kMaxLines lines.
  while (lines.size() < static_cast<size_t>(kMaxLines)) {
    const size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A CRLF text yields the same lines as an LF text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line break that ends the text opens no line of its own.
    if (end == std::string::npos && line.empty() && !lines.empty()) break;
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  int dropped = 0;
  // With 499 lines held and 3 new lines, 2 are dropped from the bottom.
  while (Count() + static_cast<int>(lines.size()) > kMaxLines) {
    lines_.pop_back();
    ++dropped;
  }
  lines_.insert(lines_.begin(), lines.begin(), lines.end());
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
