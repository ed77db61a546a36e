#include "level/files/ReplacingFile.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mox {

namespace {

std::atomic<int64_t> g_writeLimit{-1};

// Set and called by the thread that saves (tests only).
TReplacingStepHook& StepHook() {
  static TReplacingStepHook hook;
  return hook;
}

// The error a test makes the step fail with, or 0.
int Step(TReplacingStep step, const std::string& from, const std::string& to) {
  const TReplacingStepHook& hook = StepHook();
  return hook ? hook(step, from, to) : 0;
}

// What a temporary file's name holds after the name of the file it stands in for: the mark that
// no other file has, then a random part of six letters or digits.
constexpr char kTempMark[] = ".~mox-";
constexpr size_t kTempMarkLength = sizeof(kTempMark) - 1;
constexpr size_t kTempRandomLength = 6;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The random part of a temporary file's name: six letters or digits.
std::string RandomPart() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                      static_cast<uint64_t>(::getpid())};
  std::string part(kTempRandomLength, '0');
  for (char& c : part)
    c = kChars[random() % (sizeof(kChars) - 1)];
  return part;
}

// The longest file name the folder takes, in bytes.
size_t LongestName(const std::string& folder) {
  const long max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

// What the temporary files of the file at path are named before their random part: "." + the
// file's name + the mark. Where that would make a name longer than the folder takes, the file's
// name is cut and a digest of the whole name (eight hexadecimal digits) ends the cut part, so that
// files whose long names start alike keep temporary names apart.
std::string TempStart(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = path.substr(folder.size());
  const size_t longest = LongestName(folder);
  if (1 + name.size() + kTempMarkLength + kTempRandomLength <= longest)
    return folder + "." + name + kTempMark;
  uint32_t digest = 2166136261u; // FNV-1a
  for (const unsigned char c : name)
    digest = (digest ^ c) * 16777619u;
  char hex[10];
  std::snprintf(hex, sizeof hex, "~%08x", static_cast<unsigned>(digest));
  const size_t room = longest - 1 - kTempMarkLength - kTempRandomLength - (sizeof hex - 1);
  return folder + "." + name.substr(0, room) + hex + kTempMark;
}

// Creates a new temporary file beside path with the permissions mode (less the umask); its
// descriptor (and its name in name), or -1 with errno set.
int CreateTempBeside(const std::string& path, std::string& name, mode_t mode) {
  const std::string start = TempStart(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = start + RandomPart();
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      name = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// A lock on the file at path that tells other saves the temporary file is in use: it is held
// until DropLock, or until the process ends however it ends. -1 when it cannot be taken.
int HoldLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void DropLock(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Removes the temporary files that saves of path killed before left beside it: its own marked
// names only, and only those no running save holds.
void RemoveLeftoversOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string start = TempStart(path).substr(folder.size());
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  std::vector<std::string> leftovers;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() == start.size() + kTempRandomLength && name.starts_with(start) &&
        IsReplacingTempName(name))
      leftovers.emplace_back(folder + std::string(name));
  }
  ::closedir(dir);
  for (const std::string& leftover : leftovers) {
    struct stat st {};
    if (::lstat(leftover.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    int lock = HoldLock(leftover);
    if (lock >= 0) ::unlink(leftover.c_str());
    DropLock(lock);
  }
}

// Writes all of data at the descriptor's position, which is pos bytes into the file, keeping
// the test's write limit; 0, or the errno value of the failure.
int WriteAll(int fd, std::string_view data, int64_t& pos) {
  const int64_t limit = g_writeLimit.load();
  bool full = false;
  if (limit >= 0 && pos + static_cast<int64_t>(data.size()) > limit) {
    // What fits goes in, as on a disk that fills up during the write.
    data = data.substr(0, static_cast<size_t>(pos < limit ? limit - pos : 0));
    full = true;
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
    pos += n;
  }
  return full ? ENOSPC : 0;
}

// Makes a rename in the folder durable. A folder that cannot be opened or synced (some file
// systems refuse) costs nothing but that durability, so it is not an error.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A hard link to the file at path under a new temporary name beside backup (in name); 0, or the
// errno value of the failure.
int LinkBeside(const std::string& path, const std::string& backup, std::string& name) {
  // A new temporary file finds a free name; the link takes it once the placeholder is gone.
  // Another file taking the name in between only costs a retry.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string free;
    const int fd = CreateTempBeside(backup, free, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(free.c_str());
    int err = Step(TReplacingStep::Link, path, free);
    if (err == 0 && ::link(path.c_str(), free.c_str()) != 0) err = errno;
    if (err == 0) {
      name = std::move(free);
      return 0;
    }
    if (err != EEXIST) return err;
  }
  return EEXIST;
}

// Copies the file at path into the new file open at out, with its permissions and times, and
// syncs it; 0, or the errno value of the failure. The step hook is asked as for Copy (to).
int CopyInto(const std::string& path, int out, const std::string& to) {
  int err = Step(TReplacingStep::Copy, path, to);
  const int in = err ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (!err && in < 0) err = errno;
  struct stat st {};
  if (!err && ::fstat(in, &st) == 0) ::fchmod(out, st.st_mode & 07777);
  int64_t pos = 0;
  char buf[1 << 16];
  while (!err) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    err = WriteAll(out, std::string_view(buf, static_cast<size_t>(n)), pos);
  }
  if (in >= 0) ::close(in);
  if (!err) {
    // The copy keeps the old file's times, so that put back in its place it is the file as the
    // user had it.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  if (!err && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  return err;
}

// A copy of the file at path, with its permissions and times, synced, under a new temporary name
// beside backup (in name); 0, or the errno value of the failure (and no file is left).
int CopyBeside(const std::string& path, const std::string& backup, std::string& name) {
  std::string temp;
  const int out = CreateTempBeside(backup, temp, 0600);
  if (out < 0) return errno;
  if (const int err = CopyInto(path, out, temp)) {
    ::unlink(temp.c_str());
    return err;
  }
  name = std::move(temp);
  return 0;
}

} // namespace

int KeepUnderFreeName(const std::string& path, const std::string& backup, std::string& kept) {
  const std::string folder = FolderOf(backup);
  const std::string backupName = backup.substr(folder.size());
  const size_t longest = LongestName(folder);
  for (int n = 1; n < 1000; ++n) {
    // A backup whose name is as long as the folder takes gives up its last bytes to the number.
    const std::string number = ".~" + std::to_string(n);
    const std::string name =
        folder + backupName.substr(0, std::min(backupName.size(), longest - number.size())) +
        number;
    int err = Step(TReplacingStep::Link, path, name);
    if (err == 0 && ::link(path.c_str(), name.c_str()) != 0) err = errno;
    if (err == EEXIST) continue;
    if (err != 0) {
      // Neither the link nor the copy ever replaces a file: a name taken goes to the next.
      const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (out < 0 && errno == EEXIST) continue;
      if (out < 0) return errno;
      err = CopyInto(path, out, name);
      if (err != 0) {
        ::unlink(name.c_str());
        return err;
      }
    }
    kept = name;
    return 0;
  }
  return EEXIST;
}

namespace {

// The text that says what is where once the old file, kept as kept, could take neither the
// backup's name nor the target's place (for the reasons given).
std::string KeptText(const std::string& kept, const std::string& backup, const std::string& target,
                     const std::string& reason, const std::string& backReason) {
  std::string text = "Cannot make the backup copy " + backup + ": " + reason +
                     ", nor put the old file back: " + backReason + ". " + target +
                     " holds the new content; the old file is kept as " + kept;
  struct stat st {};
  if (::lstat(backup.c_str(), &st) == 0)
    text += ", and the older backup " + backup + " is as it was";
  return text + ".";
}

// Where the backup's temporary file temp could take neither the backup's name nor the target's
// place (for the reasons given), keeps it under a free name (see KeepUnderFreeName): the
// temporary name is one the next save removes as a leftover. The text that says what is where.
std::string KeepOldFile(const std::string& temp, const std::string& backup,
                        const std::string& target, const std::string& reason,
                        const std::string& backReason) {
  std::string kept;
  const int err = KeepUnderFreeName(temp, backup, kept);
  if (err != 0)
    return "Cannot make the backup copy " + backup + ": " + reason +
           ", nor put the old file back: " + backReason + ". " + target +
           " holds the new content; the old file is kept only as " + temp +
           " (no other name could be made: " + ErrnoText(err) + "), which the next save of " +
           target + " removes: move it elsewhere before then.";
  ::unlink(temp.c_str());
  return KeptText(kept, backup, target, reason, backReason);
}

// The backup's temporary file beside backup, made from the file at path (in name): a hard link,
// or a copy where no link can be made; 0, or the errno value of the failure.
int MakeBackupTemp(const std::string& path, const std::string& backup, std::string& name) {
  int err = LinkBeside(path, backup, name);
  // A file system without hard links (or one that refuses this one) gets a copy; when the
  // copy fails too, its reason is the one given.
  if (err != 0) err = CopyBeside(path, backup, name);
  return err;
}

// MakeBackupCopyOf without the message: 0, or the errno value of the failure.
int PutBackup(const std::string& path, const std::string& backup) {
  std::string temp;
  int err = MakeBackupTemp(path, backup, temp);
  if (err != 0) return err;
  int lock = HoldLock(temp);
  err = Step(TReplacingStep::RenameBackup, temp, backup);
  if (err == 0 && std::rename(temp.c_str(), backup.c_str()) != 0) err = errno;
  DropLock(lock);
  if (err != 0) {
    ::unlink(temp.c_str());
    return err;
  }
  SyncFolder(FolderOf(backup));
  return 0;
}

// The text of the symbolic link at path, or false when path is no link.
bool ReadLink(const std::string& path, std::string& text) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  std::string buf(256, '\0');
  while (true) {
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      text = std::move(buf);
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

} // namespace

std::string ResolveLinks(const std::string& path) {
  // As many links as the system itself follows in one path.
  constexpr int kMaxLinks = 40;
  std::string p = path;
  std::string link;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    if (!ReadLink(p, link)) return p;
    p = !link.empty() && link[0] == '/' ? link : FolderOf(p) + link;
  }
  throw EInOutError("Cannot replace file " + path + ": " + ErrnoText(ELOOP));
}

namespace {

// The check of CheckMayReplace on the file replaced, the link at given followed to it.
void CheckReplaced(const std::string& given, const std::string& replaced) {
  struct stat st {};
  if (::stat(replaced.c_str(), &st) != 0) return; // a free name, or one the folder refuses
  if (!S_ISREG(st.st_mode)) throw EInOutError(given + " is not a regular file");
  // The rename needs only the folder's permission: the file's own is asked as a write would.
  int err = Step(TReplacingStep::Check, replaced, std::string());
  if (err == 0 && ::faccessat(AT_FDCWD, replaced.c_str(), W_OK, AT_EACCESS) != 0) err = errno;
  if (err != 0) throw EInOutError("Cannot replace file " + given + ": " + ErrnoText(err));
}

} // namespace

void CheckMayReplace(const std::string& path) {
  CheckReplaced(path, ResolveLinks(path));
}

bool IsReplacingTempName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "." + a name of at least one character + the mark + the random part.
  if (name.size() < 2 + kTempMarkLength + kTempRandomLength || name.front() != '.') return false;
  const std::string_view random = name.substr(name.size() - kTempRandomLength);
  if (name.substr(name.size() - kTempRandomLength - kTempMarkLength, kTempMarkLength) != kTempMark)
    return false;
  for (const char c : random)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void MakeBackupCopyOf(const std::string& path, const std::string& backup) {
  if (const int err = PutBackup(path, backup))
    throw EInOutError("Cannot make the backup copy " + backup + ": " + ErrnoText(err));
}

std::string MakeTempFileBeside(const std::string& path) {
  std::string name;
  const int fd = CreateTempBeside(path, name, 0600);
  if (fd < 0) throw EInOutError("Cannot create file " + path + ": " + ErrnoText(errno));
  ::close(fd);
  return name;
}

int ReplacingStepFault(TReplacingStep step, const std::string& from, const std::string& to) {
  return Step(step, from, to);
}

TReplacingStepHook SetReplacingStepHook(TReplacingStepHook hook) {
  TReplacingStepHook old = std::move(StepHook());
  StepHook() = std::move(hook);
  return old;
}

int64_t SetReplacingWriteLimit(int64_t bytes) {
  return g_writeLimit.exchange(bytes < 0 ? -1 : bytes);
}

TReplacingFile::TReplacingFile(std::string target, TReplacingBackup backup)
    : target_(std::move(target)), backup_(std::move(backup)) {
  try {
    replaced_ = ResolveLinks(target_);
  } catch (const EInOutError&) {
    Fail("Cannot create file ", ELOOP);
  }
  CheckReplaced(target_, replaced_);
  // What saves of the file killed before left beside it and its backup goes before this save
  // makes its own temporary files: never a temporary file a running save holds, nor one this
  // save or a group of files replaced together makes later.
  RemoveLeftoversOf(replaced_);
  if (!backup_.Name.empty()) RemoveLeftoversOf(backup_.Name);
  struct stat st {};
  const bool replaces = ::stat(replaced_.c_str(), &st) == 0;
  // A new file gets what the umask leaves of 0666; the file that is replaced keeps its
  // permissions, and its content is never open to more users than it was while it is written.
  fd_ = CreateTempBeside(replaced_, temp_, replaces ? 0600 : 0666);
  if (fd_ < 0) Fail("Cannot create file ", errno);
  if (replaces) ::fchmod(fd_, st.st_mode & 07777);
  lock_ = HoldLock(temp_);
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  DropLock(lock_);
}

void TReplacingFile::Write(std::string_view data) {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  if (const int err = WriteAll(fd_, data, pos_)) Fail("Cannot write file ", err);
}

void TReplacingFile::Seek(int64_t position) {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  if (position < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
    Fail("Cannot seek in file ", position < 0 ? EINVAL : errno);
  pos_ = position;
}

void TReplacingFile::Commit() {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  // fsync writes out the file's data whichever descriptor wrote it.
  if (::fsync(fd_) != 0) Fail("Cannot write file ", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("Cannot write file ", errno);
  // The backup's temporary file is made while the old file is still in place, so the target is
  // never missing; the older backup keeps its place until the new file has taken the target's.
  std::string backupTemp;
  int backupLock = -1;
  struct stat st {};
  if (!backup_.Name.empty() && ::stat(replaced_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (const int err = MakeBackupTemp(replaced_, backup_.Name, backupTemp)) {
      const std::string reason = ErrnoText(err);
      if (!backup_.OnFail)
        throw EInOutError("Cannot make the backup copy " + backup_.Name + ": " + reason);
      if (!backup_.OnFail(reason)) throw ESaveStopped(target_ + " was not saved");
    } else {
      backupLock = HoldLock(backupTemp);
    }
  }
  int err = Step(TReplacingStep::Rename, temp_, replaced_);
  if (err == 0 && std::rename(temp_.c_str(), replaced_.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!backupTemp.empty()) ::unlink(backupTemp.c_str());
    DropLock(backupLock);
    Fail("Cannot replace file ", err);
  }
  temp_.clear();
  DropLock(lock_);
  if (!backupTemp.empty()) {
    err = Step(TReplacingStep::RenameBackup, backupTemp, backup_.Name);
    if (err == 0 && std::rename(backupTemp.c_str(), backup_.Name.c_str()) != 0) err = errno;
    if (err != 0) {
      KeepOrRestore(backupTemp, backupLock, ErrnoText(err));
      return;
    }
    DropLock(backupLock);
    SyncFolder(FolderOf(backup_.Name));
  }
  SyncFolder(FolderOf(replaced_));
}

void TReplacingFile::KeepOrRestore(const std::string& backupTemp, int& backupLock,
                                   const std::string& reason) {
  // While the user is asked, the old file is kept under a name that no save removes: its
  // temporary name is one the next save removes as a leftover, and the program may end before
  // the answer comes.
  std::string kept;
  if (backup_.OnFail && KeepUnderFreeName(backupTemp, backup_.Name, kept) == 0) {
    ::unlink(backupTemp.c_str());
    DropLock(backupLock);
    SyncFolder(FolderOf(backup_.Name));
    if (backup_.OnFail(reason)) {
      // The user keeps the new file without a backup; the older backup stays as it was.
      ::unlink(kept.c_str());
      SyncFolder(FolderOf(backup_.Name));
      SyncFolder(FolderOf(replaced_));
      return;
    }
    // The old file goes back in the target's place, so that the stopped save changes nothing;
    // where it cannot, the new file stays and the old one keeps the name it was kept under.
    int back = Step(TReplacingStep::Restore, kept, replaced_);
    if (back == 0 && std::rename(kept.c_str(), replaced_.c_str()) != 0) back = errno;
    SyncFolder(FolderOf(backup_.Name));
    SyncFolder(FolderOf(replaced_));
    if (back == 0) throw ESaveStopped(target_ + " was not saved");
    const std::string text = KeptText(kept, backup_.Name, target_, reason, ErrnoText(back));
    if (!backup_.OnKept) throw EInOutError(text);
    backup_.OnKept(text);
    return;
  }
  // No one to ask, or no name to keep the old file under while asking: the old file goes back in
  // the target's place, so that the failed save changes nothing.
  int back = Step(TReplacingStep::Restore, backupTemp, replaced_);
  if (back == 0 && std::rename(backupTemp.c_str(), replaced_.c_str()) != 0) back = errno;
  if (back != 0) {
    // The new file stays: the save went through, without a backup.
    const std::string text =
        KeepOldFile(backupTemp, backup_.Name, target_, reason, ErrnoText(back));
    DropLock(backupLock);
    SyncFolder(FolderOf(backup_.Name));
    SyncFolder(FolderOf(replaced_));
    if (!backup_.OnKept) throw EInOutError(text);
    backup_.OnKept(text);
    return;
  }
  DropLock(backupLock);
  SyncFolder(FolderOf(replaced_));
  throw EInOutError("Cannot make the backup copy " + backup_.Name + ": " + reason);
}

void TReplacingFile::Fail(const char* what, int err) const {
  throw EInOutError(what + target_ + ": " + ErrnoText(err));
}

} // namespace mox
