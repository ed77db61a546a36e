#include "level/files/GobContainer.h"

#include "level/base/Exceptions.h"
#include "level/files/ContainerCache.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace mox {

namespace {

uint32_t GetU32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void PutU32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

// Values above the int32 range cannot lie inside a container; they are kept as the largest
// int32, so that opening such an entry is refused as lying past the end.
int32_t ToInt32(uint32_t v) {
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The text of a NUL-terminated field of at most n bytes.
std::string FieldText(const unsigned char* p, size_t n) {
  const auto* end = static_cast<const unsigned char*>(std::memchr(p, 0, n));
  return std::string(reinterpret_cast<const char*>(p), end ? static_cast<size_t>(end - p) : n);
}

// Raises the error of a container that ends before what it describes.
[[noreturn]] void ThrowPastEnd(const std::string& path) {
  throw EInOutError(path + ": read beyond the end of the file");
}

// Reads exactly n bytes, or raises EInOutError naming the container.
void ReadExact(TFile& f, void* buf, int64_t n, const std::string& path) {
  if (n < 0 || n > INT32_MAX || f.Fread(buf, static_cast<int32_t>(n)) != n) ThrowPastEnd(path);
}

// Reads the `size`-byte head of a container, which starts with the four bytes of `magic`; a file
// that does not is "not a <kind> file", one that ends inside the head is read beyond its end.
void ReadHead(TFile& f, unsigned char* head, int32_t size, const char* magic,
              const std::string& kind, const std::string& path) {
  const int32_t got = f.Fread(head, size);
  if (got < 4 || std::memcmp(head, magic, 4) != 0)
    throw EMoxError(path + " is not a " + kind + " file");
  if (got < size) ThrowPastEnd(path);
}

// Reads a directory of `n` entries of `size` bytes each, where `room` bytes of the file are left.
std::vector<unsigned char> ReadDirectory(TFile& f, int64_t n, int64_t size, int64_t room,
                                         const std::string& path) {
  if (n * size > room) ThrowPastEnd(path);
  std::vector<unsigned char> dir(static_cast<size_t>(n * size));
  ReadExact(f, dir.data(), n * size, path);
  return dir;
}

// Where an entry's data lies: the entry starts with the data's offset, then its size.
std::unique_ptr<TFileInfo> EntryPlace(const unsigned char* e) {
  return std::make_unique<TFileInfo>(ToInt32(GetU32(e + 4)), ToInt32(GetU32(e)));
}

// Opens the container file and closes it on every way out.
struct ContainerReader {
  explicit ContainerReader(const std::string& path) : f(OpenFileByName(path)) {}
  ~ContainerReader() {
    try {
      if (f) f->FClose();
    } catch (...) {
    }
  }
  std::unique_ptr<TFile> f;
};

} // namespace

// ---- old GOB

TGOBDirectory::TGOBDirectory(std::string path) : TContainerFile(std::move(path)) {
  Refresh();
}

void TGOBDirectory::Refresh() {
  std::lock_guard lock(ContainerMutex());
  ClearFiles();
  Dirs.Clear();
  ContainerReader r(FileName);
  TFile& f = *r.f;
  const int64_t total = f.Fsize();
  unsigned char head[8] = {};
  ReadHead(f, head, 8, "GOB\n", "GOB", FileName);
  const int64_t d = GetU32(head + 4);
  if (d + 4 > total) ThrowPastEnd(FileName);
  f.Fseek(static_cast<int32_t>(d));
  unsigned char cnt[4];
  ReadExact(f, cnt, 4, FileName);
  const int64_t n = GetU32(cnt);
  const std::vector<unsigned char> dir = ReadDirectory(f, n, 21, total - d - 4, FileName);
  for (int64_t i = 0; i < n; ++i) {
    const unsigned char* e = dir.data() + i * 21;
    AddEntry(FieldText(e + 8, 13), EntryPlace(e));
  }
}

// ---- GOB 2.0 and GOO

TGOB2Directory::TGOB2Directory(std::string path) : TContainerFile(std::move(path)) {
  Refresh();
}

int32_t TGOB2Directory::GetColWidth(int column) const {
  return column == 0 ? 31 : TContainerFile::GetColWidth(column);
}

void TGOB2Directory::Refresh() {
  std::lock_guard lock(ContainerMutex());
  ClearFiles();
  Dirs.Clear();
  ContainerReader r(FileName);
  TFile& f = *r.f;
  const int64_t total = f.Fsize();
  unsigned char head[16] = {};
  ReadHead(f, head, 16, "GOB ", "GOB 2.0", FileName);
  const int64_t n = GetU32(head + 12);
  const std::vector<unsigned char> dir =
      ReadDirectory(f, n, TGOB2Creator::EntrySize, total - 16, FileName);
  for (int64_t i = 0; i < n; ++i) {
    const unsigned char* e = dir.data() + i * TGOB2Creator::EntrySize;
    std::string name = FieldText(e + 8, TGOB2Creator::NameSize);
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos && slash > 0) {
      std::string folder = name.substr(0, slash);
      if (Dirs.IndexOf(folder) < 0) Dirs.Add(std::move(folder));
    }
    AddEntry(std::move(name), EntryPlace(e));
  }
}

