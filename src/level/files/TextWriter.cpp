#include "level/files/TextWriter.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mox {

namespace {

constexpr size_t kFlushSize = 64 * 1024;

} // namespace

TTextWriter::TTextWriter(const std::string& path) : target_(ResolveDiskPath(path)) {
  const size_t slash = target_.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string tmpl = folder + "." + name + ".XXXXXX";
  fd_ = mkstemp(tmpl.data());
  if (fd_ < 0) {
    const int err = errno;
    throw EInOutError("Cannot create file " + path + ": " + std::strerror(err));
  }
  temp_ = tmpl;
  // mkstemp creates the file for the owner only; the result keeps the permissions of the file it
  // replaces, or gets the usual ones.
  struct stat st {};
  const mode_t mode = stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  fchmod(fd_, mode);
}

TTextWriter::~TTextWriter() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

void TTextWriter::Write(std::string_view text) {
  buf_.append(text);
  if (buf_.size() >= kFlushSize) Flush();
}

void TTextWriter::WriteLine(std::string_view text) {
  buf_.append(text);
  buf_.append("\r\n");
  if (buf_.size() >= kFlushSize) Flush();
}

void TTextWriter::Flush() {
  if (fd_ < 0) throw EInOutError("File already closed: " + target_);
  size_t done = 0;
  while (done < buf_.size()) {
    const ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file ", errno);
    }
    done += static_cast<size_t>(n);
  }
  buf_.clear();
}

void TTextWriter::Commit() {
  Flush();
  if (fsync(fd_) != 0) Fail("Cannot write file ", errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail("Cannot write file ", errno);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) Fail("Cannot replace file ", errno);
  temp_.clear();
}

void TTextWriter::Fail(const std::string& what, int err) {
  throw EInOutError(what + target_ + ": " + std::strerror(err));
}

} // namespace mox
