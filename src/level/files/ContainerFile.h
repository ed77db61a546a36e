#pragma once
// The abstract bases of containers: a container's directory (TContainerFile) with its entries,
// folders, current folder and listing columns; a container writer (TContainerCreator); and the
// watch that notices when a container file changed on disk (TFileChangeControl).

#include "level/base/StringList.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace mox {

// The one lock under which the container cache and the containers are looked up, opened,
// evicted, refreshed and listed (the resource picker's preview thread opens game files too).
// It is recursive: a search may open a file while it holds the lock. The operations of
// TContainerFile and of the cache take it themselves; a caller that walks a returned listing
// while another thread may use the same container holds it around the walk.
std::recursive_mutex& ContainerMutex();

// One container entry; the object stored beside each inner path in TContainerFile::Files.
class TFileInfo {
public:
  TFileInfo() = default;
  TFileInfo(int32_t size, int32_t offset) : Size(size), Offset(offset) {}
  virtual ~TFileInfo() = default;
  // Column 1: the decimal size; every other column: empty (column 0 is the list string).
  virtual std::string GetString(int column) const;

  int32_t Size = 0;   // length of the entry in bytes
  int32_t Offset = 0; // position of the entry's data in the container file
};

// Remembers a file's size and last-write time and tells whether they changed since. A missing
// file is remembered as missing; a file that appears or disappears, or another file put in its
// place, counts as changed.
class TFileChangeControl {
public:
  void SetFile(const std::string& name);
  // True when the time stamp or the size differs from the remembered ones; does not update them.
  bool Changed() const;

  int64_t Size = -1; // -1: the file was missing
  int64_t Time = 0;  // last-write time in nanoseconds
  std::string FileName;

private:
  uint64_t device_ = 0, inode_ = 0; // which file it was
};

// A container's directory. Derived formats read it in Refresh; their constructors call Refresh
// at the end (so a bad container raises there, with the format's message).
class TContainerFile {
public:
  explicit TContainerFile(std::string path);
  TContainerFile(const TContainerFile&) = delete;
  TContainerFile& operator=(const TContainerFile&) = delete;
  virtual ~TContainerFile();

  // The container's disk path.
  virtual std::string GetFullName() const { return FileName; }
  // Opens an entry for reading: refreshes first if the container changed on disk; a non-zero
  // write mode raises "Cannot write file inside container: " + path, an unknown path "File not
  // found: " + path. The result's inner path keeps the caller's spelling.
  virtual std::unique_ptr<TFile> OpenFile(const std::string& innerPath, int writeMode);
  // Opens an entry for reading as OpenFile does, but without asking again whether the container
  // changed on disk: for a caller that opens several entries at one time and asked with the
  // first. Entries then read the container file as it was when that one was opened. Raises
  // "File not found: " + path for an unknown path.
  std::unique_ptr<TFile> OpenFileUnchecked(const std::string& innerPath);
  // Opens the entry of a TFileInfo from Files (or from a listing); raises "File has be changed!
  // reload." when the container changed on disk and "OpenFileByFI: Cannot find file" for an
  // unknown TFileInfo.
  virtual std::unique_ptr<TFile> OpenFilebyFI(const TFileInfo* fi);
  // An empty folder selects the root; another must be in Dirs (case ignored), else false and
  // CurDir stays.
  virtual bool ChDir(const std::string& folder);
  // The files directly in CurDir, with their TFileInfo objects. The list belongs to the
  // container and is refilled by the next call.
  virtual const TStringList& ListFiles();
  // The folders directly in CurDir (no objects); refilled by the next call.
  virtual const TStringList& ListDirs();
  // The entry of a path (case ignored), or nullptr.
  virtual TFileInfo* GetFileInfo(const std::string& innerPath);
  // Reads the container's directory.
  virtual void Refresh() = 0;

  // Listing columns.
  virtual std::string GetColName(int column) const;
  // Width in characters: 13 for column 0, 10 for every other column.
  virtual int32_t GetColWidth(int column) const;
  virtual int32_t ColumnCount() const { return 2; }
  // The file-name part of the container's path.
  virtual std::string GetShortName() const;

  // The path is in Files (case ignored).
  bool FileExists(const std::string& innerPath);
  // Frees every TFileInfo of Files and empties Files; Dirs is left as it is.
  void ClearFiles();

  // Set by the container cache for containers that stay open for the whole run.
  bool KeepOpen = false;
  std::string FileName;
  // Every entry's inner path ('\' between folders) with its owned TFileInfo as object.
  TStringList Files;
  // Inner folder paths without a trailing '\'.
  TStringList Dirs;
  TStringList tmpflist, tmpdlist;
  TFileChangeControl fc;
  // The current inner folder, empty for the root.
  std::string CurDir;

protected:
  // Appends an entry to Files; the list owns the TFileInfo.
  void AddEntry(std::string innerPath, std::unique_ptr<TFileInfo> fi);
  // Position in Files of a path (case ignored; the first of equal paths), or -1.
  int IndexOfFile(const std::string& innerPath) const;

private:
  // The read handle of the container file that the opened entries share, opened with the first
  // of them and let go when the directory is read again.
  std::shared_ptr<const TReadHandle> Handle();

  std::unordered_map<std::string, int> index_;          // upper-cased path -> position
  std::unordered_map<const TFileInfo*, int> infoIndex_; // entry -> position
  std::shared_ptr<const TReadHandle> handle_;
};

// A container writer. The output is written to a temporary file beside the target
// (TReplacingFile); Commit syncs it and puts it in the target's place, and a writer destroyed
// without Commit removes the temporary file, so a failed write never leaves a half-written
// container.
class TContainerCreator {
public:
  // Creates the temporary output beside path (mapped to the disk as the program's paths are,
  // ResolveDiskPath).
  explicit TContainerCreator(const std::string& path);
  // The same beside the disk file that path names as it stands.
  explicit TContainerCreator(const TDiskName& path);
  TContainerCreator(const TContainerCreator&) = delete;
  TContainerCreator& operator=(const TContainerCreator&) = delete;
  virtual ~TContainerCreator();

  // Given the names to store, in the order in which the files will be added.
  virtual void PrepareHeader(const TStringList& names) = 0;
  // Appends the whole content of an open file as the next entry.
  virtual void AddFile(TFile& file) = 0;
  // The form in which a name is stored.
  virtual std::string ValidateName(const std::string& name) const = 0;
  // Writes what the format keeps for the end, closes the output and renames it over the target.
  virtual void Finish() = 0;

  // The target path (as resolved for the disk).
  const std::string& TargetPath() const { return out_.Target(); }

protected:
  // Closes cf, syncs the temporary file and renames it over the target.
  void Commit();

  std::unique_ptr<TFile> cf; // the output file, on the temporary file

private:
  TReplacingFile out_;
};

} // namespace mox
