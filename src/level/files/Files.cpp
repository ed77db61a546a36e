#include "level/files/Files.h"

#include "level/base/Exceptions.h"
#include "level/base/StringList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <utility>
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

// The path's components between '/' separators: the first is empty for an absolute path, and
// an empty last one keeps a trailing '/'.
std::vector<std::string> SplitComponents(const std::string& p) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    parts.push_back(p.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Components that name no entry of their folder: they are kept as they are.
bool IsSpecialComponent(const std::string& c) {
  return c.empty() || c == "." || c == "..";
}

std::string ResolvePlainUncached(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || PathExists(p)) return p;

  const std::vector<std::string> parts = SplitComponents(p);
  std::string result;
  bool resolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& c = parts[i];
    if (i > 0) result += '/';
    if (IsSpecialComponent(c)) {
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

// ---- The cache of folder listings

int64_t Nanoseconds(const struct timespec& t) {
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// What tells a folder's state: a change of its entries changes its modification time (and its
// change time); a folder put in its place has another identity.
struct TFolderKey {
  dev_t dev = 0;
  ino_t ino = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  off_t size = 0;
  bool operator==(const TFolderKey&) const = default;
};

TFolderKey KeyOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim), st.st_size};
}

struct TListedEntry {
  std::string upper; // the name in ASCII capitals
  std::string name;
  unsigned char type; // the directory entry's DT_ type
};

struct TFolderListing {
  TFolderKey key;
  int64_t listedAt = 0; // wall-clock time when the listing began
  std::vector<TListedEntry> entries; // ordered by capitals, then by bytes

  // The entry of exactly that name, or null.
  const TListedEntry* Exact(const std::string& name) const {
    const std::string up = UpperCase(name);
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair(&up, &name), Before);
    return it != entries.end() && it->name == name ? &*it : nullptr;
  }
  // The first entry in byte order that equals the name without regard to case, or null.
  const TListedEntry* Folded(const std::string& name) const {
    const std::string up = UpperCase(name);
    const std::string none;
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair(&up, &none), Before);
    return it != entries.end() && it->upper == up ? &*it : nullptr;
  }
  static bool Before(const TListedEntry& e, std::pair<const std::string*, const std::string*> k) {
    const int c = e.upper.compare(*k.first);
    return c < 0 || (c == 0 && e.name < *k.second);
  }

  bool Trusted() const { return FolderListingTrusted(listedAt, key.mtime, key.ctime); }
};

using TListingPtr = std::shared_ptr<const TFolderListing>;

int64_t WallClockNow() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

// Lists the folder (the prefix of its entries, "" for the current folder); null when it cannot
// be read.
TListingPtr ListFolder(const std::string& folder, const TFolderKey& key) {
  auto listing = std::make_shared<TFolderListing>();
  listing->key = key;
  listing->listedAt = WallClockNow();
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return nullptr;
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") listing->entries.push_back({UpperCase(name), name, e->d_type});
    errno = 0;
  }
  const bool whole = errno == 0; // a read that failed half-way lists nothing
  ::closedir(d);
  if (!whole) return nullptr;
  std::sort(listing->entries.begin(), listing->entries.end(),
            [](const TListedEntry& a, const TListedEntry& b) {
              const int c = a.upper.compare(b.upper);
              return c < 0 || (c == 0 && a.name < b.name);
            });
  return listing;
}

// The listings of every folder looked at, shared by all threads.
class TListingCache {
public:
  // The listing of the folder in the state `st` tells: the cached one when it was made in that
  // state and can be trusted, else a new one.
  TListingPtr Get(const std::string& folder, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) return nullptr;
    const TFolderKey key = KeyOf(st);
    {
      std::lock_guard lock(mutex_);
      auto it = listings_.find(folder);
      if (it != listings_.end() && it->second->key == key && it->second->Trusted())
        return it->second;
    }
    TListingPtr listing = ListFolder(folder, key);
    std::lock_guard lock(mutex_);
    if (!listing) {
      listings_.erase(folder);
      return nullptr;
    }
    // A program that wanders over many folders does not make the cache grow without end.
    if (listings_.size() >= kMaxFolders) listings_.clear();
    listings_[folder] = listing;
    return listing;
  }

private:
  static constexpr size_t kMaxFolders = 512;
  std::mutex mutex_;
  std::unordered_map<std::string, TListingPtr> listings_;
};

