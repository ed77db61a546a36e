/*
 * Refuses a client's path before use: a read path by opening and closing it, a write path by its
 * form and by what is on disk.
 */
#include "automation/core/ClientPaths.h"

#include "level/base/Exceptions.h"
#include "level/files/ContainerCache.h"

#include <filesystem>
#include <system_error>

namespace mox {

void CheckClientReadPath(const std::string& path) {
  if (path.empty()) throw EMoxError("No file name given");
  // The file layer raises with the reason when the file cannot be opened.
  std::unique_ptr<TFile> file = OpenFileByName(path);
  file->FClose();
}

void CheckClientWritePath(const std::string& path) {
  if (path.empty()) throw EMoxError("No file name given");
  if (IsInContainer(path)) throw EMoxError("Can't write into a container: " + path);
  const char last = path.back();
  std::error_code ec;
  // A trailing separator counts as a folder even if none exists; a failed disk query returns
  // false, so that path passes.
  if (last == '\\' || last == '/' || std::filesystem::is_directory(ResolveDiskPath(path), ec))
    throw EMoxError("Not a file name: " + path);
}

} // namespace mox
