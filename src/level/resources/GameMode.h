#pragma once
// The game mode: Jedi Knight (0) or Mysteries of the Sith (1), which decides whose installation
// folders and resource containers the resource search looks in.

#include <array>
#include <cstdint>
#include <string>

namespace mox {

// 0 Jedi Knight, 1 Mysteries of the Sith. Starts at 0.
extern uint8_t IsMOTS;
// The current game's install folder (JKDir or MOTSDir) and CD data folder (CDDir or MOTSCDDir).
extern std::string GameDir;
extern std::string GameCDDir;

// Roles of the six resource containers.
enum : int {
  rcSounds = 0,
  rcMain = 1,
  rcEpisode = 2,
  rcMultiplayer = 3,
  rcCTF = 4,
  rcSabers = 5,
  kResContainerCount = 6
};
// Disk paths of the current game's resource containers, empty where none was found.
extern std::array<std::string, kResContainerCount> ResContainers;

// The first existing file among JKDir + "Episode\" + name, JKDir + "Resource\" + name,
// CDDir + "Episode\" + name and CDDir + "Resource\" + name, as its disk path; empty when none
// exists. Folder and file names are matched without regard to case.
std::string FindJKFile(const std::string& name);
// The same over MOTSDir and MOTSCDDir, and last CDDir + "MININSTALL\" + name.
std::string FindMOTSFile(const std::string& name);

// Switches the game mode and locates that game's containers; the open level's MotsFormat follows
// the mode. True when the game folder and every required container were found; otherwise a
// Warning (the mode stays switched). Modes other than 0 and 1 return false and change nothing.
// GUI thread only; the resource search of other threads sees the old or the new mode whole.
bool SetMotsMode(int mode);

// For tests: mode 0 with empty folders and containers.
void ResetGameMode();

} // namespace mox