// ---- GOB 2.0 writer

TGOB2Creator::TGOB2Creator(const std::string& path) : TContainerCreator(path) {}
TGOB2Creator::TGOB2Creator(const TDiskName& path) : TContainerCreator(path) {}

std::string TGOB2Creator::ValidateName(const std::string& name) const {
  std::string r = LowerCase(name);
  std::replace(r.begin(), r.end(), '/', '\\');
  return r;
}

void TGOB2Creator::PrepareHeader(const TStringList& names) {
  pes.clear();
  const int64_t dataStart = HeaderSize + int64_t{EntrySize} * names.Count();
  if (dataStart > INT32_MAX) throw EInOutError("Too many files for one GOB: " + TargetPath());
  for (const auto& e : names) {
    const std::string stored = ValidateName(e.str);
    if (stored.size() >= static_cast<size_t>(NameSize))
      throw EInOutError("Name too long for a GOB entry (at most 127 characters): " + e.str);
    std::array<unsigned char, EntrySize> entry{};
    std::memcpy(entry.data() + 8, stored.data(), stored.size());
    pes.push_back(entry);
  }
  cf->Fseek(static_cast<int32_t>(dataStart));
  count = 0;
  prepared_ = true;
}

void TGOB2Creator::AddFile(TFile& file) {
  if (count >= PreparedCount())
    throw EMoxError("More files added to " + TargetPath() + " than were prepared");
  const int32_t pos = cf->Fpos();
  const int32_t size = file.Fsize();
  if (int64_t{pos} + size > INT32_MAX) throw EInOutError("GOB larger than 2 GB: " + TargetPath());
  auto& entry = pes[static_cast<size_t>(count)];
  PutU32(entry.data(), static_cast<uint32_t>(pos));
  PutU32(entry.data() + 4, static_cast<uint32_t>(size));
  file.Fseek(0);
  if (size > 0) CopyFileData(file, *cf, size);
  ++count;
}

void TGOB2Creator::Finish() {
  if (prepared_) {
    if (count < PreparedCount())
      throw EInOutError(TargetPath() + ": only " + std::to_string(count) + " of " +
                        std::to_string(PreparedCount()) + " files were written");
    unsigned char head[HeaderSize];
    std::memcpy(head, "GOB ", 4);
    PutU32(head + 4, 20);
    PutU32(head + 8, 12);
    PutU32(head + 12, static_cast<uint32_t>(pes.size()));
    cf->Fseek(0);
    cf->Fwrite(head, HeaderSize);
    for (const auto& e : pes)
      cf->Fwrite(e.data(), EntrySize);
    pes.clear();
  }
  Commit();
}

} // namespace mox
