// The level file commands of the main window: new, open, save, revert, import, backups,
// autosave, the recent files, the JK/MOTS panel and the editor reset after a level was replaced.

#include "editor/files/FileCommandHelpers.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mox {

namespace {

constexpr char kUntitled[] = "Untitled.mox";
constexpr char kBoxCaption[] = "MOX";

namespace fs = std::filesystem;

void ReleaseThingModels() {
  if (!Level) return;
  for (int i = 0; i < Level->Things.Count(); ++i)
    Free3DO(Level->Things[i]->a3DO);
}

// The disk file a level file path stands for: the container for a path inside one.
fs::path DiskFileOf(const std::string& levelFile) {
  const size_t join = levelFile.find('>');
  return ResolveDiskPath(join == std::string::npos ? levelFile : levelFile.substr(0, join));
}

bool SameDiskFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  std::error_code eca, ecb;
  const fs::path ca = fs::weakly_canonical(a, eca);
  const fs::path cb = fs::weakly_canonical(b, ecb);
  return eca || ecb ? a == b : ca == cb;
}

// A level read only in part is never written over the file it came from, nor its backup (path:
// a disk path, as it stands).
void RefuseDamagedTarget(const std::string& damaged, const std::string& path) {
  if (damaged.empty()) return;
  const fs::path target = path;
  const fs::path original = DiskFileOf(damaged);
  if (SameDiskFile(target, original) ||
      SameDiskFile(target, ResolveDiskPath(BackupFileName(original.string()))))
    throw EInOutError(damaged + " was read only in part, so it is not saved over that file or "
                                "its backup: choose another name");
}

// Writes the project over an existing file, which is kept as its backup once the new file is
// whole: a failed write leaves both the file and its older backup as they were, and at every
// moment of the save the file is there, old or new. A link is followed: the file it names is
// replaced and gets its backup beside it, and the link stays. When the backup cannot be made the
// user chooses: Yes saves without one, No keeps the file as it is and the level unsaved (false).
// Where No cannot put the old file back, the file holds the level (saved) and the user is told
// under which name the old file is kept.
bool SaveMoxWithBackup(const std::string& path) {
  const std::string target = ResolveLinks(path);
  TReplacingBackup backup;
  backup.Name = BackupFileName(target);
  backup.OnFail = [&path, name = backup.Name](const std::string& reason) {
    return MsgBox("Cannot make the backup copy " + name + ": " + reason + ". Save " + path +
                      " without a backup copy?",
                  kBoxCaption, MB_YESNO | MB_ICONWARNING) == IDYES;
  };
  backup.OnKept = [](const std::string& text) {
    PanMessage(mkError, "The project was saved: " + text);
  };
  try {
    Level->SaveToMox(TDiskName{target}, backup);
  } catch (const ESaveStopped&) {
    return false;
  }
  return true;
}

} // namespace

void TMoxMain::InstallFileCommands(IFileCommandsView* view) {
  FileView = view;
  SetCommand("miNewJK", [this] { New1Click(); });
  SetCommand("miNewMOTS", [this] { NewMOTSProject1Click(); });
  SetCommand("miOpen", [this] { Open1Click(); });
  SetCommand("miImport", [this] { Import1Click(); });
  SetCommand("miSave", [this] { Save1Click(); });
  SetCommand("miSaveAs", [this] { SaveAs1Click(); });
  SetCommand("miRevert", [this] { Reverttosaved1Click(); });
  SetCommand("miBackup", [this] { MakeaBackupCopy1Click(); });
  SetCommand("miReloadTemplates", [this] { ReloadTemplates1Click(); });
  RebuildRecentMenu();
  UpdateProjectTypePanel();
}

// ---- new level ----

