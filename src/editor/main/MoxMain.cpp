/*
 * Implements the main window's logic. Level edits arrive through the hook methods, which pass
 * sector and thing changes on to the 3D preview when one is installed and end in LevelChanged.
 * LevelChanged only sets flags and invalidates the view; FormPaint later consumes those flags, so
 * several notifications in one edit cost one repaint. The menu is built once by BuildMainMenu
 * through AddCommand, which records each command with its availability test in commands_.
 * UpdateMenuStates and SetCommand later enable or replace those items. The expected order is
 * construction, then FormCreate, then FormShow, then paints.
 */
#include "editor/main/MoxMain.h"

#include "editor/main/KeyHelp.h"
#include "editor/main/Plugins.h"
#include "editor/main/PreviewLink.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"

#include <filesystem>

namespace mox {

// Set by the constructor and cleared by the destructor only while it still points to that
// instance.
TMoxMain* MoxMain = nullptr;

// Constructing a second instance takes over the global and both level hooks from the first.
TMoxMain::TMoxMain(IMainView& view) : view_(view) {
  menu_.Name = "MainMenu";
  MoxMain = this;
  LevelHooks().Notify = this;
  LevelHooks().Preview = this;
}

// Each hook is cleared only when it still names this instance, so an instance that replaced them
// keeps them when an older one is destroyed.
TMoxMain::~TMoxMain() {
  if (LevelHooks().Notify == this) LevelHooks().Notify = nullptr;
  if (LevelHooks().Preview == this) LevelHooks().Preview = nullptr;
  if (MoxMain == this) MoxMain = nullptr;
  // The renderer goes before the view it draws for.
  Renderer.reset();
}

// ---- change notifications ----

void TMoxMain::SectorChanged(TJKSector* sector) {
  // Without an installed preview the change still marks the level changed.
  if (preview_) preview_->SectorChanged(sector);
  LevelChanged();
}

void TMoxMain::SectorAdded(TJKSector* sector) {
  if (preview_) preview_->SectorAdded(sector);
  LevelChanged();
}

void TMoxMain::SectorDeleted(TJKSector* sector) {
  if (preview_) preview_->SectorDeleted(sector);
  LevelChanged();
}

void TMoxMain::ThingChanged(TThing* thing) {
  // The box or model is refreshed before the preview hears of the change, so the queued change
  // sees the new shape.
  UpdateThingModel(thing);
  if (preview_) preview_->ThingChanged(thing);
  LevelChanged();
}

void TMoxMain::ThingAdded(TThing* thing) {
  UpdateThingModel(thing);
  if (preview_) preview_->ThingAdded(thing);
  LevelChanged();
}

void TMoxMain::ThingDeleted(TThing* thing) {
  // The thing is about to be freed: its model is not refreshed.
  if (preview_) preview_->ThingDeleted(thing);
  LevelChanged();
}

// Nothing is drawn or refilled here. The flags below are consumed by FormPaint, which keeps many
// notifications from one edit down to one repaint.
void TMoxMain::LevelChanged() {
  Changed = true;
  // Marks the project's autosave as pending, so the next timer tick writes it.
  ProjectAutosave.LevelChanged();
  // The item editor on the screen shows the values as they are now, from the next paint on.
  if (SelectionView && SelectionView->IsItemEditorShown()) MarkItemEditorDirty();
  // So do the Placed Cogs window's rows and grid: a change of the level may change the values.
  CogsDirty = true;
  // The hits of the last pick may name items that moved or are gone: the next click picks anew.
  LastPickX = LastPickY = -1;
  // The repaint that follows runs FormPaint, where the dirty flags are acted on.
  view_.Invalidate();
}

void TMoxMain::MarkItemEditorDirty() {
  ItemEditorDirty = true;
}

void TMoxMain::ReloadLevel() {
  // Does nothing when no preview is installed.
  if (preview_) preview_->ReloadLevel();
}

// ---- creation, showing, paint, destruction ----

void TMoxMain::FormCreate() {
  // Must come first: the MenuItem look-ups below find nothing in an empty menu, and a missing item
  // is simply skipped.
  BuildMainMenu();
  // Shortcuts and shown keys set in code.
  if (TMenuItem* snap = MenuItem("miSnapGrid")) snap->ShortCut = ShortCut('S', ssShift);
  if (TMenuItem* lights = MenuItem("miCalcLightsVisible"))
    lights->ShortCut = ShortCut('L', ssShift | ssCtrl);
  // Copy and Paste were built with no shortcut, so these captions only show the keys. FindShortCut
  // matches nothing for Ctrl+C, and the key reaches FormKeyDown instead.
  if (TMenuItem* copy = MenuItem("miCopy")) copy->Caption = "&Copy\tCtrl+C";
  if (TMenuItem* paste = MenuItem("miPaste")) paste->Caption = "&Paste\tCtrl+V";

  // Restores the placement that FormDestroy stored at the end of the last run.
  view_.SetPlacement(MWinPos);
  if (MWMaxed) view_.Maximize();
  BuildThingBox();
  // miKeyboard was added by BuildMainMenu as a plain submenu and is filled here rather than by
  // AddCommand.
  if (TMenuItem* keyboard = MenuItem("miKeyboard")) BuildKeyHelpMenus(*keyboard);
  // Runs before MenuBuilt so the view receives the menu with its initial enabled states.
  UpdateMenuStates();
  view_.MenuBuilt(menu_);
}

void TMoxMain::FormShow(const std::vector<std::string>& args) {
  // The renderer and a default level exist before any file is tried, so a refused or failing open
  // still leaves a level to edit.
  CreateRenderer();
  NewLevel();
  const std::string file = StartupFileArg(args);
  // Whatever happens to the file, the editor is reset and usable after the first showing.
  if (!file.empty()) {
    try {
      // The result is not checked, since OpenLevel reports its own refusals; only exceptions need
      // the message below.
      OpenLevel(file, kOpenAtStartUp);
    } catch (const std::exception& e) {
      PanMessage(mkError, "Can't open " + file + ": " + e.what());
    }
  }
  // Runs whether or not the file opened, bringing selection and view in step with whichever level
  // is now loaded.
  ResetEditor(true);
  Parts.SetDefaults();
}

void TMoxMain::FormPaint() {
  // The current item and the selections are brought into range before drawing, so DrawMap never
  // indexes items that were deleted.
  EnsureValidCurrent();
  PurgeMultiselection();
  DrawMap();
  // The flag is cleared only after UpdateItemEditor returns; if it raises, the next paint tries
  // again.
  if (ItemEditorDirty) {
    UpdateItemEditor();
    ItemEditorDirty = false;
  }
  // The flag is cleared before FollowCogs runs, so a LevelChanged raised during it sets the flag
  // again for the next paint.
  if (CogsDirty) {
    CogsDirty = false;
    // Tested first because calling a slot that is not installed reports a Warning, which would
    // otherwise recur on every paint.
    if (Parts.FollowCogs) Parts.FollowCogs();
  }
}

void TMoxMain::FormResize(int clientWidth, int clientHeight) {
  // A resize before CreateRenderer has made a renderer is ignored.
  if (Renderer) Renderer->SetViewPort(0, 0, clientWidth, clientHeight);
}

bool TMoxMain::FormCloseQuery() {
  return ConfirmSave();
}

void TMoxMain::FormDestroy() {
  MWMaxed = view_.IsMaximized();
  // Stored only when not maximized, so the saved size stays the normal window's size.
  if (!MWMaxed) view_.GetPlacement(MWinPos);
}

void TMoxMain::BuildThingBox() {
  // Cleared before the vertex list is replaced, because the old polygons refer to vertices that
  // the reset frees.
  ThingBox.Clear();
  // The new list owns the eight vertices; ThingBox only points at it through VXList.
  thingBoxVertices_ = std::make_unique<TVertices>(ListOwnership::Owns);
  for (int i = 0; i < 8; ++i)
    thingBoxVertices_->Add(new TVertex());
  ThingBox.VXList = thingBoxVertices_.get();
  // Each row lists four indices into the eight vertices as one quadrilateral face. Every vertex
  // appears in exactly three faces; vertex 0, for example, is in rows 0, 4 and 5.
  static const int kCorners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 6, 5, 3},
                                     {1, 7, 6, 2}, {0, 4, 7, 1}, {3, 5, 4, 0}};
  for (const auto& corners : kCorners) {
    auto* polygon = new TPolygon();
    ThingBox.Add(polygon);
    for (int c : corners)
      polygon->AddVertex(thingBoxVertices_->GetItem(c));
  }
}

