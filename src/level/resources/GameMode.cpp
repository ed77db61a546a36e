/*
 * Sets up the resource containers of either game mode and publishes the result. It looks for each
 * game's container files in the Episode and Resource subfolders of the installed and CD folders.
 * SetMotsMode gathers the mode, folders and container paths into locals first. It then stores them
 * together under the container lock shared with the preview thread, so a reader never sees a mix
 * of two modes. ResetGameMode clears the same state under that lock.
 */
#include "level/resources/GameMode.h"

#include "level/files/ContainerFile.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <mutex>

namespace mox {

uint8_t IsMOTS = 0;
std::string GameDir;
std::string GameCDDir;
std::array<std::string, kResContainerCount> ResContainers;

namespace {

// The first of the folders' Episode and Resource subfolders that holds the file.
std::string FindInGameFolders(const std::string& dir, const std::string& cdDir,
                              const std::string& name) {
  // The installed folder is searched before the CD folder, and Episode before Resource. The first
  // existing path wins.
  for (const std::string* base : {&dir, &cdDir})
    for (const char* sub : {"Episode\\", "Resource\\"}) {
      const std::string path = *base + sub + name;
      if (GameDiskFileExists(path)) return ResolveDiskPath(path);
    }
  return {};
}

} // namespace

std::string FindJKFile(const std::string& name) {
  return FindInGameFolders(JKDir, CDDir, name);
}

std::string FindMOTSFile(const std::string& name) {
  std::string found = FindInGameFolders(MOTSDir, MOTSCDDir, name);
  if (!found.empty()) return found;
  // As a last resort, MININSTALL under CDDir is tried.
  const std::string path = CDDir + "MININSTALL\\" + name;
  return GameDiskFileExists(path) ? ResolveDiskPath(path) : std::string();
}

bool SetMotsMode(int mode) {
  // Any other mode returns false and leaves all state unchanged.
  if (mode != 0 && mode != 1) return false;

  std::string gameDir, cdDir;
  std::array<std::string, kResContainerCount> res;
  if (mode == 0) {
    cdDir = CDDir;
    gameDir = JKDir;
    res[rcSounds] = FindJKFile("Res1hi.gob");
    if (res[rcSounds].empty()) res[rcSounds] = FindJKFile("Res1low.gob");
    if (res[rcSounds].empty()) {
      PanMessage(mkInfo, "Check JK directory setting - it appears to be wrong");
      // This path is set even if the file is missing, so the check further down does not count
      // sounds as missing.
      res[rcSounds] = cdDir + "MININSTALL\\Res1low.gob";
    }
    res[rcMain] = FindJKFile("Res2.gob");
    res[rcEpisode] = FindJKFile("Jk1.gob");
    res[rcMultiplayer] = FindJKFile("Jk1mp.gob");
    res[rcCTF] = FindJKFile("Jk1ctf.gob");
  } else {
    gameDir = MOTSDir;
    cdDir = MOTSCDDir;
    // names[i] fills res[i], so this order must follow the rc container indexes.
    const char* names[kResContainerCount] = {"JKMsndLO.goo", "Jkmres.goo",  "Jkm.goo",
                                             "Jkm_mp.goo",   "Jkm_kfy.goo", "JKM_SABER.GOO"};
    for (int i = 0; i < kResContainerCount; ++i)
      res[i] = FindMOTSFile(names[i]);
  }

  {
    // The resource search of the preview thread reads these under the same lock.
    std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
    IsMOTS = static_cast<uint8_t>(mode);
    GameDir = gameDir;
    GameCDDir = cdDir;
    ResContainers = res;
  }
  // The level's format flag is set after the lock is released.
  if (Level) Level->MotsFormat = mode == 1;

  bool ok = !gameDir.empty();
  // The episode container is not required. The sabers container is required only in mode 1 and
  // stays empty in mode 0.
  for (int i : {rcSounds, rcMain, rcMultiplayer, rcCTF})
    if (res[i].empty()) ok = false;
  if (mode == 1 && res[rcSabers].empty()) ok = false;
  if (!ok)
    PanMessage(mkWarning, mode == 1 ? "Some resources weren't found! Check MOTS settings in Options"
                                    : "Some resources weren't found! Check JK settings in Options");
  return ok;
}

void ResetGameMode() {
  std::lock_guard<std::recursive_mutex> lock(ContainerMutex());
  IsMOTS = 0;
  GameDir.clear();
  GameCDDir.clear();
  for (std::string& s : ResContainers)
    s.clear();
}

} // namespace mox
