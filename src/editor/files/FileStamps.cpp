#include "editor/files/FileStamps.h"

#include "level/files/ReplacingFile.h"

#include <sys/stat.h>

namespace mox {

namespace {

// The file a save to path replaces, as the stamps are kept under.
std::string StampKey(const std::string& path) {
  try {
    return ResolveLinks(path);
  } catch (const std::exception&) {
    return path; // a loop of links: the save refuses it anyway
  }
}

} // namespace

void TFileStamps::Remember(const std::string& path) {
  const std::string key = StampKey(path);
  stamps_[key].SetFile(key);
}

bool TFileStamps::ChangedSince(const std::string& path) const {
  const std::string key = StampKey(path);
  const auto it = stamps_.find(key);
  if (it == stamps_.end()) return false;
  struct stat st {};
  return ::stat(key.c_str(), &st) == 0 && it->second.Changed();
}

bool TFileStamps::SaveOver(const std::string& path, const std::function<bool()>& save) {
  const bool own = stamps_.count(StampKey(path)) != 0 && !ChangedSince(path);
  try {
    if (save()) return true;
  } catch (...) {
    if (own) Remember(path);
    throw;
  }
  if (own) Remember(path);
  return false;
}

} // namespace mox
