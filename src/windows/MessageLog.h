#pragma once
// The lines of the Messages window: newest message first, at most 500 lines. A message of
// several lines ('\n' between them) is that many lines, in its own order.

#include <deque>
#include <string>

namespace mox {

class TMessageLog {
public:
  static constexpr int kMaxLines = 500;

  // Inserts the lines of text at the top, deleting as many lines from the bottom as make room
  // for them (a text of more than 500 lines keeps its first 500). Returns how many lines held
  // before were deleted.
  int AddMessage(const std::string& text);
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int i) const { return lines_.at(static_cast<size_t>(i)); }
  // All lines joined by '\n', line 0 first.
  std::string Text() const;

private:
  std::deque<std::string> lines_;
};

} // namespace mox