void TMoxMain::NewLevel() {
  ReleaseThingModels();
  Level->Clear();

  TJKSector* sector = Level->sectors.Add(Level->NewSector());
  static constexpr double kCorners[8][3] = {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0},
                                            {-1, 1, 1}, {1, 1, 1},   {1, -1, 1}, {-1, -1, 1}};
  for (const auto& c : kCorners) {
    TJKVertex* v = sector->NewVertex();
    v->x = c[0];
    v->y = c[1];
    v->z = c[2];
  }
  static constexpr int kSurfaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 6, 5, 3},
                                          {1, 7, 6, 2}, {0, 4, 7, 1}, {3, 5, 4, 0}};
  for (int s = 0; s < 6; ++s) {
    TJKSurface* surface = sector->surfaces.Add(sector->NewSurface());
    if (s == 0) surface->SurfFlags = SetFlags(surface->SurfFlags, 0x1);
    for (int corner : kSurfaces[s])
      surface->AddVertex(sector->vertices[corner]);
  }

  std::unique_ptr<TThing> thing = Level->NewThing();
  thing->Template = "walkplayer";
  thing->X = 0.0;
  thing->Y = 0.0;
  thing->Z = 0.1;
  thing->Sec = sector;
  Level->Things.Add(std::move(thing));

  std::unique_ptr<TMoxLight> light = Level->NewLight();
  light->X = 0.0;
  light->Y = 0.0;
  light->Z = 0.5;
  Level->Lights.Add(std::move(light));

  // The corners have no coordinates yet: each face gets a texture along its first edge.
  for (int s = 0; s < sector->surfaces.Count(); ++s)
    SquareTexture(sector->surfaces[s]);
  sector->Renumber();

  Level->SetDefaultHeader();
  NeedSaveAs = true;
  NeverSaved = true;
  LevelFile = kUntitled;
  DamagedFile.clear();
  FileStamps.Clear();
  ProjectAutosave.Forget();
  Level->AddMissingLayers();
  Level->MasterCMP.clear();
  Level->MotsFormat = IsMOTS != 0;
}

void TMoxMain::New1Click() {
  if (!ConfirmSave()) return;
  if (FileView) FileView->ClearMessages();
  View().SetPanelText(TMainPanel::PMsg, "");
  SetMotsMode(0);
  NewLevel();
  ResetEditor(true);
}

void TMoxMain::NewMOTSProject1Click() {
  if (!ConfirmSave()) return;
  if (FileView) FileView->ClearMessages();
  View().SetPanelText(TMainPanel::PMsg, "");
  SetMotsMode(1);
  NewLevel();
  ResetEditor(true);
}

// ---- open ----

void TMoxMain::Open1Click() {
  if (!ConfirmSave()) return;
  std::string name;
  if (!FileView) return;
  // Open takes only level files; containers are offered when the dialog can look inside them.
  const char* filter = FileView->OpensContainers() ? kOpenFilter : kOpenFilterFiles;
  // After an open that kept an autosave, the dialog starts at it.
  name = ProjectAutosave.KeptCopy();
  if (FileView->OpenDialog(filter, name) && !name.empty()) OpenLevel(name, 0);
}

bool TMoxMain::OpenLevel(const std::string& given, int mode) {
  // The name given (by a dialog, the command line, the recent files or a client) is a disk path,
  // or a container's disk path joined to a game path inside it: a '\' in the disk part is a
  // character of a name. The level's files read '\' as a folder separator, so such a name could
  // not stay the level's file: it is refused, and no other file is read in its stead. Nothing is
  // read then, so nothing of the present level or the editor's state changes.
  const std::string absolute = AbsoluteLevelPath(given);
  if (const std::string fault = DiskNameFault(absolute.substr(0, absolute.find('>')));
      !fault.empty()) {
    PanMessage(mkError, "Can't open " + fault + ": rename it to open it");
    return false;
  }
  // The level's file is the one on disk that the name given leads to, by its own name: the
  // saves write that file and no other of a name that differs only in letter case.
  const std::string path = ResolveDiskPath(absolute);
  const std::string ext = UpperCase(ExtractFileExtEx(path));
  if (ext != ".JKL" && ext != ".MOX") {
    PanMessage(mkError, "Can't open " + path + ": only .jkl and .mox files are levels");
    return false;
  }
  ReleaseThingModels();
  // The open at start-up keeps what the start-up said (a warning of the settings, of the
  // plug-ins' start), which came before any level.
  if (mode != kOpenAtStartUp) {
    if (FileView) FileView->ClearMessages();
    View().SetPanelText(TMainPanel::PMsg, "");
  }
  // The reader finds the level's COG scripts and other resources in the new file's project
  // folder, not in the one of the level it replaces.
  const std::string previousDir = ProjectDir;
  SetProjectDir(ProjectDirOf(path, IsInContainer(path)));
  TReadResult read;
  try {
    read = ext == ".JKL" ? Level->LoadFromJKL(path) : Level->LoadFromMox(path);
  } catch (const std::exception& e) {
    // The file could not be opened: the level stays, with its file and its project folder, and
    // its things get their models back.
    SetProjectDir(previousDir);
    for (int i = 0; i < Level->Things.Count(); ++i)
      UpdateThingModel(Level->Things[i]);
    PanMessage(mkError, "Can't open " + path + ": " + e.what());
    return false;
  }
  FileStamps.Clear();
  if (read.Complete) {
    LevelFile = path;
    NeverSaved = false;
    NeedSaveAs = IsInContainer(path);
    DamagedFile.clear();
    // A save over the file asks first when another program changes it meanwhile.
    if (!NeedSaveAs) FileStamps.Remember(path);
  } else {
    // The level holds only what could be read: the file does not become the level's, and the
    // level is a never saved one, so Save asks for a name that is neither the file nor its
    // backup.
    LevelFile = kUntitled;
    NeverSaved = true;
    NeedSaveAs = true;
    DamagedFile = path;
  }
  UpdateCaption();
  SetMotsMode(Level->MotsFormat ? 1 : 0);
  Level->JKLPostLoad();
  AddRecent(path);
  ResetEditor(mode != 1);
  TellDifferingTemplates();
  ProjectAutosave.Opened(path, LevelFile, ProjectDir,
                         SaveTimerInterval(AutoSave, SaveInterval) > 0);
  if (!read.Complete)
    PanMessage(mkWarning, path + " was read only in part (" + read.FirstProblem +
                              "). Save asks for a new name, so that the file and its backup stay "
                              "as they are.");
  View().Invalidate();
  return true;
}

