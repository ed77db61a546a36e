/*
 * Finds the autosave of a project file, writes it on timer ticks and rescues it at open.
 * AutosaveFileOf names the autosave path; Opened recomputes it for the opened file and, when
 * AutosaveIsNewer finds it later and different, moves it away through KeepAutosave. Tick writes
 * the level only while pending_ is set, and never onto the path held_ records. Forget clears what
 * the last open recorded.
 */
#include "editor/files/ProjectAutosave.h"

#include "editor/files/FileCommandHelpers.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"
#include "level/model/Level.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace mox {

namespace {

namespace fs = std::filesystem;

// The whole file, and whether it could be read.
bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is reported as unreadable, not as empty.
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // bad() tells a failed read from the normal end of file, which sets only eofbit and failbit.
  return !in.bad();
}

} // namespace

std::string AutosaveFileOf(const std::string& projectDir, const std::string& levelFile) {
  // The extension check ignores case. For example, "C:/p/" and "lev.MOX" give
  // "C:/p/autosave/lev.MOX".
  if (projectDir.empty() || !SameText(ExtractFileExtEx(levelFile), ".mox")) return {};
  return projectDir + "autosave/" + ExtractFileNameEx(levelFile);
}

bool AutosaveIsNewer(const std::string& project, const std::string& autosave) {
  const fs::path p = ResolveDiskPath(project);
  const fs::path a = ResolveDiskPath(autosave);
  std::error_code ep, ea;
  const auto projectTime = fs::last_write_time(p, ep);
  const auto autosaveTime = fs::last_write_time(a, ea);
  // A failed time lookup on either file, or an autosave no later than the project, counts as not
  // newer.
  if (ep || ea || autosaveTime <= projectTime) return false;
  std::string projectBytes, autosaveBytes;
  if (!ReadWhole(p, projectBytes) || !ReadWhole(a, autosaveBytes)) return false;
  // An autosave with the same bytes as the project holds no unsaved work, however recent it is.
  return projectBytes != autosaveBytes;
}

std::string KeepAutosave(const std::string& autosave) {
  const std::string from = ResolveDiskPath(autosave);
  TSaveFolders folders;
  folders.Make(ExtractFilePath(from) + "kept");
  const std::string kept = FreeNumberedName(ExtractFilePath(from) + "kept/", ExtractFileName(from));
  // FreeNumberedName gives an empty name when no free name is left in the kept folder.
  if (kept.empty())
    throw EInOutError("the folder " + ExtractFilePath(from) + "kept holds 100 kept autosaves");
  // The copy is whole under its name before the autosave goes: at no moment is there none.
  MakeBackupCopyOf(from, kept);
  folders.Keep();
  std::error_code ec;
  fs::remove(from, ec); // one left behind is kept again at the next open: nothing is lost
  return kept;
}

void TProjectAutosave::Tick(TJKLevel& level, const std::string& autosave) {
  if (!pending_ || autosave.empty()) return;
  // held_ is stored already resolved at open, so the autosave path is resolved before comparing.
  if (!held_.empty() && ResolveDiskPath(autosave) == held_) return;
  try {
    ForceDirectories(ExtractFilePath(autosave));
    level.SaveToMox(autosave);
    // pending_ is cleared only after the save succeeded, so a failure leaves it set and the next
    // tick tries again.
    pending_ = false;
    PanMessage(mkInfo, "Project autosaved to " + autosave);
  } catch (const std::exception& e) {
    PanMessage(mkWarning, std::string("Autosave failed: ") + e.what());
  }
}

void TProjectAutosave::Opened(const std::string& path, const std::string& levelFile,
                              const std::string& projectDir, bool autosaveOn) {
  // Anything kept or held for the level opened before must not carry over to this one.
  Forget();
  if (autosaveOn && AutosaveFileOf(projectDir, levelFile).empty())
    PanMessage(mkInfo, "Autosave covers project files on disk only: " + path +
                           " is not autosaved until it is saved as a project file");
  const std::string autosave = AutosaveFileOf(ProjectDirOf(path, IsInContainer(path)), path);
  if (autosave.empty() || !AutosaveIsNewer(path, autosave)) return;
  const std::string said = "The autosave " + autosave + " is newer than " + path +
                           " and differs from it: it holds work that was not saved";
  try {
    kept_ = KeepAutosave(autosave);
    PanMessage(mkWarning, said + ". It is kept as " + kept_ + ", which File > Open opens.");
  } catch (const std::exception& e) {
    // When the autosave cannot be moved, kept_ points at it where it is, so the open dialog still
    // starts at it.
    kept_ = ResolveDiskPath(autosave);
    held_ = kept_;
    PanMessage(mkWarning, said + ". It could not be kept under another name (" +
                              std::string(e.what()) +
                              "), so no autosave replaces it while this level is open; File > "
                              "Open opens it.");
  }
}

void TProjectAutosave::Forget() {
  kept_.clear();
  held_.clear();
}

} // namespace mox
