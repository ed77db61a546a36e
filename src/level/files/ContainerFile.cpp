/*
 * Shared machinery of container directories: the one recursive lock; TFileChangeControl, a stamp
 * of size, modification time, device and inode; and the TContainerFile base. The base indexes
 * Files by upper-cased path and by TFileInfo pointer, opens entries as TSubFile over one shared
 * read handle, and lists what lies directly in CurDir. A derived Refresh fills the entries through
 * AddEntry. OpenFile, ListFiles and ListDirs refresh first when the stamp differs,
 * OpenFileUnchecked skips the check, and OpenFilebyFI refuses. TContainerCreator writes through a
 * TFile adapter into a TReplacingFile and commits it.
 */
#include "level/files/ContainerFile.h"

#include "level/base/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace mox {

std::recursive_mutex& ContainerMutex() {
  // A function-local static, built on the first call and shared by every caller.
  static std::recursive_mutex m;
  return m;
}

std::string TFileInfo::GetString(int column) const {
  return column == 1 ? std::to_string(Size) : std::string();
}

// ---- TFileChangeControl

namespace {
struct TFileStamp {
  // -1 marks a missing file, matching TFileChangeControl::Size for a file that was missing.
  int64_t size = -1;
  int64_t time = 0;
  uint64_t device = 0, inode = 0;
};

// The file's stamp, or false when it is missing. A path that exists as it is spelled is the
// one the case-insensitive mapping gives, so only other paths are mapped.
bool StatFile(const std::string& name, TFileStamp& stamp) {
  std::string plain = name;
  std::replace(plain.begin(), plain.end(), '\\', '/');
  struct stat st {};
  if (::stat(plain.c_str(), &st) != 0 && ::stat(ResolveDiskPath(name).c_str(), &st) != 0)
    return false;
  // Time in nanoseconds: 2 s and 5 ns gives 2000000005.
  stamp = {st.st_size, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
           static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}
} // namespace

void TFileChangeControl::SetFile(const std::string& name) {
  FileName = name;
  TFileStamp stamp;
  // For a missing file the stamp keeps its defaults, so Size becomes -1 and Time and the ids
  // become 0.
  StatFile(name, stamp);
  Size = stamp.size;
  Time = stamp.time;
  device_ = stamp.device;
  inode_ = stamp.inode;
}

bool TFileChangeControl::Changed() const {
  TFileStamp now;
  // A file that is missing now counts as changed only if it existed when stamped. A file that has
  // appeared has a real size, which always differs from -1.
  if (!StatFile(FileName, now)) return Size != -1;
  return now.size != Size || now.time != Time || now.device != device_ || now.inode != inode_;
}

// ---- TContainerFile

TContainerFile::TContainerFile(std::string path) : FileName(std::move(path)) {
  // Stamps the file before the derived constructor reads the directory.
  fc.SetFile(FileName);
}

TContainerFile::~TContainerFile() {
  ClearFiles();
}

void TContainerFile::ClearFiles() {
  std::lock_guard lock(ContainerMutex());
  // Files owns these objects, so they are deleted here. Dropping handle_ below makes the next open
  // reopen the file, while shared_ptr copies already handed out keep theirs.
  for (int i = 0; i < Files.Count(); ++i)
    delete Files.ObjectAs<TFileInfo>(i);
  Files.Clear();
  index_.clear();
  infoIndex_.clear();
  handle_.reset();
}

std::shared_ptr<const TReadHandle> TContainerFile::Handle() {
  if (!handle_) handle_ = TReadHandle::Open(FileName);
  return handle_;
}

void TContainerFile::AddEntry(std::string innerPath, std::unique_ptr<TFileInfo> fi) {
  // Both positions are taken before AddObject, because Count is then the new entry's index.
  // emplace keeps an existing key, so of two paths equal but for case the index keeps the first.
  index_.emplace(UpperCase(innerPath), Files.Count());
  infoIndex_.emplace(fi.get(), Files.Count());
  Files.AddObject(std::move(innerPath), fi.release());
}

int TContainerFile::IndexOfFile(const std::string& innerPath) const {
  const auto it = index_.find(UpperCase(innerPath));
  return it == index_.end() ? -1 : it->second;
}

std::unique_ptr<TFile> TContainerFile::OpenFile(const std::string& innerPath, int writeMode) {
  std::lock_guard lock(ContainerMutex());
  if (fc.Changed()) Refresh();
  // The write mode is refused only after the refresh.
  if (writeMode != 0) throw EMoxError("Cannot write file inside container: " + innerPath);
  return OpenFileUnchecked(innerPath);
}

std::unique_ptr<TFile> TContainerFile::OpenFileUnchecked(const std::string& innerPath) {
  std::lock_guard lock(ContainerMutex());
  const int i = IndexOfFile(innerPath);
  if (i < 0) throw EMoxError("File not found: " + innerPath);
  const auto* fi = Files.ObjectAs<TFileInfo>(i);
  // The entry carries innerPath as the caller spelled it, not as stored.
  return std::make_unique<TSubFile>(Handle(), FileName, innerPath, fi->Offset, fi->Size);
}

std::unique_ptr<TFile> TContainerFile::OpenFilebyFI(const TFileInfo* fi) {
  std::lock_guard lock(ContainerMutex());
  if (fc.Changed()) throw EMoxError("File has be changed! reload.");
  const auto it = infoIndex_.find(fi);
  if (it == infoIndex_.end()) throw EMoxError("OpenFileByFI: Cannot find file");
  // Here the stored spelling is used. Pointers taken from ListFiles work because tmpflist holds
  // the same TFileInfo objects.
  return std::make_unique<TSubFile>(Handle(), FileName, Files[it->second], fi->Offset, fi->Size);
}

bool TContainerFile::ChDir(const std::string& folder) {
  std::lock_guard lock(ContainerMutex());
  if (folder.empty()) {
    CurDir.clear();
    return true;
  }
  if (Dirs.IndexOf(folder) < 0) return false;
  // CurDir keeps the caller's spelling, which DirectChild then compares ignoring case.
  CurDir = folder;
  return true;
}

namespace {
// The rest of path when it lies directly in the folder given by prefix (case ignored).
bool DirectChild(const std::string& path, const std::string& prefix, std::string& rest) {
  // With prefix "MAT\", "MAT\A.MAT" gives rest "A.MAT", while "MAT\SUB\B.MAT" is refused because a
  // '\' follows the prefix. An empty prefix keeps only paths without any '\'.
  if (path.size() < prefix.size()) return false;
  if (!SameText(std::string_view(path).substr(0, prefix.size()), prefix)) return false;
  if (path.find('\\', prefix.size()) != std::string::npos) return false;
  rest = path.substr(prefix.size());
  return true;
}
} // namespace

const TStringList& TContainerFile::ListFiles() {
  std::lock_guard lock(ContainerMutex());
  if (fc.Changed()) Refresh();
  tmpflist.Clear();
  const std::string prefix = CurDir.empty() ? std::string() : CurDir + "\\";
  std::string rest;
  for (const auto& e : Files)
    if (DirectChild(e.str, prefix, rest)) tmpflist.AddObject(rest, e.obj);
  return tmpflist;
}

const TStringList& TContainerFile::ListDirs() {
  std::lock_guard lock(ContainerMutex());
  if (fc.Changed()) Refresh();
  tmpdlist.Clear();
  const std::string prefix = CurDir.empty() ? std::string() : CurDir + "\\";
  std::string rest;
  for (const auto& e : Dirs)
    if (DirectChild(e.str, prefix, rest) && !rest.empty()) tmpdlist.Add(rest);
  return tmpdlist;
}

TFileInfo* TContainerFile::GetFileInfo(const std::string& innerPath) {
  std::lock_guard lock(ContainerMutex());
  const int i = IndexOfFile(innerPath);
  return i < 0 ? nullptr : Files.ObjectAs<TFileInfo>(i);
}

bool TContainerFile::FileExists(const std::string& innerPath) {
  std::lock_guard lock(ContainerMutex());
  return IndexOfFile(innerPath) >= 0;
}

std::string TContainerFile::GetColName(int column) const {
  if (column == 0) return "Name";
  if (column == 1) return "Size";
  return {};
}

int32_t TContainerFile::GetColWidth(int column) const {
  return column == 0 ? 13 : 10;
}

std::string TContainerFile::GetShortName() const {
  return ExtractFileName(FileName);
}

// ---- TContainerCreator

namespace {

// The container writer's output: a TFile that writes, seeks and tells the position in the
// temporary file of a replacing file.
class TReplacingOutput : public TFile {
public:
  // Holds a reference, so every write goes straight into the creator's TReplacingFile.
  explicit TReplacingOutput(TReplacingFile& out) : out_(out) {}
  std::string GetFullName() const override { return out_.Target(); }
  int32_t Fwrite(const void* buffer, int32_t count) override {
    if (count < 0) throw EInOutError("Invalid write size for " + out_.Target());
    out_.Write(std::string_view(static_cast<const char*>(buffer), static_cast<size_t>(count)));
    return count;
  }
  int32_t Fpos() const override {
    // A position above INT32_MAX raises instead of wrapping to a negative int32_t.
    if (out_.Position() > INT32_MAX) throw EInOutError("Position beyond 2 GB in " + out_.Target());
    return static_cast<int32_t>(out_.Position());
  }
  void Fseek(int32_t position) override { out_.Seek(position); }
  // The replacing file closes the output when it is committed.
  void FClose() override {}

private:
  TReplacingFile& out_;
};

} // namespace

// Resolves the path for the disk, then builds the writer through the TDiskName constructor.
TContainerCreator::TContainerCreator(const std::string& path)
    : TContainerCreator(TDiskName{ResolveDiskPath(path)}) {}

TContainerCreator::TContainerCreator(const TDiskName& path) : out_(path.Path) {
  // out_ already exists when the body runs, so the adapter can bind to it.
  cf = std::make_unique<TReplacingOutput>(out_);
}

TContainerCreator::~TContainerCreator() = default;

void TContainerCreator::Commit() {
  cf->FClose();
  // cf is released before out_.Commit, so nothing can write through it once the temporary file has
  // been renamed.
  cf.reset();
  out_.Commit();
}

} // namespace mox
