#pragma once
// The lines of the Messages window: newest first, at most 500.

#include <deque>
#include <string>

namespace mox {

class TMessageLog {
public:
  static constexpr int kMaxLines = 500;

  // Deletes the last line when 500 or more are held, then inserts text as line 0. Returns
  // whether a line was deleted.
  bool AddMessage(const std::string& text);
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int i) const { return lines_.at(static_cast<size_t>(i)); }
  // All lines joined by '\n', line 0 first.
  std::string Text() const;

private:
  std::deque<std::string> lines_;
};

} // namespace mox
