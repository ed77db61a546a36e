/*
 * Finds Jedi Knight and MOTS install folders under Wine prefixes. FindGameFolders walks each
 * prefix's drive_c depth-first with Search. Search tests a folder with IsJKFolder and IsMOTSFolder
 * only when it has a Resource or Episode subfolder, and both tests look for the game's container
 * through HoldsContainer. The results keep prefix order and then walk order, and PresetGameFolders
 * takes the first of each game.
 */
#include "windows/options/GameFolders.h"

#include "level/base/StringList.h"
#include "level/files/Files.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mox {

namespace {

namespace fs = std::filesystem;

bool HoldsContainer(const std::string& dir, const char* container) {
  // Looks in Resource/ first, then in Episode/. dir must end in '/', which WithSlash ensures.
  for (const char* sub : {"Resource/", "Episode/"})
    if (GameDiskFileExists(dir + sub + container)) return true;
  return false;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The folders directly in dir that are no links, in name order.
std::vector<std::string> SubFolders(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  // An error opening or advancing the listing ends it quietly, so an unreadable folder has no
  // subfolders.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code kind;
    // Links are skipped, which keeps the walk from entering a folder twice or looping.
    if (it->is_directory(kind) && !it->is_symlink(kind))
      names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Search(const std::string& dir, int depth, TGameFolders& found) {
  const std::vector<std::string> subs = SubFolders(dir);
  // Only a folder with a "Resource" or "Episode" folder can be a game's.
  if (std::any_of(subs.begin(), subs.end(), [](const std::string& name) {
        return SameText(name, "Resource") || SameText(name, "Episode");
      })) {
    // A folder that holds both containers lands in both lists.
    if (IsJKFolder(dir)) found.JK.push_back(dir);
    if (IsMOTSFolder(dir)) found.MOTS.push_back(dir);
  }
  // Depth 0 is drive_c itself, so folders down to 6 levels below it are tested.
  if (depth >= kGameFolderDepth) return;
  for (const std::string& name : subs) {
    // Only the "windows" folder directly in drive_c is skipped; deeper ones are searched.
    if (depth == 0 && SameText(name, "windows")) continue;
    Search(dir + name + "/", depth + 1, found);
  }
}

} // namespace

std::vector<std::string> WinePrefixes(const std::string& home) {
  std::vector<std::string> prefixes;
  if (const char* env = std::getenv("WINEPREFIX"); env && *env) prefixes.push_back(env);
  const std::string own = home + "/.wine";
  std::error_code ec;
  // When equivalent fails, for example because a path is missing, it returns false, so "~/.wine"
  // is added. It is left out only when it is the same folder as $WINEPREFIX.
  if (prefixes.empty() || !fs::equivalent(prefixes.front(), own, ec)) prefixes.push_back(own);
  return prefixes;
}

bool IsJKFolder(const std::string& dir) {
  return HoldsContainer(WithSlash(dir), "Res2.gob");
}

bool IsMOTSFolder(const std::string& dir) {
  return HoldsContainer(WithSlash(dir), "Jkmres.goo");
}

TGameFolders FindGameFolders(const std::vector<std::string>& prefixes) {
  TGameFolders found;
  for (const std::string& prefix : prefixes) {
    const std::string driveC = ResolveDiskPath(WithSlash(prefix) + "drive_c");
    std::error_code ec;
    if (fs::is_directory(driveC, ec)) Search(WithSlash(driveC), 0, found);
  }
  return found;
}

void PresetGameFolders(const TGameFolders& found) {
  if (!found.JK.empty()) JKDir = found.JK.front();
  if (!found.MOTS.empty()) MOTSDir = found.MOTS.front();
}

} // namespace mox