void TMoxMain::Reverttosaved1Click() {
  if (NeedSaveAs) {
    MsgBox("The project wasn't saved!", kBoxCaption, MB_OK);
    return;
  }
  // Revert reads the level's own file by its own name. One moved or removed since is said, and
  // the level stays as it is: no file whose name differs in letter case is read in its stead.
  std::error_code ec;
  if (!fs::exists(LevelFile, ec) && !ec) {
    PanMessage(mkError, "Can't revert to saved: " + LevelFile +
                            " is not there any more (moved or removed); the level stays as it is");
    return;
  }
  OpenLevel(LevelFile, 1);
}

void TMoxMain::RecentFileClick(const std::string& path) {
  if (!ConfirmSave()) return;
  OpenLevel(path, 0);
}

// ---- save ----

void TMoxMain::Save1Click() {
  try {
    SaveLevel();
  } catch (const std::exception& e) {
    PanMessage(mkError, std::string("The project was not saved: ") + e.what());
  }
}

void TMoxMain::SaveAs1Click() {
  try {
    SaveProject(true);
  } catch (const std::exception& e) {
    PanMessage(mkError, std::string("The project was not saved: ") + e.what());
  }
}

bool TMoxMain::SaveLevel() {
  return SaveProject(NeedSaveAs);
}

