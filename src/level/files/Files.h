#pragma once
// The file layer: an abstract binary stream (TFile) with a disk file and a window onto one
// entry of a container file, and the one mapping of the program's game paths to the disk.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

// Maps a path as the program spells it (the game's '\' separators, possibly another case than
// on disk) to the disk: '\' becomes '/', and every component that does not exist as spelled is
// replaced by the entry of its folder that equals it without regard to ASCII case. Components
// that match nothing are kept as spelled, so the result also names files still to be created.
// A container path joined with '>' has only its container part mapped; the inner path after
// the first '>' is kept as it is. This is the only place where game paths meet the disk.
//
// Folder listings are read once and kept in memory with the folder's identity and modification
// time: a mapping checks each folder it needs with one stat and reads its entries from memory,
// and a folder whose time changed is listed again. A listing made within about a second of the
// folder's last change (three seconds where the file system keeps whole seconds) is not trusted
// and is made again, since a second change within the same tick of the folder's clock would
// leave its time as it was.
std::string ResolveDiskPath(std::string_view path);

// Folder checks shared by mappings that belong together, such as the resource searches of one
// save: while the batch lives, each folder is checked once, and its state then serves every
// mapping made through the batch (a folder that changes meanwhile is seen as it was). Used by
// one thread at a time; only for mappings between which the program writes nothing.
class TFolderBatch {
public:
  TFolderBatch();
  TFolderBatch(const TFolderBatch&) = delete;
  TFolderBatch& operator=(const TFolderBatch&) = delete;
  ~TFolderBatch();

  struct TImpl;
  std::unique_ptr<TImpl> impl;
};

// What lies at a path mapped to the disk: a symbolic link counts as what it points to.
enum class TDiskKind { Missing, File, Folder, Other };
struct TDiskPath {
  std::string path; // as ResolveDiskPath maps it
  TDiskKind kind = TDiskKind::Missing;
};
// Maps a path as ResolveDiskPath does (through the batch's folder checks when one is given) and
// tells what lies there. A path with '>' names no disk file: it is Missing.
TDiskPath FindDiskPath(std::string_view path, TFolderBatch* batch = nullptr);

// Whether a folder's listing, begun at wall-clock time listedAt, is kept: only when it began
// more than a tick of the folder's clock after the folder's last change (its modification or
// change time, all in nanoseconds): a second, or three where both times are whole seconds.
bool FolderListingTrusted(int64_t listedAt, int64_t mtime, int64_t ctime);

// The same mapping without the cache of folder listings: every folder it needs is listed anew.
// For comparing the two.
std::string ResolveDiskPathUncached(std::string_view path);

// A disk path that names its file as it stands: a name typed in a dialog or given by a client,
// or the file a level was read from. ResolveDiskPath is never applied to it, so neither a '\'
// in it nor a letter case other than that of a file on disk leads to another file.
struct TDiskName {
  std::string Path;
};

// Why a disk path cannot be the name of a level's file, or empty when it can: the program's own
// paths read '\' as a folder separator and '>' as the join of a container and a file inside it,
// so a name holding either would stand for another file as soon as the editor kept it.
std::string DiskNameFault(std::string_view path);

// The entry that stands in place of the disk file path names where a game path spelled like it
// leads, when that is another file: path itself is missing, its folder is there as spelled, and
// an entry of that folder has its name in another letter case (the first in byte order when
// several have). Empty otherwise.
std::string OtherCaseFile(const std::string& path);

// The system's text for an errno value.
std::string ErrnoText(int err);

// The file-name part of a path; '\', '/' and the first '>' count as separators.
std::string ExtractShortName(std::string_view path);

// Plain path helpers for disk and game paths: '\' and '/' separate folders ('>' is not special
// here; see the ...Ex helpers of ContainerCache.h).
// The extension with its dot ('a\b.MAT' gives '.MAT'; none gives '').
std::string ExtractFileExt(std::string_view name);
// The part after the last separator.
std::string ExtractFileName(std::string_view name);
// The part up to and with the last separator.
std::string ExtractFilePath(std::string_view name);
// The name with its extension replaced by ext (or ext appended when it has none).
std::string ChangeFileExt(std::string_view name, std::string_view ext);

// An abstract binary stream with a full name. Owners hold it in a std::unique_ptr and end it
// with FClose, which reports a failure to close; the destructor closes quietly if FClose was not
// called. Calling an operation the file does not provide raises EAbstractError.
class TFile {
public:
  TFile() = default;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  virtual ~TFile() = default;

