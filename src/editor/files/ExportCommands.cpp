// The commands that turn a project into something the game runs: the JKL export into the project
// or to a chosen path, the packing of the project into a GOB/GOO container, the game test through
// the test script, and the export of sectors as a 3DO model.

#include "editor/files/FileCommandHelpers.h"
#include "editor/files/GameTest.h"
#include "editor/files/GobPacking.h"
#include "editor/main/MoxMain.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/TextWriter.h"
#include "level/formats/resources/Model3DO.h"
#include "level/formats/resources/Model3DOExport.h"
#include "level/geometry/SectorQueries.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace mox {

namespace {

namespace fs = std::filesystem;

constexpr char kJklFilter[] = "JKL|*.JKL";
constexpr char kGobTitle[] = "Select a GOB to create";
constexpr char kGobFilter[] = "GOB Files|*.gob|GOO Files|*.goo";
constexpr char k3DOTitle[] = "Save 3DO";
constexpr char k3DOFilter[] = "3DO Files (*.3DO)|*.3DO";

// The test script started through the main view's program start.
class TViewGameLaunch : public IGameLaunch {
public:
  explicit TViewGameLaunch(IMainView& view) : view_(view) {}
  std::string StartGame(const std::string& program, const std::vector<std::string>& args) override {
    return view_.StartProgram(program, args);
  }

private:
  IMainView& view_;
};

// Both paths name one existing file.
bool SameDiskFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(ResolveDiskPath(a), ResolveDiskPath(b), ec) && !ec;
}

// A disk folder as an absolute path with '/' at the end.
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  std::string path = fs::absolute(ResolveDiskPath(folder), ec).lexically_normal().string();
  if (ec) path = ResolveDiskPath(folder);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Renames a stray JKL to the first free name stray + ".~N" beside it, with an Info naming both
// and ending with note; a Warning, and false, when it cannot.
bool MoveStrayJkl(const std::string& stray, const std::string& target, const std::string& note) {
  const std::string from = ResolveDiskPath(stray);
  std::string to;
  for (int n = 1; n < 1000 && to.empty(); ++n) {
    std::error_code ec;
    const std::string name = from + ".~" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(name, ec))) to = name;
  }
  std::error_code ec;
  if (to.empty())
    ec = std::make_error_code(std::errc::file_exists);
  else
    fs::rename(from, to, ec);
  if (ec) {
    PanMessage(mkWarning, "Couldn't rename " + from + ", which the game would read in place of " +
                              ResolveDiskPath(target) + ": " + ec.message());
    return false;
  }
  PanMessage(mkInfo, "Renamed " + from + " to " + to + ", so that the game reads " +
                         ResolveDiskPath(target) + note);
  return true;
}

// The recent files that name the file on disk.
std::vector<std::string*> RecentNaming(const std::string& file) {
  std::vector<std::string*> found;
  for (std::string* recent : {&Recent1, &Recent2, &Recent3, &Recent4})
    if (!recent->empty() && !IsInContainer(*recent) && SameDiskFile(*recent, file))
      found.push_back(recent);
  return found;
}

// The recent files' entries name path in place of what they named: the first of them, unless
// another entry names path already; the others are dropped, and the list keeps its order.
void RenameRecent(const std::vector<std::string*>& entries, const std::string& path) {
  bool listed = false;
  for (const std::string* recent : {&Recent1, &Recent2, &Recent3, &Recent4})
    listed = listed || SameText(*recent, path);
  for (std::string* entry : entries) {
    *entry = listed ? std::string() : path;
    listed = true;
  }
  std::vector<std::string> kept;
  for (const std::string* recent : {&Recent1, &Recent2, &Recent3, &Recent4})
    if (!recent->empty()) kept.push_back(*recent);
  kept.resize(4);
  Recent1 = kept[0];
  Recent2 = kept[1];
  Recent3 = kept[2];
  Recent4 = kept[3];
}

