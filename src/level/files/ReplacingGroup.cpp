#include "level/files/ReplacingGroup.h"

#include "level/base/Exceptions.h"
#include "level/files/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mox {

struct TReplacingGroup::TItem {
  std::string path;                     // as given
  std::string disk;                     // the disk path
  std::unique_ptr<TReplacingFile> file; // none: a removal
  std::string backup;                   // the old file's copy while the group commits
  bool done = false;                    // put in place
};

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Makes the renames in the folder durable; a folder that cannot be synced costs only that.
void SyncFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string ReasonIn(const std::string& message, const std::string& path) {
  const std::string marker = path + ": ";
  const size_t at = message.find(marker);
  return at == std::string::npos ? message : message.substr(at + marker.size());
}

// A free name for the backup copy of path, beside it and marked as a replacing file's temporary
// name (IsReplacingTempName), so that one left by a killed save is known for what it is. The
// name is taken by an empty placeholder, which the copy then replaces.
std::string ReserveBackupName(const std::string& path) {
  try {
    return MakeTempFileBeside(path);
  } catch (const EInOutError& e) {
    throw EInOutError("Cannot make the backup copy of " + path + ": " + ReasonIn(e.what(), path));
  }
}

// Where the copy backup of the old file at path could not go back in its place: keeps it under
// a name that no save removes (the copy's own name is one that the next save of path removes as
// a leftover). What to add to the fault: where the old file is kept, or nothing for a file that
// was not there before (no copy).
std::string KeepOldFile(const std::string& backup, const std::string& path) {
  if (backup.empty()) return {};
  std::string kept;
  if (const int err = KeepUnderFreeName(backup, path, kept); err != 0)
    return "; its old file is kept only as " + backup +
           " (no other name could be made: " + std::strerror(err) + "), which the next save of " +
           path + " removes: move it elsewhere before then";
  ::unlink(backup.c_str());
  return "; its old file is kept as " + kept;
}

// Whether something (a file, a link) stands at path; raises for a path that cannot be looked at.
bool Exists(const std::string& path, const std::string& what) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return true;
  const int err = errno;
  if (err == ENOENT) return false;
  throw EInOutError("Cannot " + what + " file " + path + ": " + std::strerror(err));
}

} // namespace

TReplacingGroup::TReplacingGroup() = default;

// A group left without Commit has replaced nothing, and its temporary files go with its files, its
// folders made with them; a backup copy still there after a failed Commit holds an old file that
// could not be put back.
TReplacingGroup::~TReplacingGroup() {
  items_.clear();
  RemoveMadeFolders();
}

void TReplacingGroup::AddFolder(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  // The missing folders, innermost first.
  std::vector<std::string> missing;
  for (std::string at = folder; !at.empty() && at != "/";) {
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        throw EInOutError("Cannot create folder " + path + ": " + std::strerror(ENOTDIR));
      break;
    }
    missing.push_back(at);
    const size_t slash = at.rfind('/');
    if (slash == std::string::npos) break;
    at.resize(slash);
  }
  for (size_t i = missing.size(); i-- > 0;) {
    if (::mkdir(missing[i].c_str(), 0777) != 0 && errno != EEXIST) {
      const int err = errno;
      throw EInOutError("Cannot create folder " + path + ": " + std::strerror(err));
    }
    madeFolders_.push_back(missing[i]);
  }
}

void TReplacingGroup::RemoveMadeFolders() {
  for (size_t i = madeFolders_.size(); i-- > 0;)
    ::rmdir(madeFolders_[i].c_str());
  madeFolders_.clear();
}

void TReplacingGroup::Fail(const std::string& path, const std::string& disk,
                           const std::string& message) {
  failed_ = path;
  reason_ = ReasonIn(message, disk);
}

void TReplacingGroup::AddText(const std::string& path, std::string_view text) {
  auto item = std::make_unique<TItem>();
  item->path = path;
  item->disk = ResolveDiskPath(path);
  try {
    item->file = std::make_unique<TReplacingFile>(item->disk);
    item->file->Write(text);
  } catch (const std::exception& e) {
    Fail(path, item->disk, e.what());
    throw;
  }
  items_.push_back(std::move(item));
}

void TReplacingGroup::AddRemoval(const std::string& path) {
  auto item = std::make_unique<TItem>();
  item->path = path;
  item->disk = ResolveDiskPath(path);
  items_.push_back(std::move(item));
}

void TReplacingGroup::Commit() {
  failed_.clear();
  reason_.clear();
  restored_ = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    TItem& item = *items_[i];
    // The last file needs no copy: a failure to put it in place leaves it as it was.
    const bool keep = i + 1 < items_.size();
    try {
      if (item.file) {
        const std::string& old = item.file->Replaced();
        if (keep && Exists(old, "replace")) {
          item.backup = ReserveBackupName(old);
          MakeBackupCopyOf(old, item.backup);
        }
        item.file->Commit();
      } else if (Exists(item.disk, "remove")) {
        // Moved aside, the file is removed and kept at once.
        std::string aside = keep ? ReserveBackupName(item.disk) : std::string();
        const int failed =
            keep ? ::rename(item.disk.c_str(), aside.c_str()) : ::unlink(item.disk.c_str());
        if (failed != 0) {
          const int err = errno;
          if (keep) ::unlink(aside.c_str());
          throw EInOutError("Cannot remove file " + item.disk + ": " + std::strerror(err));
        }
        item.backup = std::move(aside);
        SyncFolder(item.disk);
      }
      item.done = true;
    } catch (const std::exception& e) {
      Fail(item.path, item.disk, e.what());
      if (!item.done && !item.backup.empty()) {
        ::unlink(item.backup.c_str());
        item.backup.clear();
      }
      std::string message = e.what();
      // Every file before it goes back to what it was, the last one put in place first.
      for (size_t j = i; j-- > 0;) {
        TItem& back = *items_[j];
        const std::string& where = back.file ? back.file->Replaced() : back.disk;
        int err = 0;
        if (!back.backup.empty()) {
          err = ReplacingStepFault(TReplacingStep::Restore, back.backup, where);
          if (err == 0 && ::rename(back.backup.c_str(), where.c_str()) != 0) err = errno;
        } else if (back.file && ::unlink(where.c_str()) != 0) {
          err = errno;
        }
        if (err != 0) {
          const std::string fault = "; " + back.path +
                                    " could not be put back: " + std::strerror(err) +
                                    KeepOldFile(back.backup, where);
          reason_ += fault;
          message += fault;
          restored_ = false;
        }
        back.backup.clear();
        SyncFolder(where);
      }
      // The temporary files of the files not put in place go too, and the folders made for them.
      items_.clear();
      RemoveMadeFolders();
      throw EInOutError(message);
    }
  }
  for (const auto& item : items_)
    if (!item->backup.empty()) {
      ::unlink(item->backup.c_str());
      item->backup.clear();
    }
  items_.clear();
  madeFolders_.clear();
}

} // namespace mox