// ---- keys ----

void TMoxMain::FormKeyDown(uint16_t& key, TShiftState shift) {
  // DispatchKey writes 0 into key when it consumes the key.
  DispatchKey(key, shift);
}

bool TMoxMain::KeyPress(uint16_t key, TShiftState shift) {
  // The menus above the item set its state first, as they do when they open.
  menu_.PopupForShortCut(ShortCut(key, shift));
  // Example: Ctrl+G finds miFindNext and returns what its Click reports; a key held by no item
  // falls through to FormKeyDown.
  if (TMenuItem* item = menu_.FindShortCut(ShortCut(key, shift))) return item->Click();
  // FormKeyDown takes the key by reference, so a copy is passed. A result of 0 means the key was
  // consumed.
  uint16_t k = key;
  FormKeyDown(k, shift);
  return k == 0;
}

TMenuItem* TMoxMain::AddKeyHelpItem(TMenuItem& menu, const std::string& text, TShiftState shift,
                                    uint16_t key) {
  // The replay goes through KeyPress, so a key-help item behaves as the key does, menu shortcuts
  // included. Its result is dropped.
  return mox::AddKeyHelpItem(menu, text, shift, key,
                             [this](uint16_t k, TShiftState s) { KeyPress(k, s); });
}

void TMoxMain::BuildKeyHelpMenus(TMenuItem& keyboard) {
  keyboard.Clear();
  AddKeyHelpMenus(keyboard, KeyHelpTable(), [this](uint16_t k, TShiftState s) { KeyPress(k, s); });
}

