#pragma once
// The one way the program replaces a file on disk: the new content goes to a temporary file
// beside the target, and Commit syncs it, renames it over the target and syncs the folder, so
// that neither a failed write nor a crash or power loss right after the save ever leaves the
// target half-written. A file destroyed without Commit removes its temporary file.

#include <string>
#include <string_view>

namespace mox {

class TReplacingFile {
public:
  // Creates the temporary file in the folder of `target`, a disk path taken as it is. The
  // result keeps the permissions of the file it replaces, or gets the usual ones. Raises
  // EInOutError "Cannot create file " + target + ": " + the reason.
  explicit TReplacingFile(std::string target);
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  ~TReplacingFile();

  // Writes all of data at the end of the temporary file; raises EInOutError "Cannot write
  // file " + target + ": " + the reason.
  void Write(std::string_view data);
  // Syncs and closes the temporary file, renames it over the target and syncs the folder.
  // Raises EInOutError on failure, and the target is then left as it was.
  void Commit();

  const std::string& Target() const { return target_; }
  // The temporary file, for writers that write it through a file object of their own.
  const std::string& TempPath() const { return temp_; }

private:
  [[noreturn]] void Fail(const char* what, int err) const;

  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

} // namespace mox
