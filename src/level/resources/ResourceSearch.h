#pragma once
// The search for game resources: first among the project's loose files, then inside the current
// game's containers; and the look-ups of project files and of the editor's own data files.

#include "level/files/Files.h"

#include <memory>
#include <string>

namespace mox {

// The project folder, with a trailing separator, or empty for a level never saved (then the
// project look-ups are relative to the process's current folder). Set by the level file
// commands on the GUI thread, through SetProjectDir so that a search running on another thread
// sees the old or the new folder whole.
extern std::string ProjectDir;
void SetProjectDir(const std::string& dir);

// Finds a resource by its file name (possibly with folders) and opens it for reading: the
// project folder itself, then the project subfolders of the name's extension, then the
// containers of the current game. A resource found nowhere gives the Warning "Can't find file
// anywhere: " + name and raises EInOutError with the same text. A name with a ".." component,
// an absolute path or a drive is refused the same way, with the Warning "Refused file name
// outside the project and game folders: " + name. Safe on any thread; the Warning
// from another thread is delivered on the GUI thread.
std::unique_ptr<TFile> OpenGameFile(const std::string& name);

// Opens ProjectDir + name when that file exists, else none.
std::unique_ptr<TFile> OpenProjectFile(const std::string& name);

// ProjectDir + name if it exists; else, for a ".uni" name only, ProjectDir + "misc\" + name,
// then ProjectDir + "ui\" + name; the first that exists, or empty.
std::string FindProjectFile(const std::string& name);

// ProjectDir + name when ProjectDir is not empty and that file exists; else
// BaseDir + "MoxDATA\" + name, not tested.
std::string GetDataFile(const std::string& name);
// The editor's own data file `name` in "MoxData" beside the program (a build tree), else in the
// installed data folder "../share/mox/MoxData"; the name beside the program when neither holds it.
std::string MoxDataFile(const std::string& name);

// A plain file exists at the game path (mapped to the disk without regard to case). A path with
// '>' is never a disk file.
bool GameDiskFileExists(const std::string& path);

} // namespace mox
