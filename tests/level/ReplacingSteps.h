#pragma once
// The replacing writer's steps made to fail, for tests of failed saves: a hook installed for the
// life of an object, and a hook that fails the n-th rename of a save as fault injection on the
// rename system call would.

#include "level/files/ReplacingFile.h"

#include <memory>
#include <string>
#include <utility>

namespace moxtest {

// Installs a step hook for the life of the object.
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

// Fails the n-th step that renames a file (Rename, RenameBackup, Restore), counted from 1 in the
// counter given, with the error err; every other step goes ahead.
inline mox::TReplacingStepHook FailNthRename(int n, int err, std::shared_ptr<int> renames) {
  return [n, err, renames](mox::TReplacingStep step, const std::string&, const std::string&) {
    if (step != mox::TReplacingStep::Rename && step != mox::TReplacingStep::RenameBackup &&
        step != mox::TReplacingStep::Restore)
      return 0;
    return ++*renames == n ? err : 0;
  };
}

} // namespace moxtest
