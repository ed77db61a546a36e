#pragma once
// The one way the program replaces a file on disk: the new content goes to a temporary file
// beside the target, and Commit syncs it, renames it over the target and syncs the folder, so
// that neither a failed write nor a crash or power loss right after the save ever leaves the
// target half-written. A file destroyed without Commit removes its temporary file. A target that
// is a symbolic link is followed: the file it names is replaced and the link stays.

#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

// The file a write to `path` replaces: a symbolic link is followed, link after link (a relative
// one from its own folder), to the path it names, which need not exist yet; any other path is
// given back as it is. Raises EInOutError "Cannot replace file " + path + ": " + the reason for
// a loop of links.
std::string ResolveLinks(const std::string& path);

// For tests of failed writes, whoever runs them: while a limit of n bytes is set (n >= 0), a
// write into a replacing file's temporary file beyond its first n bytes fails as on a full disk.
// A negative limit removes it. The previous limit is returned.
int64_t SetReplacingWriteLimit(int64_t bytes);

// True for the name of a temporary file that a replacing file makes beside its target: "." +
// the target's name + ".~mox-" + six letters or digits. The mark "~mox-" keeps every other file
// out, a user's own hidden files included. One is left behind only when the
// program was killed during a save, so whatever lists a folder's files for the game leaves it
// out. A folder before the name (up to the last slash or backslash) is ignored.
bool IsReplacingTempName(std::string_view path);

class TReplacingFile {
public:
  // Creates the temporary file in the folder of the file `target` stands for (a disk path, a
  // link followed). The result keeps the permissions of the file it replaces, or gets the usual
  // ones. Raises EInOutError "Cannot create file " + target + ": " + the reason.
  explicit TReplacingFile(std::string target);
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  ~TReplacingFile();

  // Writes all of data at the current position of the temporary file (its end, unless Seek
  // moved it); raises EInOutError "Cannot write file " + target + ": " + the reason.
  void Write(std::string_view data);
  // The current position, and a move to an absolute one, in the temporary file.
  int64_t Position() const { return pos_; }
  void Seek(int64_t position);
  // Syncs and closes the temporary file, renames it over the target and syncs the folder.
  // Raises EInOutError on failure, and the target is then left as it was.
  void Commit();

  // The target as given.
  const std::string& Target() const { return target_; }
  // The file that Commit replaces: the target with its links followed.
  const std::string& Replaced() const { return replaced_; }

private:
  [[noreturn]] void Fail(const char* what, int err) const;

  std::string target_;
  std::string replaced_;
  std::string temp_;
  int fd_ = -1;
  int64_t pos_ = 0;
};

} // namespace mox
