#pragma once
// Failed writes for tests, made by the file layer itself, so that they hold for every user, root
// included: a full disk (while a TDiskFull lives, every file the program writes through the file
// layer fails once it would grow beyond a few bytes), and a step of the replacing writer refused
// as the system would refuse it (TStepHook).

#include "level/files/ReplacingFile.h"

#include <cstdint>
#include <utility>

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

// Installs a step hook of the replacing writer for the life of the object.
class TStepHook {
public:
  explicit TStepHook(mox::TReplacingStepHook hook)
      : old_(mox::SetReplacingStepHook(std::move(hook))) {}
  ~TStepHook() { mox::SetReplacingStepHook(std::move(old_)); }
  TStepHook(const TStepHook&) = delete;
  TStepHook& operator=(const TStepHook&) = delete;

private:
  mox::TReplacingStepHook old_;
};

} // namespace moxtest
