#pragma once
// Files that are replaced together, as a pair of files that must agree: either every one of them
// is put in place, or none is. Each file's new content goes to its temporary file first
// (TReplacingFile), before anything is replaced; Commit then puts them in place one after the
// other, keeping a backup copy of each old file until the last one is in place, and when one
// cannot be put in place it puts those before it back from their copies. A removal can stand in
// the group for a file whose new content is none.

#include "level/files/ReplacingFile.h"

#include <memory>
#include <string>
#include <vector>

namespace mox {

class TReplacingGroup {
public:
  TReplacingGroup();
  TReplacingGroup(const TReplacingGroup&) = delete;
  TReplacingGroup& operator=(const TReplacingGroup&) = delete;
  ~TReplacingGroup();

  // The file at path (as the file layer names it, ResolveDiskPath) is to be replaced by text:
  // its temporary file is created and written now. Raises EInOutError as TReplacingFile does
  // (Failed and Reason then tell it), and nothing is replaced.
  void AddText(const std::string& path, std::string_view text);
  // The file at path is to be removed (a link itself, not the file it names); a file that is
  // not there is no fault.
  void AddRemoval(const std::string& path);
  // Makes the folder at path (a disk path) and those above it that are missing, for files of
  // the group to go into. A folder made so goes again, when empty, should the group not be put
  // in place (a failed Commit, or none). Raises EInOutError "Cannot create folder " + path + ":
  // " + the reason.
  void AddFolder(const std::string& path);

  // Puts every file in place, in the order added, and empties the group. Raises EInOutError with
  // the failing step's message when one cannot be, after every file before it was put back as
  // it was and every temporary file removed; Failed and Reason then tell it.
  void Commit();
  // The path (as given) of the file that could not be written or put in place, or empty.
  const std::string& Failed() const { return failed_; }
  // Why: the system's reason ("No space left on device"), and when a file before it could not
  // be put back either, "; " and that file's path and reason, and where its old file is kept:
  // under the first free one of its name + ".~1", ".~2" and so on, which no save removes.
  const std::string& Reason() const { return reason_; }
  // Whether, after a failure, every file is as it was before Commit (every one put in place
  // before the failed one was put back).
  bool Restored() const { return restored_; }

private:
  struct TItem;
  // Notes the failure of item (its path) with the message of its error.
  void Fail(const std::string& path, const std::string& disk, const std::string& message);

  // Removes the folders AddFolder made, the innermost first, as far as they are empty.
  void RemoveMadeFolders();

  std::vector<std::unique_ptr<TItem>> items_;
  std::vector<std::string> madeFolders_; // in the order made, outermost first
  std::string failed_;
  std::string reason_;
  bool restored_ = true;
};

} // namespace mox
