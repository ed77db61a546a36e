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

// Makes a rename in the folder durable. A folder that cannot be opened or synced (some file
// systems refuse) costs nothing but that durability, so it is not an error.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

int64_t SetReplacingWriteLimit(int64_t bytes) {
  return g_writeLimit.exchange(bytes < 0 ? -1 : bytes);
}

TReplacingFile::TReplacingFile(std::string target) : target_(std::move(target)) {
  try {
    replaced_ = ResolveLinks(target_);
  } catch (const EInOutError&) {
    Fail("Cannot create file ", ELOOP);
  }
  const std::string folder = FolderOf(replaced_);
  std::string tmpl = folder + "." + replaced_.substr(folder.size()) + kTempMark + kTempRandom;
  fd_ = ::mkstemp(tmpl.data());
  if (fd_ < 0) Fail("Cannot create file ", errno);
  temp_ = std::move(tmpl);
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
  const int64_t limit = g_writeLimit.load();
  bool full = false;
  if (limit >= 0 && pos_ + static_cast<int64_t>(data.size()) > limit) {
    // What fits goes in, as on a disk that fills up during the write.
    data = data.substr(0, static_cast<size_t>(pos_ < limit ? limit - pos_ : 0));
    full = true;
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file ", errno);
    }
    done += static_cast<size_t>(n);
    pos_ += n;
  }
  if (full) Fail("Cannot write file ", ENOSPC);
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
  if (std::rename(temp_.c_str(), replaced_.c_str()) != 0) Fail("Cannot replace file ", errno);
  temp_.clear();
  SyncFolder(FolderOf(replaced_));
}

void TReplacingFile::Fail(const char* what, int err) const {
  throw EInOutError(what + target_ + ": " + ErrnoText(err));
}

} // namespace mox
