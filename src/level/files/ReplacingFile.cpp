#include "level/files/ReplacingFile.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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
// no other file has, then the random part that mkstemp fills with letters and digits.
constexpr char kTempMark[] = ".~mox-";
constexpr size_t kTempMarkLength = sizeof(kTempMark) - 1;
constexpr char kTempRandom[] = "XXXXXX";
constexpr size_t kTempRandomLength = sizeof(kTempRandom) - 1;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a new temporary file beside path, for the owner only; its descriptor (and its name in
// name), or -1 with errno set.
int CreateTempBeside(const std::string& path, std::string& name) {
  const std::string folder = FolderOf(path);
  std::string tmpl = folder + "." + path.substr(folder.size()) + kTempMark + kTempRandom;
  const int fd = ::mkstemp(tmpl.data());
  if (fd >= 0) name = std::move(tmpl);
  return fd;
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
  // mkstemp finds a free name; the link takes it once the placeholder is gone. Another file
  // taking the name in between only costs a retry.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string free;
    const int fd = CreateTempBeside(backup, free);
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

// A copy of the file at path, with its permissions, synced, under a new temporary name beside
// backup (in name); 0, or the errno value of the failure (and no file is left).
int CopyBeside(const std::string& path, const std::string& backup, std::string& name) {
  std::string temp;
  const int out = CreateTempBeside(backup, temp);
  if (out < 0) return errno;
  int err = Step(TReplacingStep::Copy, path, temp);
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
  if (!err && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  name = std::move(temp);
  return 0;
}

// MakeBackupCopyOf without the message: 0, or the errno value of the failure.
int PutBackup(const std::string& path, const std::string& backup) {
  std::string temp;
  int err = LinkBeside(path, backup, temp);
  // A file system without hard links (or one that refuses this one) gets a copy; when the
  // copy fails too, its reason is the one given.
  if (err != 0) err = CopyBeside(path, backup, temp);
  if (err != 0) return err;
  err = Step(TReplacingStep::RenameBackup, temp, backup);
  if (err == 0 && std::rename(temp.c_str(), backup.c_str()) != 0) err = errno;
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
  fd_ = CreateTempBeside(replaced_, temp_);
  if (fd_ < 0) Fail("Cannot create file ", errno);
  // mkstemp creates the file for the owner only.
  struct stat st {};
  const mode_t mode = ::stat(replaced_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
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
  // The backup is made while the old file is still in place, so the target is never missing.
  bool backedUpToFreeName = false;
  struct stat st {};
  if (!backup_.Name.empty() && ::stat(replaced_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    struct stat older {};
    const bool freeName = ::lstat(backup_.Name.c_str(), &older) != 0;
    if (const int err = PutBackup(replaced_, backup_.Name)) {
      const std::string reason = ErrnoText(err);
      if (!backup_.OnFail)
        throw EInOutError("Cannot make the backup copy " + backup_.Name + ": " + reason);
      if (!backup_.OnFail(reason)) throw ESaveStopped(target_ + " was not saved");
    } else {
      backedUpToFreeName = freeName;
    }
  }
  int err = Step(TReplacingStep::Rename, temp_, replaced_);
  if (err == 0 && std::rename(temp_.c_str(), replaced_.c_str()) != 0) err = errno;
  if (err != 0) {
    // The old file stays, so a backup that took a free name holds nothing new.
    if (backedUpToFreeName) ::unlink(backup_.Name.c_str());
    Fail("Cannot replace file ", err);
  }
  temp_.clear();
  SyncFolder(FolderOf(replaced_));
}

void TReplacingFile::Fail(const char* what, int err) const {
  throw EInOutError(what + target_ + ": " + ErrnoText(err));
}

} // namespace mox
