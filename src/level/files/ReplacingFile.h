#pragma once
// The one way the program replaces a file on disk: the new content goes to a temporary file
// beside the target, and Commit syncs it, renames it over the target and syncs the folder, so
// that neither a failed write nor a crash or power loss during or right after the save ever
// leaves the target half-written or missing. A file destroyed without Commit removes its
// temporary file. A target that is a symbolic link is followed: the file it names is replaced
// and the link stays. A replacing file may keep a backup of the file it replaces: made at
// Commit, once the new content is whole, without moving the old file away, and put in place of
// an older backup only once the new file is in place.
//
// What it may replace: a regular file the user may write, as a plain write would, or a name that
// is free. A FIFO, a socket, a device or a folder standing at the target is refused and left as
// it is. A new file gets the permissions the user's umask gives (0666 & ~umask); a replaced one
// keeps its own. A save removes what saves of the same file killed before left behind (their
// marked temporary files beside it and beside its backup) when it starts.
#include "level/base/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mox {

// Raised by Commit when the backup could not be made and its OnFail answered false: nothing was
// replaced, and the caller stops the save without an error of its own.
class ESaveStopped : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// The backup a replacing file keeps of the file it replaces.
struct TReplacingBackup {
  // The backup's disk path; empty for none.
  std::string Name;
  // Asked with the reason (the system's text) when the backup cannot be made: true replaces the
  // file without a backup, false stops the commit with ESaveStopped. Without it the commit fails
  // with EInOutError "Cannot make the backup copy " + Name + ": " + the reason. While it is asked
  // the old file is in the target's place or, where the backup could not take its name once the
  // target was replaced, kept under the name OnKept tells of, which no save removes, until the
  // answer puts it back (false) or lets it go (true); where it cannot be kept so, it goes back in
  // the target's place and the commit fails as it does without OnFail.
  std::function<bool(const std::string& reason)> OnFail;
  // Told in place of an error when the backup cannot take its name once the target is replaced
  // and the old file cannot go back in the target's place either (OnFail absent or false): the
  // target then holds the new content, the save went through without a backup, and the text
  // says where the old file is kept (a link or a copy under the first free one of Name + ".~1",
  // ".~2" and so on, which no save removes nor replaces) and that an older backup is as it was.
  // Without it Commit raises EInOutError with that text.
  std::function<void(const std::string& text)> OnKept;
};

// Puts a copy of the file at path under the name backup, replacing an older backup in one step
// and leaving the file where it is: a hard link to it under a temporary name beside the backup,
// or where no link can be made a copy written there, then renamed to the backup's name. Links
// are not followed at backup: a link standing there is replaced. Raises EInOutError "Cannot make
// the backup copy " + backup + ": " + the reason; no temporary file is then left.
void MakeBackupCopyOf(const std::string& path, const std::string& backup);

// The steps with which a save puts files in place, for tests of saves killed or failed at any of
// them: Check tests whether the user may write the file that is replaced (from; to is empty),
// Link and Copy make the backup's temporary file from the old file (and the file kept in its
// stead, see TReplacingBackup::OnKept), Rename puts the new content in the target's place,
// RenameBackup then puts the backup's temporary file in the backup's place, and Restore puts it
// back in the target's place when that failed and the save is undone.
enum class TReplacingStep { Link, Copy, RenameBackup, Rename, Check, Restore };
// Called before each step with the step and its paths (from, to); a result other than 0 (an
// errno value) makes the step fail with that error, as though the system had refused it (for
// Check: as though the user had no right to write the file).
using TReplacingStepHook =
    std::function<int(TReplacingStep step, const std::string& from, const std::string& to)>;
// For tests: installs the hook (an empty one removes it) and returns the previous one.
TReplacingStepHook SetReplacingStepHook(TReplacingStepHook hook);
// The error the installed hook makes the step fail with, or 0: for the steps of other savers
// that put files in place (the files replaced together, ReplacingGroup.h).
int ReplacingStepFault(TReplacingStep step, const std::string& from, const std::string& to);

// Keeps the file at path also under a plain name that no save removes nor replaces, without a
// rename: the first free one of base + ".~1", ".~2" and so on (a base as long as the folder's
// longest name gives up its last bytes to the number), as a hard link or, where none can be
// made, a copy (its name in kept). 0, or the errno value of the failure (and no file is made).
// The file at path stays where it is.
int KeepUnderFreeName(const std::string& path, const std::string& base, std::string& kept);

