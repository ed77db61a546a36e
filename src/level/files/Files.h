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
std::string ResolveDiskPath(std::string_view path);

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
  TDiskFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
  void CheckOpen() const;

  std::string name_; // the path as given
  int fd_ = -1;
};

// A TFile on one entry of a container: the window (Offset, Size) onto its own read handle of the
// container file. Reads are clamped to the entry, so a damaged entry never yields its
// neighbours' bytes; positions are relative to the entry.
class TSubFile : public TFile {
public:
  // Full name: container path + ">" + inner path; opens the container file for reading and
  // seeks it to offset.
  TSubFile(const std::string& containerPath, const std::string& innerPath, int32_t offset,
           int32_t size);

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
  std::unique_ptr<TFile> f; // the container file itself
  std::string fullName_;
};

} // namespace mox
