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

// Where the search finds a resource, without opening it: the disk path, or the container path
// and the inner path joined by '>'; empty when it is nowhere (or the name is refused), without a
// message.
std::string LocateGameFile(const std::string& name);

// The resource searches of one operation (a load, a save, a check), on the thread that makes
// it: while it lives, each folder the search needs is looked at once and each name is looked up
// once; later searches of a name go to where the first one found it, and a name found nowhere
// is reported again without being looked for. Nothing is remembered from one operation to the
// next, so a file added between two saves is found by the second. An operation made while
// another is under way on the same thread joins it.
class TResourceOperation {
public:
  TResourceOperation();
  TResourceOperation(const TResourceOperation&) = delete;
  TResourceOperation& operator=(const TResourceOperation&) = delete;
  ~TResourceOperation();

  struct TState;

private:
  std::unique_ptr<TState> state_; // null when joining an operation under way
};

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
