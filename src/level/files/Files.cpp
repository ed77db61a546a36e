#include "level/files/Files.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace mox {

std::string ErrnoText(int err) {
  return std::error_code(err, std::generic_category()).message();
}

namespace {

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

[[noreturn]] void RaiseIO(const std::string& what, const std::string& path, int err) {
  throw EInOutError(what + " " + path + ": " + ErrnoText(err));
}

bool PathExists(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of folder dir that equals name without regard to case; the first in byte order
// when several do, so the choice does not depend on the directory's order.
bool FindCaseInsensitive(const std::string& dir, const std::string& name, std::string& found) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? std::string(".") : dir, ec);
  if (ec) return false;
  bool any = false;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string entry = it->path().filename().string();
    if (SameText(entry, name) && (!any || entry < found)) {
      found = std::move(entry);
      any = true;
    }
  }
  return any;
}

std::string ResolvePlain(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || PathExists(p)) return p;

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    parts.push_back(p.substr(start, slash - start));
    start = slash + 1;
  }
  // parts[0] is empty for an absolute path; an empty last part keeps a trailing '/'.
  std::string result;
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& c = parts[i];
    if (i > 0) result += '/';
    if (c.empty() || c == "." || c == "..") {
      result += c;
      continue;
    }
    if (resolving) {
      std::string candidate = result + c;
      if (!PathExists(candidate)) {
        std::string found;
        if (FindCaseInsensitive(result, c, found)) {
          result += found;
          continue;
        }
        resolving = false; // nothing below a missing folder can exist
      }
    }
    result += c;
  }
  return result;
}

size_t LastSep(std::string_view s) {
  for (size_t i = s.size(); i > 0; --i)
    if (IsSep(s[i - 1])) return i - 1;
  return std::string_view::npos;
}

} // namespace

std::string ResolveDiskPath(std::string_view path) {
  const size_t gt = path.find('>');
  std::string disk = ResolvePlain(std::string(path.substr(0, gt)));
  if (gt != std::string_view::npos) disk += path.substr(gt);
  return disk;
}

std::string ExtractShortName(std::string_view path) {
  const size_t gt = path.find('>');
  size_t sep = LastSep(path);
  if (gt != std::string_view::npos && (sep == std::string_view::npos || gt > sep)) sep = gt;
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string ExtractFileExt(std::string_view name) {
  const size_t sep = LastSep(name);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return {};
  return std::string(name.substr(dot));
}

std::string ExtractFileName(std::string_view name) {
  const size_t sep = LastSep(name);
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::string ExtractFilePath(std::string_view name) {
  const size_t sep = LastSep(name);
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
  const size_t sep = LastSep(name);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep))
    dot = name.size();
  std::string r(name.substr(0, dot));
  r += ext;
  return r;
}

// ---- TFile: every operation is one a particular file may not provide.

namespace {
[[noreturn]] void Abstract(const char* op) {
  throw EAbstractError(std::string("Abstract call: ") + op + " is not provided by this file");
}
} // namespace

std::string TFile::GetFullName() const {
  Abstract("GetFullName");
}
std::string TFile::GetShortName() const {
  Abstract("GetShortName");
}
int32_t TFile::Fread(void*, int32_t) {
  Abstract("Fread");
}
int32_t TFile::Fwrite(const void*, int32_t) {
  Abstract("Fwrite");
}
int32_t TFile::Fsize() const {
  Abstract("Fsize");
}
int32_t TFile::Fpos() const {
  Abstract("Fpos");
}
void TFile::Fseek(int32_t) {
  Abstract("Fseek");
}
void TFile::FClose() {
  Abstract("FClose");
}

// ---- TDiskFile

std::unique_ptr<TDiskFile> TDiskFile::Create(const std::string& path) {
  const std::string disk = ResolveDiskPath(path);
  const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseIO("Cannot open file", path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    RaiseIO("Cannot open file", path, err);
  }
  return std::unique_ptr<TDiskFile>(new TDiskFile(path, fd));
}

