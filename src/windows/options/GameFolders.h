#pragma once
// Where the games are installed: the folders of a Wine prefix's drive C that hold the game's
// main resource container, found without regard to case, which the first run takes as the game
// folders and the Options dialog offers beside any folder the user browses to.

#include <string>
#include <vector>

namespace mox {

struct TGameFolders {
  std::vector<std::string> JK;   // Jedi Knight folders, each with a trailing '/'
  std::vector<std::string> MOTS; // Mysteries of the Sith folders
};

// The Wine prefixes to look in: $WINEPREFIX when it is set, then home + "/.wine" (each once).
std::vector<std::string> WinePrefixes(const std::string& home);

// Whether the folder is a game's: its "Resource" or "Episode" folder holds "Res2.gob" (Jedi
// Knight) or "Jkmres.goo" (MOTS), names matched without regard to case.
bool IsJKFolder(const std::string& dir);
bool IsMOTSFolder(const std::string& dir);

// The game folders in each prefix's "drive_c", down to kGameFolderDepth folders below it, in
// name order, without following links and without looking into its "windows" folder.
inline constexpr int kGameFolderDepth = 6;
TGameFolders FindGameFolders(const std::vector<std::string>& prefixes);

// The first run's game folders: JKDir and MOTSDir become the first folder found of their game;
// a game found nowhere keeps its setting.
void PresetGameFolders(const TGameFolders& found);

} // namespace mox
