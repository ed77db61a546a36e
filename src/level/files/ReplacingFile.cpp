#include "level/files/ReplacingFile.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mox {

namespace {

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

} // namespace

TReplacingFile::TReplacingFile(std::string target) : target_(std::move(target)) {
  const std::string folder = FolderOf(target_);
  std::string tmpl = folder + "." + target_.substr(folder.size()) + ".XXXXXX";
  fd_ = ::mkstemp(tmpl.data());
  if (fd_ < 0) Fail("Cannot create file ", errno);
  temp_ = std::move(tmpl);
  // mkstemp creates the file for the owner only.
  struct stat st {};
  const mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
}

TReplacingFile::~TReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void TReplacingFile::Write(std::string_view data) {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file ", errno);
    }
    done += static_cast<size_t>(n);
  }
}

void TReplacingFile::Commit() {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  // fsync writes out the file's data whichever descriptor wrote it.
  if (::fsync(fd_) != 0) Fail("Cannot write file ", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("Cannot write file ", errno);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail("Cannot replace file ", errno);
  temp_.clear();
  SyncFolder(FolderOf(target_));
}

void TReplacingFile::Fail(const char* what, int err) const {
  throw EInOutError(what + target_ + ": " + ErrnoText(err));
}

} // namespace mox