std::unique_ptr<TDiskFile> TDiskFile::CreateWrite(const std::string& path) {
  const std::string disk = ResolveDiskPath(path);
  const int fd = ::open(disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) RaiseIO("Cannot create file", path, errno);
  return std::unique_ptr<TDiskFile>(new TDiskFile(path, fd));
}

TDiskFile::~TDiskFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TDiskFile::CheckOpen() const {
  if (fd_ < 0) throw EInOutError("File not open: " + name_);
}

std::string TDiskFile::GetShortName() const {
  return ExtractFileName(name_);
}

int32_t TDiskFile::Fread(void* buffer, int32_t count) {
  CheckOpen();
  if (count < 0) throw EInOutError("Invalid read size for " + name_);
  auto* p = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t r = ::read(fd_, p + done, static_cast<size_t>(count - done));
    if (r < 0) {
      if (errno == EINTR) continue;
      RaiseIO("Cannot read file", name_, errno);
    }
    if (r == 0) break;
    done += static_cast<int32_t>(r);
  }
  return done;
}

int32_t TDiskFile::Fwrite(const void* buffer, int32_t count) {
  CheckOpen();
  if (count < 0) throw EInOutError("Invalid write size for " + name_);
  const auto* p = static_cast<const char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t r = ::write(fd_, p + done, static_cast<size_t>(count - done));
    if (r < 0) {
      if (errno == EINTR) continue;
      RaiseIO("Cannot write file", name_, errno);
    }
    done += static_cast<int32_t>(r);
  }
  return done;
}

int32_t TDiskFile::Fsize() const {
  CheckOpen();
  struct stat st {};
  if (::fstat(fd_, &st) != 0) RaiseIO("Cannot read the size of", name_, errno);
  if (st.st_size > INT32_MAX) throw EInOutError("File too large: " + name_);
  return static_cast<int32_t>(st.st_size);
}

int32_t TDiskFile::Fpos() const {
  CheckOpen();
  const off_t p = ::lseek(fd_, 0, SEEK_CUR);
  if (p < 0) RaiseIO("Cannot read the position in", name_, errno);
  if (p > INT32_MAX) throw EInOutError("Position beyond 2 GB in " + name_);
  return static_cast<int32_t>(p);
}

void TDiskFile::Fseek(int32_t position) {
  CheckOpen();
  if (position < 0) throw EInOutError("Seek before the start of " + name_);
  if (::lseek(fd_, position, SEEK_SET) < 0) RaiseIO("Cannot seek in", name_, errno);
}

void TDiskFile::FClose() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) RaiseIO("Cannot close file", name_, errno);
}

// ---- TSubFile

TSubFile::TSubFile(const std::string& containerPath, const std::string& innerPath, int32_t offset,
                   int32_t size)
    : Offset(offset), Size(size), f(TDiskFile::Create(containerPath)),
      fullName_(containerPath + ">" + innerPath) {
  const int64_t total = f->Fsize();
  if (offset < 0 || size < 0 || int64_t{offset} + size > total)
    throw EInOutError(fullName_ + " lies past the end of its container");
  f->Fseek(offset);
}

std::string TSubFile::GetShortName() const {
  return ExtractShortName(fullName_);
}

int32_t TSubFile::Fread(void* buffer, int32_t count) {
  if (!f) throw EInOutError("File not open: " + fullName_);
  if (count <= 0) return 0;
  const int32_t left = Size - Fpos();
  if (left <= 0) return 0;
  return f->Fread(buffer, std::min(count, left));
}

int32_t TSubFile::Fpos() const {
  if (!f) throw EInOutError("File not open: " + fullName_);
  return f->Fpos() - Offset;
}

void TSubFile::Fseek(int32_t position) {
  if (!f) throw EInOutError("File not open: " + fullName_);
  if (position < 0 || int64_t{position} + Offset > INT32_MAX)
    throw EInOutError("Seek outside " + fullName_);
  f->Fseek(position + Offset);
}

void TSubFile::FClose() {
  if (f) {
    auto file = std::move(f);
    file->FClose();
  }
}

} // namespace mox