// ---- plug-ins ----

void TMoxMain::RebuildPluginsMenu() {
  TMenuItem* plugins = MenuItem("miPlugins");
  // Nothing is scanned before BuildMainMenu has made the Plugins item.
  if (!plugins) return;
  plugins->Clear();
  ScanPluginFolder(BaseDir + "plugins", *plugins,
                   [this](const std::string& path) { PluginClick(path); });
  // Tells the view that the submenu's items were replaced.
  view_.MenuChanged(*plugins);
}

void TMoxMain::PluginClick(const std::string& path) {
  std::error_code ec;
  // This overload reports failure through ec instead of throwing. A missing file or a failed
  // status call therefore counts as not executable.
  const auto perms = std::filesystem::status(path, ec).permissions();
  // Only the owner's execute bit is tested.
  const bool executable =
      !ec && (perms & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
  const TPluginStart start = PluginStartOf(path, executable);
  const std::string error = view_.StartProgram(start.Program, start.Args, start.Environment);
  // An empty string from StartProgram means the program started.
  if (!error.empty()) PanMessage(mkError, "Couldn't start plugin: " + error);
}

// ---- exceptions ----

void TMoxMain::AppException(const std::string& className, const std::string& message,
                            const std::string& where) {
  // Checked first so an uninstalled slot does not add its own Warning. The fallback message leaves
  // out where.
  if (Parts.ShowError) {
    Parts.ShowError(className, message, where);
    return;
  }
  PanMessage(mkError, className + ": " + message);
}

// ---- menu ----

TMenuItem* TMoxMain::AddCommand(TMenuItem& parent, const std::string& name,
                                const std::string& caption, TShortCut shortCut,
                                void (TMoxMain::*click)(), std::function<bool()> available) {
  TMenuItem* item = parent.Add(name, caption, shortCut);
  // An item without a click is disabled and not recorded in commands_, so UpdateMenuStates never
  // enables it; only SetCommand can.
  if (click) {
    item->OnClick = [this, click] { (this->*click)(); };
    // An empty availability test counts as always available (see UpdateMenuStates).
    commands_.push_back({item, std::move(available)});
  } else {
    // A command of a part of the editor that is not there: shown, not usable.
    item->Enabled = false;
  }
  return item;
}

void TMoxMain::BuildMainMenu() {
  menu_.Clear();
  // Cleared together with the menu, so commands_ never holds pointers to deleted items.
  commands_.clear();
  const auto always = [] { return true; };
  // Returns a test that asks the view on each UpdateMenuStates call, so a window registered later
  // enables its item then.
  const auto window = [this](TMoxWindow w) { return [this, w] { return view_.HasWindow(w); }; };
  const auto preview = [this] { return preview_ != nullptr; };
  const TShortCut none = scNone;

  TMenuItem& file = *menu_.Add("miFile", "&File");
  // Commands built with no click stay disabled until SetCommand installs one.
  AddCommand(file, "miNewJK", "New &JK Project", none, nullptr, {});
  AddCommand(file, "miNewMOTS", "New &MOTS Project", none, nullptr, {});
  file.AddSeparator();
  AddCommand(file, "miOpen", "&Open...", ShortCut('O', ssCtrl), nullptr, {});
  AddCommand(file, "miImport", "&Import...", none, nullptr, {});
  AddCommand(file, "miSave", "&Save", ShortCut('S', ssCtrl), nullptr, {});
  AddCommand(file, "miSaveAs", "Save &As...", none, nullptr, {});
  AddCommand(file, "miRevert", "&Revert to saved", ShortCut('R', ssCtrl), nullptr, {});
  AddCommand(file, "miBackup", "Make a &Backup Copy", ShortCut('B', ssCtrl), nullptr, {});
  file.AddSeparator();
  AddCommand(file, "miExport3DO", "Export Sector(s) as &3DO...", none, nullptr, {});
  file.AddSeparator();
  // L, since J is New JK Project's.
  AddCommand(file, "miSaveJKL", "Save JK&L", none, nullptr, {});
  AddCommand(file, "miSaveJKLTo", "Save JKL &to...", none, nullptr, {});
  AddCommand(file, "miGobProject", "&Gob Project", none, nullptr, {});
  AddCommand(file, "miSaveJKLGOB", "Save JKL And GOB", ShortCut(VK_F2, 0), nullptr, {});
  AddCommand(file, "miSaveJKLTest", "Save JKL a&nd Test", none, nullptr, {});
  AddCommand(file, "miExit", "&Exit", none, &TMoxMain::ExitClick, always);
  // Named so that MenuItem can find it later.
  file.AddSeparator()->Name = "miRecentSeparator";

  TMenuItem& edit = *menu_.Add("miEdit", "&Edit");
  AddCommand(edit, "miUndo", "&Undo", ShortCut('Z', ssCtrl), nullptr, {});
  AddCommand(edit, "miCopy", "&Copy", none, nullptr, {});
  AddCommand(edit, "miPaste", "&Paste", none, nullptr, {});
  edit.AddSeparator();
  // Enabled when any one of the three find windows exists. FindClick itself still does nothing
  // outside sector, surface and thing modes.
  AddCommand(edit, "miFind", "&Find...", ShortCut('F', ssCtrl), &TMoxMain::FindClick, [this] {
    return view_.HasWindow(TMoxWindow::FindSectors) || view_.HasWindow(TMoxWindow::FindSurfaces) ||
           view_.HasWindow(TMoxWindow::FindThings);
  });
  AddCommand(edit, "miFindNext", "Find &Next", ShortCut('G', ssCtrl), &TMoxMain::FindNextClick,
             [this] { return static_cast<bool>(Parts.FindNext); });

  TMenuItem& view = *menu_.Add("miView", "&View");
  TMenuItem& thingsAs = *view.Add("miThingsAs", "&View Things As");
  AddCommand(thingsAs, "miThingsDots", "&Dots", none, nullptr, {});
  AddCommand(thingsAs, "miThingsBoxes", "&Boxes", none, nullptr, {});
  AddCommand(thingsAs, "miThingsWireframes", "&Wireframes", none, nullptr, {});
  TMenuItem& msel = *view.Add("miMselMode", "&Multiselection mode");
  AddCommand(msel, "miMselToggle", "&Toggle", none, nullptr, {});
  AddCommand(msel, "miMselAdd", "&Add", none, nullptr, {});
  AddCommand(msel, "miMselSubtract", "&Subtract", none, nullptr, {});

  TMenuItem& commands = *menu_.Add("miCommands", "Co&mmands");
  AddCommand(commands, "miReloadTemplates", "&Reload Templates", none, nullptr, {});
  AddCommand(commands, "miNextObject", "&Next Object", none, nullptr, {});
  AddCommand(commands, "miPrevObject", "&Previous Object", none, nullptr, {});
  AddCommand(commands, "miSnapGrid", "&Snap  grid to object", none, nullptr, {});
  AddCommand(commands, "miViewToGrid", "&View to grid", none, nullptr, {});
  AddCommand(commands, "miGridToView", "&Grid to View", none, nullptr, {});
  AddCommand(commands, "miPreviewToItem", "&3D Preview to Item", ShortCut(VK_F5, 0),
             &TMoxMain::PreviewToItemClick, preview);
  // Added directly, not through AddCommand, so it is not in commands_; BuildKeyHelpMenus fills it.
  commands.Add("miKeyboard", "&Keyboard");

  TMenuItem& tools = *menu_.Add("miTools", "&Tools");
  AddCommand(tools, "miCalcLights", "Calculate &Lighting", ShortCut('L', ssCtrl), nullptr, {});
  AddCommand(tools, "miCalcLightsVisible", "... On visible layers", none, nullptr, {});
  tools.AddSeparator();
  AddCommand(tools, "miConsistency", "&Consistency Check", ShortCut(VK_F10, 0),
             &TMoxMain::ConsistencyCheckClick,
             [this] { return static_cast<bool>(Parts.ConsistencyCheck); });
  AddCommand(tools, "miCheckResources", "Check &Resources", ShortCut(VK_F10, ssShift),
             &TMoxMain::CheckResourcesClick,
             [this] { return static_cast<bool>(Parts.CheckResources); });
  tools.AddSeparator();
  AddCommand(tools, "miToolWindow", "&Tool Window", ShortCut(VK_F9, 0), &TMoxMain::ToolWindowClick,
             window(TMoxWindow::ToolWindow));
  AddCommand(tools, "miPlacedCogs", "&Placed Cogs", ShortCut(VK_F7, 0), &TMoxMain::PlacedCogsClick,
             window(TMoxWindow::PlacedCogs));
  AddCommand(tools, "miItemEditor", "&Item Editor", none, &TMoxMain::ItemEditorClick,
             window(TMoxWindow::ItemEditor));
  AddCommand(tools, "miMessages", "&Messages", none, &TMoxMain::MessagesClick,
             window(TMoxWindow::Messages));
  tools.AddSeparator();
  AddCommand(tools, "miOptions", "&Options", none, &TMoxMain::OptionsClick,
             window(TMoxWindow::Options));
  AddCommand(tools, "miMapSettings", "Map &Settings", ShortCut(VK_F4, 0),
             &TMoxMain::MapSettingsClick, window(TMoxWindow::MapSettings));
  AddCommand(tools, "miPreview3D", "&3D Preview", ShortCut(VK_F12, 0), &TMoxMain::Preview3DClick,
             preview);
  tools.AddSeparator();
  AddCommand(tools, "miLevelHeader", "Level &header editor", ShortCut(VK_F6, 0),
             &TMoxMain::LevelHeaderClick, window(TMoxWindow::LevelHeader));
  AddCommand(tools, "miEpisodeEditor", "&Episode Editor", ShortCut(VK_F8, 0),
             &TMoxMain::EpisodeEditorClick, window(TMoxWindow::EpisodeEditor));
  AddCommand(tools, "miTemplateCreator", "Template Cre&ator", none, &TMoxMain::TemplateCreatorClick,
             window(TMoxWindow::TemplateCreator));

  // Left empty here; RebuildPluginsMenu fills it.
  menu_.Add("miPlugins", "&Plugins");

  TMenuItem& help = *menu_.Add("miHelp", "&Help");
  AddCommand(help, "miHelpTopics", "&Topics", none, &TMoxMain::HelpTopicsClick, always);
  AddCommand(help, "miTutor", "Mox T&utor", none, &TMoxMain::TutorClick, always);
  help.AddSeparator();
  AddCommand(help, "miAbout", "&About", none, &TMoxMain::AboutClick, window(TMoxWindow::About));
}

void TMoxMain::UpdateMenuStates() {
  for (TCommandState& c : commands_) {
    const bool enabled = !c.Available || c.Available();
    // Only items whose state actually changes are sent to the view.
    if (c.Item->Enabled != enabled) {
      c.Item->Enabled = enabled;
      view_.MenuChanged(*c.Item);
    }
  }
}

std::vector<std::string> TMoxMain::MissingOperations() const {
  std::vector<std::string> names = Parts.Missing();
  for (std::string& name : FileParts.Missing())
    names.push_back(std::move(name));
  return names;
}

// Returns false before changing anything when no item has that name.
bool TMoxMain::SetCommand(const std::string& name, std::function<void()> command) {
  TMenuItem* item = MenuItem(name);
  if (!item) return false;
  // Removing the entry stops UpdateMenuStates from overriding Enabled for this item.
  for (auto it = commands_.begin(); it != commands_.end(); ++it)
    if (it->Item == item) {
      commands_.erase(it);
      break;
    }
  item->OnClick = std::move(command);
  // An empty command leaves the item disabled.
  item->Enabled = static_cast<bool>(item->OnClick);
  view_.MenuChanged(*item);
  return true;
}

// A null preview is allowed; the preview-dependent items are then disabled by UpdateMenuStates.
void TMoxMain::SetPreview(IPreview3D* preview) {
  preview_ = preview;
  UpdateMenuStates();
}

bool TMoxMain::ShowOtherWindow(TMoxWindow window) {
  // The view's answer means different things per window. For the modal dialogs used below, it
  // tells whether they changed something.
  return view_.ShowWindow(window);
}

// ---- commands ----

void TMoxMain::ToolWindowClick() {
  ShowOtherWindow(TMoxWindow::ToolWindow);
}
void TMoxMain::PlacedCogsClick() {
  ShowOtherWindow(TMoxWindow::PlacedCogs);
}
void TMoxMain::ItemEditorClick() {
  ShowOtherWindow(TMoxWindow::ItemEditor);
}
void TMoxMain::MessagesClick() {
  ShowOtherWindow(TMoxWindow::Messages);
}
void TMoxMain::MapSettingsClick() {
  ShowOtherWindow(TMoxWindow::MapSettings);
}
void TMoxMain::EpisodeEditorClick() {
  ShowOtherWindow(TMoxWindow::EpisodeEditor);
}
void TMoxMain::TemplateCreatorClick() {
  ShowOtherWindow(TMoxWindow::TemplateCreator);
}
void TMoxMain::AboutClick() {
  ShowOtherWindow(TMoxWindow::About);
}

void TMoxMain::OptionsClick() {
  if (!view_.HasWindow(TMoxWindow::Options)) return;
  // The API and double-buffer settings are compared after the dialog closes; the renderer is
  // rebuilt only when one of them changed.
  const int32_t oldApi = WFAPI;
  const bool oldDbuf = WFDBUF;
  // The Options dialog is modal; what it changed takes effect for this run also when it was
  // cancelled (only OK stores it).
  ShowOtherWindow(TMoxWindow::Options);
  if (WFAPI != oldApi || WFDBUF != oldDbuf) CreateRenderer();
  // With MapRot 1 the view angles are derived again from the current axes.
  if (MapRot == 1) ViewAnglesFromAxes();
  view_.Invalidate();
}

void TMoxMain::Preview3DClick() {
  if (preview_) preview_->ShowPreview();
}

void TMoxMain::LevelHeaderClick() {
  // The Level Header dialog is modal and marks the level changed itself; true when it changed the
  // master colormap, which the preview's palette comes from.
  if (!ShowOtherWindow(TMoxWindow::LevelHeader)) return;
  // The preview is rebuilt for the new colormap before the change is announced.
  ReloadLevel();
  LevelChanged();
}

void TMoxMain::ConsistencyCheckClick() {
  Parts.ConsistencyCheck();
}

void TMoxMain::CheckResourcesClick() {
  Parts.CheckResources();
}

void TMoxMain::FindClick() {
  TMoxWindow window;
  // Vertex, edge, light and frame modes have no find window, so the command does nothing in them.
  switch (MapMode) {
  case 0:
    window = TMoxWindow::FindSectors;
    break;
  case 1:
    window = TMoxWindow::FindSurfaces;
    break;
  case 3:
    window = TMoxWindow::FindThings;
    break;
  default:
    return;
  }
  // A find dialog is modal; true when it changed the selection.
  if (ShowOtherWindow(window)) view_.Invalidate();
}

void TMoxMain::FindNextClick() {
  // Limited to the same modes as FindClick.
  if (MapMode != 0 && MapMode != 1 && MapMode != 3) return;
  Parts.FindNext();
}

void TMoxMain::PreviewToItemClick() {
  // Each current index is checked against its list before use. An index out of range leaves the
  // camera unchanged.
  if (!preview_ || !Level) return;
  const TJKLevel& level = *Level;
  const auto sectorCentre = [&](int sc) {
    if (sc < 0 || sc >= level.sectors.Count()) return;
    double x = 0, y = 0, z = 0;
    CalcSectorCenter(level.sectors[sc], x, y, z);
    preview_->SetCamera(x, y, z, 0, 0);
  };
  const auto thing = [&](int th) -> const TThing* {
    return th >= 0 && th < level.Things.Count() ? level.Things[th] : nullptr;
  };
  switch (MapMode) {
  case 0: // sector
  // Example: in edge mode the camera goes to the centre of sector CurSC, whatever the current edge
  // is.
  case 1: // surface, vertex and edge: the centre of their sector
  case 2:
  case 4:
    sectorCentre(CurSC);
    break;
  case 3:
    if (const TThing* th = thing(CurTH)) preview_->SetCamera(th->X, th->Y, th->Z, th->PCH, th->YAW);
    break;
  case 5:
    if (CurLT >= 0 && CurLT < level.Lights.Count()) {
      const TMoxLight* lt = level.Lights[CurLT];
      // Lights carry no direction, so pitch and yaw are passed as 0.
      preview_->SetCamera(lt->X, lt->Y, lt->Z, 0, 0);
    }
    break;
  case 6:
    if (const TThing* th = thing(CurTH)) {
      // A CurFR of -1 means the thing itself. A frame's roll is read but not passed on, since
      // SetCamera takes only pitch and yaw.
      if (CurFR < 0) {
        preview_->SetCamera(th->X, th->Y, th->Z, th->PCH, th->YAW);
      } else if (CurFR < th->vals.Count()) {
        double x = 0, y = 0, z = 0, pch = 0, yaw = 0, rol = 0;
        th->vals[CurFR]->GetFrame(x, y, z, pch, yaw, rol);
        preview_->SetCamera(x, y, z, pch, yaw);
      }
    }
    break;
  default:
    break;
  }
}

void TMoxMain::HelpTopicsClick() {
  view_.OpenHelp(BaseDir + "Moxhelp.hlp", 10);
}
void TMoxMain::TutorClick() {
  view_.OpenHelp(BaseDir + "Moxtutor.hlp", 10);
}
void TMoxMain::ExitClick() {
  // The same question as closing the window: Cancel, or a save that fails, keeps the editor.
  if (!FormCloseQuery()) return;
  view_.Quit();
}
void TMoxMain::PMsgDblClick() {
  // A double-click on the panel clears its text.
  view_.SetPanelText(TMainPanel::PMsg, "");
}
void TMoxMain::PMselDblClick() {
  view_.SetPanelText(TMainPanel::PMsel, "");
}

// ---- command line ----

bool IsProgramSwitch(const std::string& word) {
  // Rejects "/" and "-" alone and any word starting with another character.
  if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return false;
  const std::string name = word.substr(1);
  // The whole remainder is compared without regard to case: "-Embedding" matches, while
  // "/AUTOMATIONX" does not.
  for (const char* s : {"AUTOMATION", "EMBEDDING", "REGSERVER", "UNREGSERVER"})
    if (SameText(name, s)) return true;
  return false;
}

std::string StartupFileArg(const std::vector<std::string>& args) {
  // Only args[1] is considered. For example, {"mox", "/AUTOMATION", "a.jkl"} gives an empty result
  // even though a later argument names a file.
  if (args.size() < 2 || args[1].empty() || IsProgramSwitch(args[1])) return {};
  return args[1];
}

} // namespace mox
