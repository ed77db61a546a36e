#pragma once
// A step hook of the replacing writer (installed by TStepHook) that fails the n-th rename of a
// save, as fault injection on the rename system call would.

#include "DiskFull.h"
#include "level/files/ReplacingFile.h"

#include <memory>
#include <string>

namespace moxtest {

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