bool TMoxMain::MayReplaceChanged(const std::string& path, TChangedFile changed) {
  if (!FileStamps.ChangedSince(path)) return true;
  const std::string what = path +
                           " was changed by another program since this editor opened or last "
                           "saved it";
  if (changed == TChangedFile::Refuse) throw EInOutError(what + ", so it is not replaced");
  return MsgBox(what + ". Replace it with the level as it is here? Its changes are then lost.",
                kBoxCaption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool TMoxMain::SaveProject(bool askName) {
  std::string path;
  if (askName) {
    path = ChangeFileExt(ExtractFileNameEx(LevelFile), ".mox");
    if (!FileView || !FileView->SaveDialog(kSaveTitle, kSaveFilter, kSaveDefaultExt, path) ||
        path.empty())
      return false;
  } else {
    path = ChangeFileExtEx(LevelFile, ".mox");
  }
  if (!SaveProjectTo(path, !askName)) return false;
  // The episode file follows the project file, so that a save refused or failed leaves none.
  try {
    WriteDefaultEpisode(ExtractFilePath(path), ChangeFileExt(ExtractFileName(path), ".jkl"));
  } catch (const std::exception& e) {
    PanMessage(mkError, "The project was saved, but the default episode file was not written: " +
                            std::string(e.what()));
  }
  return true;
}

bool TMoxMain::SaveProjectTo(const std::string& given, bool backup, TChangedFile changed) {
  // The name typed or given is the disk file's, as it stands.
  const std::string path = AbsoluteLevelPath(given);
  CheckSaveName(path);
  RefuseDamagedTarget(DamagedFile, path);
  // What the save may not replace is refused before the user is asked anything.
  CheckMayReplace(path);
  if (!MayWriteBesideOtherCase(path, changed == TChangedFile::Ask)) return false;
  if (!MayReplaceChanged(path, changed)) return false;
  // Without a layer list the level keeps the visibility line it has.
  Level->LVIS = FileParts.GetLayerVisibility.Or(Level->LVIS);
  if (!FileStamps.SaveOver(path, [&] {
        if (backup) return SaveMoxWithBackup(path);
        Level->SaveToMox(TDiskName{path});
        return true;
      }))
    return false;
  NeedSaveAs = false;
  NeverSaved = false;
  Changed = false;
  ProjectAutosave.LevelSaved();
  LevelFile = path;
  DamagedFile.clear();
  FileStamps.Remember(path);
  AddRecent(path);
  UpdateCaption();
  return true;
}

bool TMoxMain::ConfirmSave() {
  if (!Changed) return true;
  switch (MsgBox("The project was changed. Save?", kBoxCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
  case IDYES:
    // A save that fails keeps the level: the error is shown and the caller stops.
    try {
      return SaveLevel();
    } catch (const std::exception& e) {
      PanMessage(mkError, std::string("The project was not saved: ") + e.what());
      return false;
    }
  case IDNO:
    return true;
  default:
    return false;
  }
}

// ---- import ----

void TMoxMain::Import1Click() {
  if (!ConfirmSave()) return;
  std::string name;
  const char* filter = FileView && FileView->OpensContainers() ? kImportFilter : kImportFilterFiles;
  if (!FileView || !FileView->OpenDialog(filter, name) || name.empty()) {
    FileParts.ResetLayers();
    return;
  }
  // The kind of file follows the chosen name's extension; inside a container, the inner file's.
  const std::string ext = LowerCase(ExtractFileExtEx(name));
  int textureMode = 0;
  double scale = 40.0;
  if (ext != ".3do" && ext != ".asc" && !FileView->DFImportOptions(textureMode, scale)) return;

  // Emptied before the import, so that what the import reports stays in the window.
  FileView->ClearMessages();
  View().SetPanelText(TMainPanel::PMsg, "");
  bool imported = false;
  if (ext == ".3do") {
    imported = Import3DO(name);
  } else {
    ReleaseThingModels();
    imported = ext == ".asc" ? Level->ImportAsc(name) : Level->ImportLEV(name, textureMode, scale);
    // An import refused (a file that could not be opened, a level no level file could hold)
    // leaves the level as it was, whose things get their models back.
    if (!imported)
      for (int i = 0; i < Level->Things.Count(); ++i)
        UpdateThingModel(Level->Things[i]);
  }
  if (!imported) return;
  // Sectors of layers that have no name yet (an ASC or 3DO import, a LEV without its O file)
  // get theirs before the things' layers are added, which would otherwise take their numbers.
  Level->AddMissingLayers();

  LevelFile = kUntitled;
  NeverSaved = true;
  NeedSaveAs = true;
  DamagedFile.clear();
  FileStamps.Clear();
  ProjectAutosave.Forget();
  ResetEditor(true);
  Level->MotsFormat = IsMOTS != 0;

  for (int i = 0; i < Level->Things.Count(); ++i) {
    TThing* thing = Level->Things[i];
    thing->Z -= thing->BBox.z1;
    const int sector = FindSectorAt(Level.get(), thing->X, thing->Y, thing->Z);
    if (sector >= 0) thing->Sec = Level->sectors[sector];
    if (!thing->Sec) {
      thing->layer = Level->AddLayer("Orphan things");
    } else {
      const std::string layer = Level->GetLayerName(thing->Sec->Layer);
      thing->layer = Level->AddLayer("Things" + (layer.size() > 5 ? layer.substr(5) : ""));
    }
  }
  FileParts.ResetLayers();
}

bool TMoxMain::Import3DO(const std::string& path) {
  ReleaseThingModels();
  if (!Level->Import3DO(path)) {
    // A model refused (one that cannot be read, or whose level no level file could hold) leaves
    // the level as it was, whose things get their models back.
    for (int i = 0; i < Level->Things.Count(); ++i)
      UpdateThingModel(Level->Things[i]);
    return false;
  }
  ClearUndoBuffer();
  return true;
}

// ---- editor reset, caption, templates ----

void TMoxMain::ResetEditor(bool resetView) {
  ClearUndoBuffer();
  // Models that could not be loaded for the level before are tried again for this one.
  ClearFailedModels();
  if (resetView) {
    if (Renderer) {
      Renderer->CamX = 0.0;
      Renderer->CamY = 0.0;
      Renderer->CamZ = 0.0;
      Renderer->SetCamZAxis(0, 0, 1);
      Renderer->SetCamXAxis(1, 0, 0);
      Renderer->GridX = 0.0;
      Renderer->GridY = 0.0;
      Renderer->GridZ = 0.0;
      Renderer->SetGridNormal(0, 0, 1);
      Renderer->SetGridXAxis(1, 0, 0);
      Renderer->Scale = 1.0;
    }
    ViewPitch = ViewRoll = ViewYaw = 0.0;
    CurSC = 0;
    CurSF = 0;
    CurVX = 0;
    CurTH = 0;
    CurLT = 0;
    FileParts.ResetGridBoxes();
    SetMapMode(0);
    FileParts.SetLayerVisibility(Level->LVIS);
    SetThingView(DefThingView);
    SetMselMode(DefMselMode);
    SCSel.Clear();
    SFSel.Clear();
    VXSel.Clear();
    THSel.Clear();
    LTSel.Clear();
    EDSel.Clear();
    FRSel.Clear();
  } else {
    FileParts.RefreshLayers(false);
    SetMapMode(MapMode);
    PurgeMultiselection();
  }
  UpdateCaption();
  FileParts.RefreshCogList();
  LoadTemplates();
  RebuildPluginsMenu();
  Changed = false;
  ProjectAutosave.LevelSaved();
  ReloadLevel();
  RebuildRecentMenu();
  UpdateProjectTypePanel();
  for (int i = 0; i < Level->Things.Count(); ++i)
    UpdateThingModel(Level->Things[i]);
  ApplySaveTimer();
}

void TMoxMain::ApplySaveTimer() {
  const int ms = SaveTimerInterval(AutoSave, SaveInterval);
  if (FileView) FileView->SetSaveTimer(ms > 0, ms);
}

void TMoxMain::UpdateCaption() {
  View().SetCaption("Mox - " + LevelFile);
  const std::string dir = ProjectDirOf(LevelFile, NeedSaveAs);
  SetProjectDir(dir);
  if (!dir.empty()) {
    try {
      SetCurDir(dir);
    } catch (const std::exception& e) {
      PanMessage(mkWarning, e.what());
    }
  }
}

void TMoxMain::ReloadTemplates1Click() {
  LoadTemplates();
}

void TMoxMain::UpdateProjectTypePanel() {
  const bool mots = IsMOTS != 0;
  View().SetPanelText(TMainPanel::PNProjType, mots ? "MOTS" : "JK");
  View().SetPanelHint(TMainPanel::PNProjType,
                      mots ? "Current project is MOTS project (double-click to change)"
                           : "Current project is JK project (double-click to change)");
}

void TMoxMain::PNProjTypeDblClick() {
  SetMotsMode(IsMOTS ? 0 : 1);
  UpdateProjectTypePanel();
  LoadTemplates();
}

// ---- recent files ----

void TMoxMain::AddRecent(const std::string& path) {
  for (const std::string* recent : {&Recent1, &Recent2, &Recent3, &Recent4})
    if (SameText(*recent, path)) return;
  Recent4 = Recent3;
  Recent3 = Recent2;
  Recent2 = Recent1;
  Recent1 = path;
  RebuildRecentMenu();
}

void TMoxMain::RebuildRecentMenu() {
  TMenuItem* bar = MenuItem("miRecentSeparator");
  if (!bar || !bar->Parent()) return;
  TMenuItem& file = *bar->Parent();
  int at = 0;
  while (at < file.Count() && file.Items(at) != bar)
    ++at;
  while (file.Count() > at + 1)
    file.Delete(file.Count() - 1);
  for (const std::string* recent : {&Recent1, &Recent2, &Recent3, &Recent4})
    if (!recent->empty()) AddRecentMenuItem(*recent);
  View().MenuChanged(file);
}

void TMoxMain::AddRecentMenuItem(const std::string& path) {
  TMenuItem* bar = MenuItem("miRecentSeparator");
  if (!bar || !bar->Parent()) return;
  TMenuItem* item =
      bar->Parent()->Add("miRecent" + std::to_string(bar->Parent()->Count()), RecentCaption(path));
  item->Hint = path;
  item->OnClick = [this, path] { RecentFileClick(path); };
}

// ---- backup copies and autosave ----

void TMoxMain::MakeaBackupCopy1Click() {
  if (ProjectDir.empty()) {
    MsgBox("Save the level first", kBoxCaption, MB_OK);
    return;
  }
  try {
    const std::string name = MakeBackupCopy(LevelFile);
    if (name.empty()) {
      PanMessage(mkError, "You have 100 backup copies! Remove some");
      return;
    }
    PanMessage(mkInfo, "Made a backup copy " + name);
  } catch (const std::exception& e) {
    PanMessage(mkError, std::string("The backup copy failed: ") + e.what());
  }
}

void TMoxMain::SaveTimerTimer() {
  ProjectAutosave.Tick(*Level, AutosaveFileOf(ProjectDir, LevelFile));
}

} // namespace mox
