/*
 * Opens files named by the program's paths: a path without '>' goes straight to TDiskFile, while
 * "container>inner" goes through a process-wide cache of opened container directories kept in a
 * vector that is created on first use. Each cache access runs under ContainerMutex. OpenFileByName
 * evicts the earliest-opened container not marked KeepOpen once more than 10 are held, and
 * GetContainer marks its result KeepOpen so eviction never picks it. GetContainerKind chooses the
 * directory class by extension and, for ".GOB", by the first four bytes. The rest are name helpers
 * that read '>' as a separator, a chunked copy, backups and the current folder.
 */
#include "level/files/ContainerCache.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/GobContainer.h"
#include "level/files/ReplacingFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mox {

namespace {

// One cache slot: the container path as first spelled (looked up with SameText) and the directory
// it owns.
struct TCachedContainer {
  std::string path;
  std::unique_ptr<TContainerFile> container;
};

// The containers opened by name, in the order they were opened. Guarded by ContainerMutex.
std::unique_ptr<std::vector<TCachedContainer>>& Cache() {
  // Held through a pointer so FreeContainerCache can destroy every container, and CacheList can
  // build a fresh list on a later use.
  static std::unique_ptr<std::vector<TCachedContainer>> cache;
  return cache;
}

std::vector<TCachedContainer>& CacheList() {
  auto& c = Cache();
  if (!c) c = std::make_unique<std::vector<TCachedContainer>>();
  return *c;
}

// More containers than this are not kept open by OpenFileByName.
constexpr size_t MaxCachedContainers = 10;

// Linear search that ignores case; the earliest-opened match wins.
TContainerFile* FindCached(const std::string& path) {
  for (auto& c : CacheList())
    if (SameText(c.path, path)) return c.container.get();
  return nullptr;
}

// If OpenContainer throws, nothing is added. The returned pointer stays valid as the vector grows,
// because only the owning unique_ptr moves.
TContainerFile* AddToCache(const std::string& path) {
  auto container = OpenContainer(path);
  TContainerFile* p = container.get();
  CacheList().push_back({path, std::move(container)});
  return p;
}

// Any stat failure counts as missing, not only a file that does not exist.
bool DiskFileExists(const std::string& path) {
  struct stat st {};
  return ::stat(ResolveDiskPath(path).c_str(), &st) == 0;
}

// Runs a path helper with the first '>' read as '\', then puts the '>' back when the result
// still reaches that position.
template <class F> std::string WithJoinAsSeparator(std::string_view name, F helper) {
  // Example for ExtractFilePath on 'c:\x.gob>a.mat': the helper sees 'c:\x.gob\a.mat' and gives
  // 'c:\x.gob\'; gt is 8, r[8] is '\' and the first 8 characters match, so the result is
  // 'c:\x.gob>'.
  std::string n(name);
  const size_t gt = n.find('>');
  if (gt != std::string::npos) n[gt] = '\\';
  std::string r = helper(n);
  if (gt != std::string::npos && gt < r.size() && r.compare(0, gt, n, 0, gt) == 0 && r[gt] == '\\')
    r[gt] = '>';
  return r;
}

} // namespace

int GetContainerKind(const std::string& path) {
  // An empty or missing path is ckMissing before the extension is looked at.
  if (path.empty() || !DiskFileExists(path)) return ckMissing;
  const std::string ext = UpperCase(ExtractFileExt(path));
  if (ext == ".GOB") {
    char magic[4] = {};
    int32_t got = 0;
    try {
      auto f = TDiskFile::Create(path);
      got = f->Fread(magic, 4);
      f->FClose();
    } catch (const EMoxError&) {
      return ckGOB; // opening it as a GOB then reports why it cannot be read
    }
    // A file shorter than four bytes reads as the old format.
    return got == 4 && std::memcmp(magic, "GOB ", 4) == 0 ? ckGOB2 : ckGOB;
  }
  if (ext == ".GOO") return ckGOO;
  if (ext == ".WAD") return ckWAD;
  if (ext == ".LAB") return ckLAB;
  if (ext == ".LFD") return ckLFD;
  return ckNone;
}

bool IsInContainer(std::string_view name) {
  return name.find('>') != std::string_view::npos;
}

bool IsContainer(const std::string& path) {
  return GetContainerKind(path) != ckNone;
}

std::unique_ptr<TContainerFile> OpenContainer(const std::string& path) {
  switch (GetContainerKind(path)) {
  case ckGOB:
    return std::make_unique<TGOBDirectory>(path);
  case ckGOB2:
  case ckGOO:
    return std::make_unique<TGOB2Directory>(path);
  case ckMissing:
    throw EMoxError(path + " not found");
  default:
    // Reached by ckNone, ckWAD, ckLAB and ckLFD.
    throw EMoxError(path + " is not a container");
  }
}

void InitContainerCache() {
  std::lock_guard lock(ContainerMutex());
  CacheList();
}

void FreeContainerCache() {
  std::lock_guard lock(ContainerMutex());
  Cache().reset();
}

int ContainerCacheCount() {
  std::lock_guard lock(ContainerMutex());
  return static_cast<int>(CacheList().size());
}