TListingCache& Listings() {
  static TListingCache cache;
  return cache;
}

// A folder as one mapping, or one batch of them, sees it.
struct TFolderState {
  bool exists = false; // stat succeeded
  struct stat st {};
  bool listed = false;
  TListingPtr listing; // null when the folder cannot be listed
};

} // namespace

// A folder part of the paths mapped through a batch ("a/b/" and what it maps to).
struct TMappedFolder {
  bool done = false;
  std::string path; // the mapping, with its final '/'
  bool resolving = true; // false when a component of it matched nothing
};

struct TFolderBatch::TImpl {
  std::unordered_map<std::string, TFolderState> folders;
  std::unordered_map<std::string, TMappedFolder> mapped;
};

TFolderBatch::TFolderBatch() : impl(std::make_unique<TImpl>()) {}
TFolderBatch::~TFolderBatch() = default;

namespace {

// The folders one mapping looks at: its own, or those of a batch.
class TFolderLooks {
public:
  explicit TFolderLooks(TFolderBatch* batch)
      : folders_(batch ? batch->impl->folders : own_) {}

  // The folder's state, from one stat.
  TFolderState& State(const std::string& folder) {
    auto [it, added] = folders_.try_emplace(folder);
    TFolderState& s = it->second;
    if (added) s.exists = ::stat(folder.empty() ? "." : folder.c_str(), &s.st) == 0;
    return s;
  }
  // The folder's listing, or null when it cannot be listed.
  const TFolderListing* Listing(const std::string& folder) {
    TFolderState& s = State(folder);
    if (!s.listed) {
      s.listed = true;
      if (s.exists) s.listing = Listings().Get(folder, s.st);
    }
    return s.listing.get();
  }

private:
  std::unordered_map<std::string, TFolderState> own_;
  std::unordered_map<std::string, TFolderState>& folders_;
};

TDiskKind KindOfStat(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return TDiskKind::File;
  if (S_ISDIR(st.st_mode)) return TDiskKind::Folder;
  return TDiskKind::Other;
}

TDiskKind StatKind(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? KindOfStat(st) : TDiskKind::Missing;
}

// A mapping under way: the text mapped so far and what is known of its last component.
struct TWalk {
  std::string result;
  bool resolving = true;
  const TListedEntry* last = nullptr; // the listed entry of the last component
  bool knownMissing = false;

  // Maps component c of the folder `result` (which ends with '/', or is "" for the current
  // folder), as ResolvePlainUncached does: kept when the folder lists it so, else the listed
  // name that equals it without regard to case, else kept and the mapping stops.
  void Step(const std::string& c, TFolderLooks& looks) {
    last = nullptr;
    knownMissing = !resolving;
    if (IsSpecialComponent(c) || !resolving) {
      result += c;
      return;
    }
    if (const TFolderListing* listing = looks.Listing(result)) {
      last = listing->Exact(c);
      if (!last) last = listing->Folded(c);
      if (last) {
        result += last->name;
        return;
      }
      resolving = false; // nothing below a missing folder can exist
      knownMissing = true;
    } else if (!PathExists(result + c)) {
      // A folder that cannot be listed still answers for names spelled as they are.
      resolving = false;
      knownMissing = true;
    }
    result += c;
  }

