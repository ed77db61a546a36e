#pragma once
// A full disk for tests of failed writes: while a TDiskFull lives, every file the program writes
// through the file layer fails once it would grow beyond a few bytes, as on a full disk. The
// failure comes from the file layer itself, so it holds for every user, root included.

#include "level/files/ReplacingFile.h"

#include <cstdint>

namespace moxtest {

class TDiskFull {
public:
  explicit TDiskFull(int64_t bytes = 16) : old_(mox::SetReplacingWriteLimit(bytes)) {}
  ~TDiskFull() { mox::SetReplacingWriteLimit(old_); }
  TDiskFull(const TDiskFull&) = delete;
  TDiskFull& operator=(const TDiskFull&) = delete;

private:
  int64_t old_;
};

} // namespace moxtest
