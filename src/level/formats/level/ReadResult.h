#pragma once
// What a level reader tells its caller: whether the whole file went into the level, and when it
// did not, the first problem met. A level read only in part must never be written over the file
// it came from.

#include <string>

namespace mox {

struct TReadResult {
  bool Complete = true;
  std::string FirstProblem; // empty while Complete

  // Marks the read incomplete; the first problem is the one kept.
  void Problem(const std::string& text) {
    if (!Complete) return;
    Complete = false;
    FirstProblem = text;
  }
};

} // namespace mox