  TDiskPath Found() && {
    if (knownMissing) return {std::move(result), TDiskKind::Missing};
    if (last && last->type == DT_REG) return {std::move(result), TDiskKind::File};
    if (last && last->type == DT_DIR) return {std::move(result), TDiskKind::Folder};
    const TDiskKind kind = StatKind(result);
    return {std::move(result), kind};
  }
};

// Maps the components of p ('/' separators, not empty) from the listings of the folders it
// needs. The deepest folder of the path that exists as spelled is found from the bottom (every
// folder above it exists as spelled too, and maps to itself), and the components below it are
// looked up in the listings, one folder after the other.
TWalk MapComponents(const std::string& p, TFolderLooks& looks) {
  const std::vector<std::string> parts = SplitComponents(p);
  // The folder holding component k is the text of the components before it, each followed by
  // '/' ("" for the current folder).
  auto folderOf = [&parts](size_t k) {
    std::string f;
    for (size_t i = 0; i < k; ++i)
      f += parts[i] + '/';
    return f;
  };
  size_t k = parts.size() - 1;
  while (k > 0 && !looks.State(folderOf(k)).exists)
    --k;
  TWalk walk;
  walk.result = folderOf(k);
  for (size_t i = k; i < parts.size(); ++i) {
    walk.Step(parts[i], looks);
    if (i + 1 < parts.size()) walk.result += '/';
  }
  return walk;
}

// The mapping of a path with '/' separators, as ResolvePlainUncached gives it. Without a batch,
// a path that exists as it is spelled costs one lstat and no listing. Through a batch, the
// folder part of a path is mapped once for every path in that folder.
TDiskPath MapPlain(std::string p, TFolderBatch* batch) {
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty()) return {p, TDiskKind::Missing};
  if (!batch) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0)
      return {p, S_ISLNK(st.st_mode) ? StatKind(p) : KindOfStat(st)};
    TFolderLooks looks(nullptr);
    return MapComponents(p, looks).Found();
  }
  TFolderLooks looks(batch);
  const size_t slash = p.rfind('/');
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (slash == std::string::npos || IsSpecialComponent(name))
    return MapComponents(p, looks).Found();
  const std::string head = p.substr(0, slash + 1);
  TMappedFolder& folder = batch->impl->mapped[head];
  if (!folder.done) {
    TWalk w = MapComponents(head, looks);
    folder = {true, std::move(w.result), w.resolving};
  }
  TWalk walk;
  walk.result = folder.path;
  walk.resolving = folder.resolving;
  walk.Step(name, looks);
  return std::move(walk).Found();
}

size_t LastSep(std::string_view s) {
  for (size_t i = s.size(); i > 0; --i)
    if (IsSep(s[i - 1])) return i - 1;
  return std::string_view::npos;
}

} // namespace

bool FolderListingTrusted(int64_t listedAt, int64_t mtime, int64_t ctime) {
  // A later change of the folder is sure to change its times only when it lands in a later
  // tick of the folder's clock than the last one. File systems keep the times of the kernel's
  // coarse clock (ticks of up to 10 ms), some only whole seconds or even two, and a folder on
  // a file server follows that machine's clock, so the margin is generous.
  constexpr int64_t kSecond = 1000000000;
  const bool wholeSeconds = mtime % kSecond == 0 && ctime % kSecond == 0;
  const int64_t margin = wholeSeconds ? 3 * kSecond : kSecond;
  return listedAt - std::max(mtime, ctime) > margin;
}

std::string ResolveDiskPath(std::string_view path) {
  const size_t gt = path.find('>');
  std::string disk = MapPlain(std::string(path.substr(0, gt)), nullptr).path;
  if (gt != std::string_view::npos) disk += path.substr(gt);
  return disk;
}

TDiskPath FindDiskPath(std::string_view path, TFolderBatch* batch) {
  const size_t gt = path.find('>');
  TDiskPath found = MapPlain(std::string(path.substr(0, gt)), batch);
  if (gt != std::string_view::npos) {
    found.path += path.substr(gt);
    found.kind = TDiskKind::Missing;
  }
  return found;
}

std::string ResolveDiskPathUncached(std::string_view path) {
  const size_t gt = path.find('>');
  std::string disk = ResolvePlainUncached(std::string(path.substr(0, gt)));
  if (gt != std::string_view::npos) disk += path.substr(gt);
  return disk;
}

std::string DiskNameFault(std::string_view path) {
  if (path.find('\\') != std::string_view::npos)
    return std::string(path) + ": a name with \"\\\" cannot be kept, since the level's files "
                               "read \"\\\" as a folder separator";
  if (path.find('>') != std::string_view::npos)
    return std::string(path) + ": a name with \">\" cannot be kept, since the level's files "
                               "read \">\" as the join of a container and a file inside it";
  return {};
}