std::string ContainerCachePath(int i) {
  std::lock_guard lock(ContainerMutex());
  auto& list = CacheList();
  if (i < 0 || static_cast<size_t>(i) >= list.size())
    RaiseListError("Container cache index out of bounds: %d", i);
  return list[static_cast<size_t>(i)].path;
}

std::unique_ptr<TFile> OpenFileByName(const std::string& name) {
  const size_t gt = name.find('>');
  // Only container paths take the lock. The split is at the first '>', so any later '>' stays in
  // the inner path.
  if (gt == std::string::npos) return TDiskFile::Create(name);
  const std::string containerPath = name.substr(0, gt);
  const std::string innerPath = name.substr(gt + 1);

  std::lock_guard lock(ContainerMutex());
  TContainerFile* c = FindCached(containerPath);
  if (!c) {
    auto& list = CacheList();
    // Checked before adding: with 11 cached, one is evicted and the new one makes 11 again, so the
    // cache settles at 11. When every container is KeepOpen, nothing is evicted and the list keeps
    // growing.
    if (list.size() > MaxCachedContainers) {
      for (auto it = list.begin(); it != list.end(); ++it)
        if (!it->container->KeepOpen) {
          list.erase(it);
          break;
        }
    }
    // If this throws after an eviction, the evicted container stays gone.
    c = AddToCache(containerPath);
  }
  return c->OpenFile(innerPath, 0);
}

TContainerFile* GetContainer(const std::string& path) {
  std::lock_guard lock(ContainerMutex());
  TContainerFile* c = FindCached(path);
  if (!c) c = AddToCache(path);
  c->KeepOpen = true;
  return c;
}

std::unique_ptr<TFile> CreateDiskFile(const std::string& path) {
  return TDiskFile::CreateWrite(path);
}

std::string ExtractFileExtEx(std::string_view name) {
  // Putting '>' back is not needed here: the extension and the file name come after the last
  // separator, so the replaced '\' never appears in the result.
  std::string n(name);
  const size_t gt = n.find('>');
  if (gt != std::string::npos) n[gt] = '\\';
  return ExtractFileExt(n);
}

std::string ExtractFileNameEx(std::string_view name) {
  std::string n(name);
  const size_t gt = n.find('>');
  if (gt != std::string::npos) n[gt] = '\\';
  return ExtractFileName(n);
}

std::string ExtractFilePathEx(std::string_view name) {
  return WithJoinAsSeparator(name, [](const std::string& n) { return ExtractFilePath(n); });
}

std::string ChangeFileExtEx(std::string_view name, std::string_view ext) {
  return WithJoinAsSeparator(name, [ext](const std::string& n) { return ChangeFileExt(n, ext); });
}

// A non-positive n copies nothing and returns 0. For n = 40000 there are writes of 32768 and 7232
// bytes, and 7232 is returned. When a short read raises, the chunks already written stay written.
int32_t CopyFileData(TFile& source, TFile& dest, int32_t n) {
  constexpr int32_t Chunk = 32768;
  std::vector<char> buf(Chunk);
  int32_t written = 0;
  while (n > 0) {
    const int32_t want = n > Chunk ? Chunk : n;
    const int32_t got = source.Fread(buf.data(), want);
    if (got != want) throw EInOutError("Unexpected end of file: " + source.GetFullName());
    written = dest.Fwrite(buf.data(), got);
    n -= want;
  }
  return written;
}

std::string BackupFileName(const std::string& path) {
  const std::string ext = ExtractFileExt(path);
  // '~' goes after the dot and the result keeps at most 4 characters ('.jkl' gives '.~jk').
  char backupExt[5] = {'~', 0, 0, 0, 0};
  // The loop copies ext[1] and ext[2] only: '.j' gives '.~j' and '.' gives '.~'.
  if (!ext.empty()) {
    backupExt[0] = '.';
    backupExt[1] = '~';
    for (size_t i = 1; i < 3 && i < ext.size(); ++i)
      backupExt[i + 1] = ext[i];
  }
  return ChangeFileExt(path, backupExt);
}

// Only EInOutError becomes a Warning; any other exception from MakeBackupCopyOf reaches the
// caller.
std::string BackupFile(const std::string& path) {
  if (!DiskFileExists(path)) return {};
  const std::string backup = BackupFileName(path);
  // The file stays where it is: the backup is a link to it or a copy of it, put in place of an
  // older backup in one step, so the older one is kept if this fails.
  try {
    MakeBackupCopyOf(ResolveDiskPath(path), ResolveDiskPath(backup));
  } catch (const EInOutError& e) {
    PanMessage(mkWarning, e.what());
    return {};
  }
  return backup;
}

std::string GetCurDir() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  if (ec) throw EInOutError("Cannot read the current folder: " + ec.message());
  return p.string();
}

void SetCurDir(const std::string& folder) {
  // The folder is resolved for the disk, but the message names it as the caller spelled it.
  if (::chdir(ResolveDiskPath(folder).c_str()) != 0)
    throw EInOutError("Cannot change to folder " + folder + ": " + ErrnoText(errno));
}

} // namespace mox