  // The full path (for a container entry: container path, '>', inner path).
  virtual std::string GetFullName() const;
  // The file-name part of the full name.
  virtual std::string GetShortName() const;
  // Reads up to count bytes into buffer; returns the number read.
  virtual int32_t Fread(void* buffer, int32_t count);
  // Writes count bytes; returns the number written.
  virtual int32_t Fwrite(const void* buffer, int32_t count);
  virtual int32_t Fsize() const;
  virtual int32_t Fpos() const;
  // Moves to an absolute position.
  virtual void Fseek(int32_t position);
  // Closes the file; an error while closing raises EInOutError.
  virtual void FClose();
};

// A TFile on a disk file (through ResolveDiskPath). Every failing call raises EInOutError with
// the path and the system's reason; nothing is retried.
class TDiskFile : public TFile {
public:
  // Opens an existing file for reading, read-only.
  static std::unique_ptr<TDiskFile> Create(const std::string& path);
  // Opens for reading the disk file `diskPath` that `name` was mapped to already; the file keeps
  // `name` as its name.
  static std::unique_ptr<TDiskFile> CreateMapped(const std::string& name,
                                                 const std::string& diskPath);
  // Creates the file, or truncates an existing one, and opens it for writing.
  static std::unique_ptr<TDiskFile> CreateWrite(const std::string& path);
  ~TDiskFile() override;

  std::string GetFullName() const override { return name_; }
  std::string GetShortName() const override;
  int32_t Fread(void* buffer, int32_t count) override;
  int32_t Fwrite(const void* buffer, int32_t count) override;
  int32_t Fsize() const override;
  int32_t Fpos() const override;
  void Fseek(int32_t position) override;
  void FClose() override;

private:
  TDiskFile(std::string name, int fd, int64_t size)
      : name_(std::move(name)), fd_(fd), size_(size) {}
  void CheckOpen() const;

  std::string name_; // the path as given
  int fd_ = -1;
  // The file's position and size, kept here so that asking for them costs no system call: the
  // descriptor is moved by this object alone, and the size of a file opened for reading is the
  // one it had when it was opened.
  int64_t pos_ = 0;
  int64_t size_ = 0;
};

// A read-only handle on a disk file that several readers share, each reading at positions of
// its own (the entries of a container open at once). Closed when the last holder lets it go.
class TReadHandle {
public:
  // Opens the disk file at the path (mapped by ResolveDiskPath) for reading; raises
  // EInOutError with the path and the system's reason.
  static std::shared_ptr<const TReadHandle> Open(const std::string& path);
  TReadHandle(const TReadHandle&) = delete;
  TReadHandle& operator=(const TReadHandle&) = delete;
  ~TReadHandle();

  // Reads up to count bytes from position on; returns the number read. A failing read raises
  // EInOutError naming `name`.
  int32_t ReadAt(void* buffer, int32_t count, int64_t position, const std::string& name) const;
  // The file's size when it was opened.
  int64_t Size() const { return size_; }

private:
  TReadHandle(int fd, int64_t size) : fd_(fd), size_(size) {}
  int fd_;
  int64_t size_;
};

// A TFile on one entry of a container: the window (Offset, Size) onto a read handle of the
// container file, read at a position of its own. Reads are clamped to the entry, so a damaged
// entry never yields its neighbours' bytes; positions are relative to the entry. An entry that
// lies past the end of the container file raises EInOutError when it is opened.
class TSubFile : public TFile {
public:
  // Full name: container path + ">" + inner path; opens the container file for reading.
  TSubFile(const std::string& containerPath, const std::string& innerPath, int32_t offset,
           int32_t size);
  // The same on a handle of the container file that is open already (the container's own).
  TSubFile(std::shared_ptr<const TReadHandle> container, const std::string& containerPath,
           const std::string& innerPath, int32_t offset, int32_t size);

  std::string GetFullName() const override { return fullName_; }
  // The file name, with '>' counted as a folder separator ('x.gob>mat\dflt.mat' gives
  // 'dflt.mat').
  std::string GetShortName() const override;
  int32_t Fread(void* buffer, int32_t count) override;
  // Fwrite is not provided: writing inside a container is refused (EAbstractError).
  int32_t Fsize() const override { return Size; }
  int32_t Fpos() const override;
  void Fseek(int32_t position) override;
  void FClose() override;

  const int32_t Offset;
  const int32_t Size;

private:
  void CheckOpen() const;

  std::shared_ptr<const TReadHandle> f; // the container file itself
  std::string fullName_;
  int32_t pos_ = 0;
};

} // namespace mox
