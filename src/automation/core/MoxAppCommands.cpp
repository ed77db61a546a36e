// The application object's editor commands: level files, pickers and editors, messages, keys
// and menus, undo, settings and the editor's state as properties.

#include "automation/core/AppWindows.h"
#include "automation/core/ClientErrors.h"
#include "automation/core/ClientPaths.h"
#include "automation/core/ClientValues.h"
#include "automation/core/EditorReach.h"
#include "automation/core/MenuPath.h"
#include "automation/core/MoxApp.h"
#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <optional>

namespace mox {

TMoxMain& EditorMain() {
  if (!MoxMain) throw EMoxError("The editor's main window does not exist");
  return *MoxMain;
}

TJKLevel& EditorLevel() {
  if (!Level) throw EMoxError("There is no level");
  return *Level;
}

namespace {

// The undo buffer's kind for an automation change code; none records nothing.
std::optional<int> UndoKind(int change) {
  switch (change) {
  case 0:
  case 2:
    return ucChanged;
  case 1:
    return ucCreated;
  default:
    return std::nullopt;
  }
}

// The undo buffer's part of a sector for an automation part code; 0 records nothing.
int UndoPart(int part) {
  switch (part) {
  case 1:
    return uwValues;
  case 2:
    return uwGeometry;
  case 3:
    return uwAll;
  default:
    return 0;
  }
}

} // namespace

// ---- level files ----

void TMOXApp::NewLevel(bool jk) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // The wrappers of the old level go with it through the level's clear watch; a cancelled save
  // question leaves them, and the level, as they were.
  if (jk)
    main.New1Click();
  else
    main.NewMOTSProject1Click();
}

void TMOXApp::OpenLevel(const std::string& path) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  const std::string ext = UpperCase(ExtractFileExtEx(path));
  if (ext != ".JKL" && ext != ".MOX")
    throw EMoxError("Can't open " + path + ": only .jkl and .mox files are levels");
  // Checked first, so that a path naming nothing is the client's error, not a message box.
  CheckClientReadPath(path);
  // A file that is no level, or a damaged one, is the client's error too: what the editor would
  // show in a box is the answer.
  TErrorsToClient errors;
  if (!main.OpenLevel(path, 0))
    throw EMoxError(errors.Empty() ? "Can't open " + path : errors.Text());
  // What was wrong with it is in the Messages window. The damaged file is named as on disk,
  // which may differ from the client's spelling.
  if (!main.DamagedFile.empty())
    throw EMoxError(path + " was read only in part: the level holds what could be read");
}

void TMOXApp::SaveMOX(const std::string& path) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  CheckClientWritePath(path);
  TErrorsToClient errors;
  // No one can be asked for a plug-in's save: a file changed on disk is refused, with the reason.
  main.SaveProjectTo(path, false, TMoxMain::TChangedFile::Refuse);
  if (!errors.Empty()) throw EMoxError(errors.Text());
}

void TMOXApp::SaveJKL(const std::string& path) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  CheckClientWritePath(path);
  TErrorsToClient errors;
  main.SaveJKLToPath(path, TMoxMain::TChangedFile::Refuse);
  if (!errors.Empty()) throw EMoxError(errors.Text());
}

void TMOXApp::UpdateMap() {
  CheckAlive();
  EditorMain().View().Invalidate();
}

void TMOXApp::ReloadTemplates() {
  CheckAlive();
  TMoxMain& main = EditorMain();
  // A template file that cannot be read is the client's error, not a box.
  TErrorsToClient errors;
  main.ReloadTemplates1Click();
  if (!errors.Empty()) throw EMoxError(errors.Text());
}

// ---- pickers and editors ----

namespace {

// The foreground window saved in the application object while a dialog runs, and given back
// when it ends, however it ends.
class TForegroundScope {
public:
  TForegroundScope(std::unique_ptr<IForegroundWindow>& slot, IAppWindows& windows)
      : slot_(slot), saved_(std::move(slot)) {
    slot_ = windows.SaveForeground();
  }
  ~TForegroundScope() {
    if (slot_) slot_->Restore();
    slot_ = std::move(saved_);
  }
  TForegroundScope(const TForegroundScope&) = delete;
  TForegroundScope& operator=(const TForegroundScope&) = delete;

private:
  std::unique_ptr<IForegroundWindow>& slot_;
  std::unique_ptr<IForegroundWindow> saved_;
};

// Runs a dialog of the pickers with the foreground saved around it.
template <class F> auto RunDialog(std::unique_ptr<IForegroundWindow>& slot, F dialog) {
  IAppWindows& windows = AppWindows();
  TForegroundScope scope(slot, windows);
  return dialog(windows.Pickers()).Value;
}

} // namespace

std::string TMOXApp::PickResource(TResKind kind, const std::string& current) {
  CheckAlive();
  CheckClientText(current);
  return RunDialog(foreground_, [&](IPickers& p) { return p.PickResource(kind, current); });
}

int32_t TMOXApp::EditFlags(TFlagKind kind, int32_t flags) {
  CheckAlive();
  return RunDialog(foreground_, [&](IPickers& p) { return p.EditFlags(kind, flags); });
}

int TMOXApp::PickMode(TSurfaceMode kind, int mode) {
  CheckAlive();
  return RunDialog(foreground_, [&](IPickers& p) { return p.PickMode(kind, mode); });
}

