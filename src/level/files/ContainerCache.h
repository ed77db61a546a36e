#pragma once
// Opening files by the program's one path syntax (a disk path, or a container path and an
// inner path joined by '>'), the cache of open containers, the container kinds, the name
// helpers that treat '>' as a folder separator, and small file routines.

#include "level/base/StringList.h"
#include "level/files/ContainerFile.h"
#include "level/files/Files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

enum TContainerKind : int {
  ckNone = 0,    // not a container
  ckGOB = 1,     // ".GOB", old format
  ckGOB2 = 2,    // ".GOB" starting with "GOB "
  ckGOO = 3,     // ".GOO", read as GOB 2.0
  ckWAD = 4,     // recognised, refused
  ckLAB = 5,     // recognised, refused
  ckLFD = 6,     // recognised, refused
  ckMissing = 7, // the file does not exist
};

// The kind of a disk path; a missing file is kind 7 whatever its extension.
int GetContainerKind(const std::string& path);
// The name contains '>'.
bool IsInContainer(std::string_view name);
// The kind is not 0 (so a missing file also answers true).
bool IsContainer(const std::string& path);
// A new directory object owned by the caller. Kind 7 raises path + " not found", kinds 0 and 4
// to 6 path + " is not a container".
std::unique_ptr<TContainerFile> OpenContainer(const std::string& path);

// Creates the global container cache (program start-up; also done on first use).
void InitContainerCache();
// Frees every cached container (kept open or not) and the cache (program end; tests).
void FreeContainerCache();
// The number of cached containers and their paths in cache order (for tests and diagnostics).
int ContainerCacheCount();
std::string ContainerCachePath(int i);

// Opens a file for reading: a disk file, or through the cache the entry of a container
// ("c:\jk\resource\res2.gob>mat\dflt.mat", split at the first '>'). When the cache holds more
// than 10 containers, the first one not kept open is freed before a new one is added.
std::unique_ptr<TFile> OpenFileByName(const std::string& name);
// The cached container of a path, or a newly opened one added to the cache; either way it is
// kept open for the rest of the run. The cache owns it.
TContainerFile* GetContainer(const std::string& path);
// A disk file created (or truncated) for writing.
std::unique_ptr<TFile> CreateDiskFile(const std::string& path);

// Name helpers: the first '>' counts as a folder separator ('\' and '/' do too).
// 'x.gob>mat\a.MAT' gives '.MAT'.
std::string ExtractFileExtEx(std::string_view name);
// 'x.gob>a.mat' gives 'a.mat'.
std::string ExtractFileNameEx(std::string_view name);
// 'c:\x.gob>mat\a.mat' gives 'c:\x.gob>mat\'; 'c:\x.gob>a.mat' gives 'c:\x.gob>'.
std::string ExtractFilePathEx(std::string_view name);
// 'c:\x.gob>a.jkl' with '.mox' gives 'c:\x.gob>a.mox'.
std::string ChangeFileExtEx(std::string_view name, std::string_view ext);

// Copies n bytes from the source's position to the destination's in 32768-byte chunks; returns
// the byte count of the last write. A source that ends early raises EInOutError.
int32_t CopyFileData(TFile& source, TFile& dest, int32_t n);

// Before a file is overwritten: keeps a copy of it under its backup name ('.jkl' gives '.~jk',
// no extension gives '~'), replacing an older backup, and returns that name. The file itself
// stays in place (MakeBackupCopyOf: a hard link, or a copy). A missing file gives the empty
// string; a backup that cannot be made gives the empty string and a Warning.
std::string BackupFile(const std::string& path);
// The backup name BackupFile gives a path.
std::string BackupFileName(const std::string& path);

// The process's current directory, and changing it (a failure raises EInOutError).
std::string GetCurDir();
void SetCurDir(const std::string& folder);

} // namespace mox