// Asks whether to save the JKL the level was opened from without its backup copy.
bool SaveWithoutBackup(const std::string& jkl, const std::string& reason) {
  return MsgBox("Cannot make a backup copy of " + jkl + ": " + reason + ". Save " + jkl +
                    " without a backup copy?",
                "MOX", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Runs the save of a command; a failure (a value the file cannot hold, a disk error) is shown
// as an Error, in a message box and in Messages, and gives false. The message starts with what,
// unless the writer's refusal already ends by saying that its file was not written.
template <class F> bool Reported(const char* what, F&& save) {
  try {
    return save();
  } catch (const std::exception& e) {
    const std::string message = e.what();
    PanMessage(mkError, message.ends_with(" was not written") ? message : what + message);
    return false;
  }
}

} // namespace

void TMoxMain::InstallExportCommands() {
  SetCommand("miExport3DO", [this] { ExportSectoras3DO1Click(); });
  SetCommand("miSaveJKL", [this] { SaveJKL1Click(); });
  SetCommand("miSaveJKLTo", [this] { Export1Click(); });
  SetCommand("miGobProject", [this] { GobProject1Click(); });
  SetCommand("miSaveJKLGOB", [this] { SaveJKLGob1Click(); });
  SetCommand("miSaveJKLTest", [this] { SaveJKLGOBandTest1Click(); });
}

// ---- JKL export ----

bool TMoxMain::SaveJKL() {
  if (IsInContainer(LevelFile)) {
    PanMessage(mkError, "File is in container - try \"SaveJKL to\"");
    return false;
  }
  if (NeverSaved || ProjectDir.empty()) {
    PanMessage(mkError, "Project was never saved");
    return false;
  }
  const std::string jklName = ChangeFileExt(ExtractFileName(LevelFile), ".jkl");
  const bool opened = SameText(ExtractFileExt(LevelFile), ".jkl");
  // The target is a disk path, as it stands: the level file itself, or the file of its name in
  // the project's "jkl" folder (which the game finds in any letter case).
  const std::string target =
      opened ? LevelFile : ResolveDiskPath(ProjectDir + "jkl") + "/" + jklName;
  CheckSaveName(target);
  // Nothing is made before the save is known to go ahead, and the folders it makes go again
  // when it does not go through.
  CheckMayReplace(target);
  if (!MayWriteBesideOtherCase(target, true)) return false;
  if (!MayReplaceChanged(target, TChangedFile::Ask)) return false;
  TSaveFolders folders;
  folders.Make(ExtractFilePath(target));
  // The JKL the level was opened from is the user's own file: the writer keeps it under the next
  // numbered name in the "backup" folder beside it once the new file is whole. A project's JKL
  // in its "jkl" folder is made from the project file, which keeps backups of its own.
  TReplacingBackup backup;
  std::string backupName;
  bool withoutBackup = false;
  std::error_code missing;
  if (opened && fs::exists(target, missing)) {
    std::string reason;
    try {
      folders.Make(ExtractFilePath(target) + "backup");
      backupName = FreeBackupName(target);
      if (backupName.empty())
        reason =
            "all 100 backup names in " + ExtractFilePath(target) + "backup are taken; remove some";
    } catch (const std::exception& e) {
      reason = e.what();
    }
    if (!reason.empty()) {
      if (!SaveWithoutBackup(target, reason)) return false;
      backupName.clear();
    } else {
      backup.Name = ResolveDiskPath(backupName);
      backup.OnFail = [&](const std::string& why) {
        withoutBackup = SaveWithoutBackup(target, backupName + ": " + why);
        return withoutBackup;
      };
      // The old file could go neither to the backup's name nor back: the JKL is saved, and the
      // text names where the old file is kept.
      backup.OnKept = [&](const std::string& text) {
        withoutBackup = true;
        PanMessage(mkError, "The JKL was saved: " + text);
      };
    }
  }
  if (!FileStamps.SaveOver(target, [&] {
        try {
          Level->SaveToJKL(TDiskName{target}, backup);
        } catch (const ESaveStopped&) {
          return false;
        }
        return true;
      }))
    return false;
  folders.Keep();
  FileStamps.Remember(target);
  if (!backupName.empty() && !withoutBackup) PanMessage(mkInfo, "Made a backup copy " + backupName);
  PanMessage(mkInfo, "Saved " + target);
  // A JKL of the same name directly in the project folder would go into the container beside
  // the new one, and the game would read it first. It may be the very file the user opened, so
  // it is never deleted: once the new one is written it is renamed to a free name beside it.
  // The recent files then name the new JKL, which holds the level, where they named that one:
  // the renamed file is no level the editor opens.
  const std::string stray = ProjectDir + jklName;
  if (!SameDiskFile(stray, target) && GameDiskFileExists(stray)) {
    const std::vector<std::string*> listed = RecentNaming(stray);
    const std::string saved = ResolveDiskPath(target);
    const std::string note = listed.empty() ? std::string()
                                            : "; the recent files name " + saved +
                                                  " where they named " + ResolveDiskPath(stray);
    if (MoveStrayJkl(stray, target, note) && !listed.empty()) {
      RenameRecent(listed, saved);
      RebuildRecentMenu();
    }
  }
  return true;
}

void TMoxMain::SaveJKL1Click() {
  Reported("The JKL was not saved: ", [this] { return SaveJKL(); });
}

void TMoxMain::Export1Click() {
  std::string path = ChangeFileExt(ExtractFileNameEx(LevelFile), ".jkl");
  TSaveDialogSpec spec;
  spec.Filter = kJklFilter;
  spec.DefaultExt = "jkl";
  if (!FileView || !FileView->SaveFileDialog(spec, path) || path.empty()) return;
  if (Reported("The JKL was not saved: ", [&] { return SaveJKLToPath(path); }))
    PanMessage(mkInfo, "Saved " + path);
}

bool TMoxMain::SaveJKLToPath(const std::string& path, TChangedFile changed) {
  // The name typed or given is the disk file's, as it stands.
  CheckSaveName(path);
  CheckMayReplace(path);
  if (!MayWriteBesideOtherCase(path, changed == TChangedFile::Ask)) return false;
  if (!MayReplaceChanged(path, changed)) return false;
  Level->SaveToJKL(TDiskName{path});
  FileStamps.Remember(path);
  return true;
}

std::string TMoxMain::GetJKLName() const {
  // A container path's inner name counts too: "x.gob>jkl\a.jkl" and "x.gob>a.jkl" give "a.jkl".
  const size_t cut = LevelFile.find_last_of("\\/:>");
  const std::string name = cut == std::string::npos ? LevelFile : LevelFile.substr(cut + 1);
  return ChangeFileExt(name, ".jkl");
}

// ---- packing ----

void TMoxMain::GobProject1Click() {
  const bool mots = IsMOTS != 0;
  const std::string folder = LastGobFile.empty() ? GameDir : ExtractFilePath(LastGobFile);
  const std::string name = ChangeFileExt(ExtractFileNameEx(LevelFile), mots ? ".goo" : ".gob");
  std::string path = folder.empty() ? name : ResolveDiskPath(folder + name);
  TSaveDialogSpec spec;
  spec.Title = kGobTitle;
  spec.Filter = kGobFilter;
  spec.DefaultExt = mots ? "goo" : "gob";
  spec.FilterIndex = mots ? 2 : 1;
  spec.PathMustExist = true;
  if (!FileView || !FileView->SaveFileDialog(spec, path) || path.empty()) return;
  Reported("The project was not packed: ", [&] {
    // The name typed is the disk file's, as it stands: where only a file of another letter case
    // is there, the user is asked first, and that file stays.
    CheckSaveName(path);
    if (!MayWriteBesideOtherCase(path, true)) return false;
    LastGobFile = path;
    return GobProject(path);
  });
}

bool TMoxMain::GobProject(const std::string& path) {
  if (NeverSaved) {
    PanMessage(mkError, "Project was never saved");
    return false;
  }
  if (IsInContainer(LevelFile)) {
    PanMessage(mkError, "Level is in container - can't gob");
    return false;
  }
  if (ProjectDir.empty()) {
    PanMessage(mkError, "Project was never saved");
    return false;
  }
  TGobPlan plan = CollectProjectFiles(ProjectDir);
  if (GOBSmart) DropUnusedFiles(ProjectDir, plan);
  WriteGob(path, ProjectDir, plan);
  PanMessage(mkInfo, "Packed " + std::to_string(plan.Entries.size()) + " files into " + path);
  return true;
}

void TMoxMain::SaveJKLGob1Click() {
  if (Reported("The JKL was not saved: ", [this] { return SaveJKL(); })) GobProject1Click();
}

// ---- game test ----

void TMoxMain::SaveJKLGOBandTest1Click() {
  if (MsgBox("You're about to test your level. Proceed?", "Warning", MB_YESNO | MB_ICONWARNING) !=
      IDYES)
    return;
  if (!Reported("The JKL was not saved: ", [this] { return SaveJKL(); })) return;
  const std::string script = ProjectDir + GameTestScriptName(LevelFile);
  const std::string exe = IsMOTS ? "jkm.exe" : "jk.exe";
  // An existing script is the user's and is never rewritten.
  if (!GameDiskFileExists(script)) {
    std::error_code ec;
    if (GameDir.empty()) {
      PanMessage(mkError, "Couldn't start JK/MOTS: the game folder is not set");
      return;
    }
    if (!fs::is_directory(ResolveDiskPath(GameDir), ec)) {
      PanMessage(mkError, "Couldn't start JK/MOTS: the game folder " + GameDir + " does not exist");
      return;
    }
    // The game takes a project folder of limited length; a longer one is refused, never cut.
    const std::string gamePath = WineFolder(AbsoluteFolder(ProjectDir));
    if (gamePath.size() > kMaxGamePath) {
      PanMessage(mkError, "The project folder is too long for the game (more than " +
                              std::to_string(kMaxGamePath) + " characters): " + gamePath);
      return;
    }
    if (!Reported("Couldn't start JK/MOTS: ", [&] {
          TTextWriter out(script);
          out.Write(GameTestScript(AbsoluteFolder(GameDir), Launcher, exe, gamePath));
          out.Commit();
          return true;
        }))
      return;
  }
  // The script replaces itself by the launcher (or the game's program); once started it fails
  // unseen when that cannot run, so a script that names it has it checked first.
  const std::string program = GameTestProgram(Launcher, exe);
  if (ScriptStarts(ResolveDiskPath(script), program)) {
    const std::string fault =
        ProgramRunFault(program, GameDir.empty() ? std::string() : AbsoluteFolder(GameDir));
    if (!fault.empty()) {
      PanMessage(mkError, std::string("Couldn't start JK/MOTS: ") +
                              (Launcher.empty() ? "the game program " : "the launcher ") + program +
                              " cannot be run: " + fault);
      return;
    }
  }
  TViewGameLaunch viewLaunch(View());
  IGameLaunch& launch = GameLaunch ? *GameLaunch : viewLaunch;
  if (!launch.StartGame("/bin/sh", {ResolveDiskPath(script)}).empty())
    PanMessage(mkError, "Couldn't start JK/MOTS");
}

// ---- 3DO export ----

void TMoxMain::ExportSectoras3DO1Click() {
  if (MapMode != mmSector) {
    PanMessage(mkInfo, "Sectors are exported as 3DO in sector mode");
    return;
  }
  if (!SectorAt(CurSC)) return;
  std::string path;
  TSaveDialogSpec spec;
  spec.Title = k3DOTitle;
  spec.Filter = k3DOFilter;
  spec.DefaultExt = "3do";
  spec.PathMustExist = true;
  if (!FileView || !FileView->SaveFileDialog(spec, path) || path.empty()) return;
  Reported("The 3DO was not saved: ", [&] {
    CheckSaveName(path);
    if (!MayWriteBesideOtherCase(path, true)) return false;
    ExportSectorsAs3DO(path);
    return true;
  });
}

void TMoxMain::ExportSectorsAs3DO(const std::string& path) {
  const TJKSector* current = SectorAt(CurSC);
  if (!current) return;
  double ox = 0, oy = 0, oz = 0;
  CalcSectorCenter(current, ox, oy, oz);
  SCSel.AddSC(CurSC);
  std::vector<TJKSector*> sectors;
  for (int n = 0; n < SCSel.Count(); ++n)
    if (TJKSector* sector = SectorAt(SCSel.GetSC(n))) sectors.push_back(sector); // else stale
  const std::unique_ptr<T3DO> model = SectorsAs3DO(sectors, {ox, oy, oz}, ExtractFileName(path));
  // A model the 3DO import would not give back is not written.
  if (const std::string fault = SectorsModelFault(sectors, *model); !fault.empty())
    throw EMoxError(fault);
  model->SaveToFile(TDiskName{path});
  View().Invalidate();
  PanMessage(mkInfo, "Exported " + std::to_string(sectors.size()) + " sector(s) to " + path);
}

} // namespace mox