// ---- messages, keys, menus ----

void TMOXApp::PanMessage(int kind, const std::string& text) {
  CheckAlive();
  CheckClientText(text);
  if (kind >= mkInfo && kind <= mkError) mox::PanMessage(kind, text);
}

void TMOXApp::SendKey(int shift, int key) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  if (key < 0 || key > 0xFFFF)
    throw EMoxError("Range check error: the key code " + std::to_string(key) +
                    " is outside 0..65535");
  TShiftState state = 0;
  if (shift & 1) state |= ssCtrl;
  if (shift & 2) state |= ssShift;
  if (shift & 4) state |= ssAlt;
  uint16_t k = static_cast<uint16_t>(key);
  main.FormKeyDown(k, state);
}

bool TMOXApp::ExecuteMenu(const std::string& path) {
  CheckAlive();
  // Every menu's captions and states as they show when it opens: the Undo item names its edit.
  TMenuItem& menu = EditorMain().MainMenu();
  menu.PopupAll();
  TMenuItem* item = FindMenuPath(menu, path);
  if (!item) return false;
  item->Click();
  return true;
}

// ---- undo ----

void TMOXApp::StartUndo(const std::string& name) {
  CheckAlive();
  CheckClientText(name);
  undo_.Start(name);
}

void TMOXApp::SaveUndoForThing(int th, int change) {
  CheckAlive();
  TThing* thing = EditorLevel().Things[th];
  TUndoInto into(&undo_);
  if (const auto kind = UndoKind(change)) mox::SaveUndoForThing(thing, *kind);
}

void TMOXApp::SaveUndoForLight(int lt, int change) {
  CheckAlive();
  TMoxLight* light = EditorLevel().Lights[lt];
  TUndoInto into(&undo_);
  if (const auto kind = UndoKind(change)) mox::SaveUndoForLight(light, *kind);
}

void TMOXApp::SaveUndoForSector(int sc, int change, int part) {
  CheckAlive();
  TJKSector* sector = EditorLevel().sectors[sc];
  const auto kind = UndoKind(change);
  const int what = UndoPart(part);
  TUndoInto into(&undo_);
  if (kind && what) mox::SaveUndoForSector(sector, *kind, what);
}

void TMOXApp::ClearUndoBuffer() {
  CheckAlive();
  mox::ClearUndoBuffer();
  undo_.Release();
}

void TMOXApp::ApplyUndo() {
  CheckAlive();
  EditorMain().miUndoClick();
}

// ---- settings, layers ----

TSettingValue TMOXApp::GetMOXSetting(const std::string& name) {
  CheckAlive();
  return GetSettingValue(name);
}

bool TMOXApp::IsLayerVisible(int layer) {
  CheckAlive();
  return hooks::IsLayerVisible(layer);
}

// ---- properties ----

bool TMOXApp::Get_IsPreviewActive() {
  CheckAlive();
  IPreview3D* preview = EditorMain().Preview();
  return preview && preview->IsActive();
}

double TMOXApp::Get_Version() {
  CheckAlive();
  return 0.85;
}

int TMOXApp::Get_MapMode() {
  CheckAlive();
  return EditorMain().MapMode;
}

void TMOXApp::Set_MapMode(int mode) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  if (mode < 0 || mode > 6)
    throw EMoxError("There is no edit mode " + std::to_string(mode) + " (0 to 6)");
  main.SetMapMode(mode);
}

int TMOXApp::Get_CurSC() {
  CheckAlive();
  return EditorMain().CurSC;
}

void TMOXApp::Set_CurSC(int sc) {
  CheckAlive();
  EditorMain().SetCurSC(sc);
}

int TMOXApp::Get_CurTH() {
  CheckAlive();
  return EditorMain().CurTH;
}

void TMOXApp::Set_CurTH(int th) {
  CheckAlive();
  EditorMain().SetCurTH(th);
}

int TMOXApp::Get_CurLT() {
  CheckAlive();
  return EditorMain().CurLT;
}

void TMOXApp::Set_CurLT(int lt) {
  CheckAlive();
  EditorMain().SetCurLT(lt);
}

int TMOXApp::Get_CurSF() {
  CheckAlive();
  return EditorMain().CurSF;
}

int TMOXApp::Get_CurED() {
  CheckAlive();
  return EditorMain().CurED;
}

int TMOXApp::Get_CurVX() {
  CheckAlive();
  return EditorMain().CurVX;
}

int TMOXApp::Get_CurFR() {
  CheckAlive();
  return EditorMain().CurFR;
}

std::string TMOXApp::Get_GameDir() {
  CheckAlive();
  return GameDir;
}

std::string TMOXApp::Get_ProjectDir() {
  CheckAlive();
  return ProjectDir;
}

std::string TMOXApp::Get_MOXDir() {
  CheckAlive();
  return BaseDir;
}

bool TMOXApp::Get_IsMots() {
  CheckAlive();
  return IsMOTS != 0;
}

void TMOXApp::Set_IsMots(bool mots) {
  CheckAlive();
  TMoxMain& main = EditorMain();
  if ((IsMOTS != 0) != mots) main.PNProjTypeDblClick();
}

std::string TMOXApp::Get_LevelFile() {
  CheckAlive();
  return EditorMain().LevelFile;
}

} // namespace mox
