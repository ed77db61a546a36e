#pragma once
// The autosave of a project file: ProjectDir + "autosave/" + the project file's name, written by
// the timer's ticks, each only when the level changed since it was last opened, saved or
// autosaved. When a project is opened whose autosave was written after the project file and
// holds something else (the work of a session that ended without a save: a kill, a crash, a
// power cut), the autosave is kept under a numbered name in the autosave folder's "kept" folder,
// which no tick writes, and a Warning names it; the open dialog then starts at it. Only project
// files on disk are autosaved, never a JKL or a level inside a container.

#include <string>

namespace mox {

class TJKLevel;

// The autosave file of a level file whose project folder is projectDir: projectDir + "autosave/"
// + the level file's name; empty when there is none (no project folder, or not a .mox file).
std::string AutosaveFileOf(const std::string& projectDir, const std::string& levelFile);

// True when the autosave file at autosave was written after the project file at project and
// holds other bytes; false when either is missing or cannot be read.
bool AutosaveIsNewer(const std::string& project, const std::string& autosave);

// Moves the autosave file to the first free one of its folder + "kept/" + its name without the
// extension + 00 to 99 + its extension, making that folder; the kept name. The copy is whole
// under its name before the autosave goes. Raises EInOutError when it cannot be kept, the
// autosave then as it was.
std::string KeepAutosave(const std::string& autosave);

class TProjectAutosave {
public:
  // The level changed: the next tick writes it.
  void LevelChanged() { pending_ = true; }
  // The level was saved or replaced (open, new, import, revert): it is as in its file.
  void LevelSaved() { pending_ = false; }
  // Whether the next tick writes the level.
  bool Pending() const { return pending_; }

  // A tick of the timer: when the level changed since it was last saved or autosaved, writes it
  // to the autosave file (empty: none) and says so with an Info; a failure is a Warning, and the
  // next tick tries again. The autosave that could not be kept at open is never replaced.
  void Tick(TJKLevel& level, const std::string& autosave);

  // A level was opened from path (a disk path, or a container path). For a project file on disk
  // whose autosave is newer and differs, keeps the autosave (KeepAutosave) and warns with its
  // names; when it cannot be kept it stays where it is, no tick of this level replaces it, and
  // the Warning says so. With autosave on (autosaveOn), a level that is not autosaved (a JKL,
  // a file in a container, a file read only in part: levelFile, projectDir) gets one Info
  // saying so.
  void Opened(const std::string& path, const std::string& levelFile, const std::string& projectDir,
              bool autosaveOn);
  // Another level took the open one's place (new, import): nothing kept is offered any more.
  void Forget();

  // The autosave kept at the last open, which the open dialog starts at; empty for none.
  const std::string& KeptCopy() const { return kept_; }

private:
  bool pending_ = false;
  std::string kept_;
  // An autosave that could not be kept: no tick replaces it while its level is open.
  std::string held_;
};

} // namespace mox