std::string OtherCaseFile(const std::string& path) {
  if (path.empty() || PathExists(path)) return {};
  const size_t sep = path.rfind('/');
  const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  const std::string name = path.substr(folder.size());
  if (IsSpecialComponent(name)) return {};
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string found;
  if (!FindCaseInsensitive(folder, name, found)) return {};
  return folder + found;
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

namespace {

// Opens the disk file for reading; raises EInOutError naming `name` for a missing file or a
// folder. The size is the file's when opened.
int OpenForReading(const std::string& name, const std::string& disk, int64_t& size) {
  const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseIO("Cannot open file", name, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    RaiseIO("Cannot open file", name, err);
  }
  size = st.st_size;
  return fd;
}

} // namespace

std::unique_ptr<TDiskFile> TDiskFile::Create(const std::string& path) {
  return CreateMapped(path, ResolveDiskPath(path));
}

std::unique_ptr<TDiskFile> TDiskFile::CreateMapped(const std::string& name,
                                                   const std::string& diskPath) {
  int64_t size = 0;
  const int fd = OpenForReading(name, diskPath, size);
  return std::unique_ptr<TDiskFile>(new TDiskFile(name, fd, size));
}

std::unique_ptr<TDiskFile> TDiskFile::CreateWrite(const std::string& path) {
  const std::string disk = ResolveDiskPath(path);
  const int fd = ::open(disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) RaiseIO("Cannot create file", path, errno);
  return std::unique_ptr<TDiskFile>(new TDiskFile(path, fd, 0));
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
    pos_ += r;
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
    pos_ += r;
    size_ = std::max(size_, pos_);
  }
  return done;
}

int32_t TDiskFile::Fsize() const {
  CheckOpen();
  if (size_ > INT32_MAX) throw EInOutError("File too large: " + name_);
  return static_cast<int32_t>(size_);
}

int32_t TDiskFile::Fpos() const {
  CheckOpen();
  if (pos_ > INT32_MAX) throw EInOutError("Position beyond 2 GB in " + name_);
  return static_cast<int32_t>(pos_);
}

void TDiskFile::Fseek(int32_t position) {
  CheckOpen();
  if (position < 0) throw EInOutError("Seek before the start of " + name_);
  if (position == pos_) return;
  if (::lseek(fd_, position, SEEK_SET) < 0) RaiseIO("Cannot seek in", name_, errno);
  pos_ = position;
}

void TDiskFile::FClose() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) RaiseIO("Cannot close file", name_, errno);
}

// ---- TReadHandle

std::shared_ptr<const TReadHandle> TReadHandle::Open(const std::string& path) {
  int64_t size = 0;
  const int fd = OpenForReading(path, ResolveDiskPath(path), size);
  return std::shared_ptr<const TReadHandle>(new TReadHandle(fd, size));
}

TReadHandle::~TReadHandle() {
  ::close(fd_);
}

int32_t TReadHandle::ReadAt(void* buffer, int32_t count, int64_t position,
                            const std::string& name) const {
  auto* p = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const ssize_t r = ::pread(fd_, p + done, static_cast<size_t>(count - done), position + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      RaiseIO("Cannot read file", name, errno);
    }
    if (r == 0) break;
    done += static_cast<int32_t>(r);
  }
  return done;
}

// ---- TSubFile

TSubFile::TSubFile(const std::string& containerPath, const std::string& innerPath, int32_t offset,
                   int32_t size)
    : TSubFile(TReadHandle::Open(containerPath), containerPath, innerPath, offset, size) {}

TSubFile::TSubFile(std::shared_ptr<const TReadHandle> container, const std::string& containerPath,
                   const std::string& innerPath, int32_t offset, int32_t size)
    : Offset(offset), Size(size), f(std::move(container)),
      fullName_(containerPath + ">" + innerPath) {
  if (offset < 0 || size < 0 || int64_t{offset} + size > f->Size())
    throw EInOutError(fullName_ + " lies past the end of its container");
}

void TSubFile::CheckOpen() const {
  if (!f) throw EInOutError("File not open: " + fullName_);
}

std::string TSubFile::GetShortName() const {
  return ExtractShortName(fullName_);
}

int32_t TSubFile::Fread(void* buffer, int32_t count) {
  CheckOpen();
  if (count <= 0) return 0;
  const int32_t left = Size - pos_;
  if (left <= 0) return 0;
  const int32_t got = f->ReadAt(buffer, std::min(count, left), int64_t{Offset} + pos_, fullName_);
  pos_ += got;
  return got;
}

int32_t TSubFile::Fpos() const {
  CheckOpen();
  return pos_;
}

void TSubFile::Fseek(int32_t position) {
  CheckOpen();
  if (position < 0 || int64_t{position} + Offset > INT32_MAX)
    throw EInOutError("Seek outside " + fullName_);
  pos_ = position;
}

void TSubFile::FClose() {
  f.reset();
}

} // namespace mox