// The file a write to `path` replaces: a symbolic link is followed, link after link (a relative
// one from its own folder), to the path it names, which need not exist yet; any other path is
// given back as it is. Raises EInOutError "Cannot replace file " + path + ": " + the reason for
// a loop of links.
std::string ResolveLinks(const std::string& path);

// Raises EInOutError when a save may not replace the file at path (links followed): path + " is
// not a regular file" for a FIFO, a socket, a device or a folder, and "Cannot replace file " +
// path + ": " + the reason when the user may not write it (as a plain write would be refused:
// "Permission denied") or for a loop of links. A missing file may be made. Callers ask it before
// they write or make anything else for the save; the replacing file asks it again.
void CheckMayReplace(const std::string& path);

// For tests of failed writes, whoever runs them: while a limit of n bytes is set (n >= 0), a
// write into a replacing file's temporary file beyond its first n bytes fails as on a full disk.
// A negative limit removes it. The previous limit is returned.
int64_t SetReplacingWriteLimit(int64_t bytes);

// True for the name of a temporary file that a replacing file (or its backup) makes beside its
// target: "." + the target's name + ".~mox-" + six letters or digits, where a target's name too
// long for that is cut to fit the folder's longest name and ended with "~" and eight hexadecimal
// digits of a digest of the whole name. The mark "~mox-" keeps
// every other file out, a user's own hidden files included. One is left behind only when the
// program was killed during a save, so whatever lists a folder's files for the game leaves it
// out. A folder before the name (up to the last slash or backslash) is ignored.
bool IsReplacingTempName(std::string_view path);

// Makes a new empty file (permissions 0600) beside the file at path under a temporary name of
// the replacing files (IsReplacingTempName), one that the leftover clean-up of saves of that file
// knows; its path. Raises EInOutError "Cannot create file " + path + ": " + the reason.
std::string MakeTempFileBeside(const std::string& path);

class TReplacingFile {
public:
  // Creates the temporary file in the folder of the file `target` stands for (a disk path, a
  // link followed), once the leftovers of killed saves of it (and of its backup) are removed.
  // The result keeps the permissions of the file it replaces, or gets those of the umask. Raises
  // the errors of CheckMayReplace, or EInOutError "Cannot create file " + target + ": " + the
  // reason. With a backup name, Commit keeps the file it replaces (when there is one) under that
  // name.
  explicit TReplacingFile(std::string target, TReplacingBackup backup = {});
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  ~TReplacingFile();

  // Writes all of data at the current position of the temporary file (its end, unless Seek
  // moved it); raises EInOutError "Cannot write file " + target + ": " + the reason.
  void Write(std::string_view data);
  // The current position, and a move to an absolute one, in the temporary file.
  int64_t Position() const { return pos_; }
  void Seek(int64_t position);
  // Syncs and closes the temporary file, makes the backup's temporary file (a hard link to the
  // file it replaces, or a copy), renames the new file over the target, then the backup's over
  // the older backup, and syncs the folders. At every moment the target is the old file or the
  // new one, whole. Raises EInOutError on failure (or ESaveStopped, see TReplacingBackup), and
  // the target and the older backup are then left as they were: when the backup cannot take its
  // name after the target was replaced, OnFail decides whether the new file stays (without a
  // backup) or the old one is put back; when that fails too, see TReplacingBackup::OnKept.
  void Commit();

  // The target as given.
  const std::string& Target() const { return target_; }
  // The file that Commit replaces: the target with its links followed.
  const std::string& Replaced() const { return replaced_; }

private:
  [[noreturn]] void Fail(const char* what, int err) const;
  // After the target was replaced, the backup's temporary file (holding the old file) could not
  // take the backup's name, for reason: asks OnFail and keeps the new file or puts the old one
  // back; see Commit.
  void KeepOrRestore(const std::string& backupTemp, int& backupLock, const std::string& reason);

  std::string target_;
  TReplacingBackup backup_;
  std::string replaced_;
  std::string temp_;
  int fd_ = -1;
  int lock_ = -1; // held on the temporary file while it is in use
  int64_t pos_ = 0;
};

} // namespace mox
