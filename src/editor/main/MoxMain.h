#pragma once
// The main window's logic: the change notifications through which every editing path tells the
// map view and the 3D preview that the level changed, the window's creation, first showing,
// paint and destruction, the main menu with its commands, the Plugins menu, the keyboard-help
// menus and the application-wide exception report. It reaches the Qt window only through
// IMainView and the 3D preview only through IPreview3D; both may be fakes in tests.

#include "editor/files/FileCommandsView.h"
#include "editor/files/FileStamps.h"
#include "editor/files/ProjectAutosave.h"
#include "editor/main/MainView.h"
#include "editor/main/MenuTree.h"
#include "editor/main/MouseState.h"
#include "editor/main/Slots.h"
#include "editor/main/VirtualKeys.h"
#include "editor/selection/Multisel.h"
#include "editor/undo/Undo.h"
#include "level/geometry/Geometry.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/LevelHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mox {

class IClipboard;
class IGameLaunch;
class IPreview3D;
class ISelectionView;
class TRenderer;
class TJKSector;
class TJKSurface;
class TThing;
class TTplValue;

// The map renderer, owned by the main window; its creator gives the deleter, so this header
// needs no renderer declaration.
using TRendererPtr = std::unique_ptr<TRenderer, void (*)(TRenderer*)>;

// Operations of the main window that the editor windows provide. Each does nothing until its
// window installs it, and its first call before then reports a Warning naming it (Slots.h).
struct TMainParts : TSlotList {
  // Map Settings: applies the defaults.
  MOX_SLOT(SetDefaults, void());
  // Find: the next sector, surface or thing after the current one, by MapMode.
  MOX_SLOT(FindNext, void());
  // Consistency checks: of the level, of its resources.
  MOX_SLOT(ConsistencyCheck, void());
  MOX_SLOT(CheckResources, void());
  // Placed COGs: selects the COG of that index in its list and shows the window; nothing for an
  // index outside the list.
  MOX_SLOT(GotoCog, void(int index));
  // Error report window: the exception's class, its message and where it was raised.
  MOX_SLOT(ShowError, void(const std::string& className, const std::string& message,
                           const std::string& where));
  // ---- Placed Cogs window, as the automation server reaches it ----
  // Rewrites the row of COG i (its caption and values) from the level, and the value grid when
  // it shows that COG.
  MOX_SLOT(UpdateCog, void(int cog));
  // Every row and the value grid show the level's COGs as they are now (run at the map's paint
  // after a change of the level: a deleted or renumbered item changes the values naming it).
  MOX_SLOT(FollowCogs, void());
  // ---- end of the Placed Cogs window ----
  // ---- Resource picker, as the item commands reach it ----
  // Lets the user pick a placed COG and one of its values of that COG type; true with both
  // positions set when one was picked.
  std::function<bool(int& cogIndex, int& valueIndex, int cogType)> PickCOGValue;
  // ---- end of the resource picker ----
  // ---- Map Settings window ----
  // The current prefab shape (none, or a null answer: the built-in first shape).
  std::function<TJKSector*()> GetCurShape;
  // ---- end of the Map Settings window ----
};

class TMoxMain : public ILevelNotify, public IPreviewHooks {
public:
  // Becomes the global MoxMain and installs itself as the level's notification and preview
  // hooks; the view is referred to, not owned.
  explicit TMoxMain(IMainView& view);
  ~TMoxMain() override;
  TMoxMain(const TMoxMain&) = delete;
  TMoxMain& operator=(const TMoxMain&) = delete;

  // Change notifications. The sector and thing ones queue the change for the 3D preview (the
  // thing's box or model refreshed first for a change or an addition) and call LevelChanged.
  void SectorChanged(TJKSector* sector) override;
  void SectorAdded(TJKSector* sector) override;
  void SectorDeleted(TJKSector* sector) override;
  void ThingChanged(TThing* thing) override;
  void ThingAdded(TThing* thing) override;
  void ThingDeleted(TThing* thing) override;
  // Changed := true, the next click picks anew, and the window is invalidated; no drawing
  // happens here.
  void LevelChanged() override;
  // The next paint refills the item editor.
  void MarkItemEditorDirty();
  // Asks the 3D preview, when there is one, to rebuild itself.
  void ReloadLevel() override;

  // Creation: shortcuts, placement from MWin, ThingBox, the menus with the key-help menus.
  void FormCreate();
  // First showing: renderer, default new level, the file of the first command-line argument
  // that is not a switch, the view reset and the Map Settings defaults.
  void FormShow(const std::vector<std::string>& args);
  // Paint: valid current item, stale selections purged, the map drawn, the item editor refilled
  // when marked.
  void FormPaint();
  // The renderer's viewport becomes the client area, when there is a renderer.
  void FormResize(int clientWidth, int clientHeight);
  // The close request: true when the window may close (the save question of a changed level).
  bool FormCloseQuery();
  // Stores the placement in the MWin settings (MWMaxed when maximized).
  void FormDestroy();

  // The key handler: the keyboard command set (DispatchKey); sets key to 0 when handled.
  void FormKeyDown(uint16_t& key, TShiftState shift);
  // A key pressed in the main window or replayed by a key-help item: an enabled menu item with
  // that shortcut runs its command; otherwise the key goes to FormKeyDown. True when handled.
  bool KeyPress(uint16_t key, TShiftState shift);

  // The Plugins menu from the plugins folder of the program folder.
  void RebuildPluginsMenu();
  // Starts the plug-in with "/MOX"; an Error message when that fails.
  void PluginClick(const std::string& path);
  // Builds the key-help item and its replay.
  TMenuItem* AddKeyHelpItem(TMenuItem& menu, const std::string& text, TShiftState shift,
                            uint16_t key);

  // An exception that reached the event loop: to the error report, or until there is one an
  // Error message with the exception's class and text.
  void AppException(const std::string& className, const std::string& message,
                    const std::string& where = {});

  // Menu commands of the main window.
  void ToolWindowClick();
  void PlacedCogsClick();
  void ItemEditorClick();
  void MessagesClick();
  void OptionsClick();
  void MapSettingsClick();
  void Preview3DClick();
  void LevelHeaderClick();
  void EpisodeEditorClick();
  void TemplateCreatorClick();
  void ConsistencyCheckClick();
  void CheckResourcesClick();
  void FindClick();
  void FindNextClick();
  void PreviewToItemClick();
  void HelpTopicsClick();
  void TutorClick();
  void AboutClick();
  void ExitClick();
  void PMsgDblClick();
  void PMselDblClick();

  // Installs the 3D preview (none: absent) and updates the menu states.
  void SetPreview(IPreview3D* preview);
  IPreview3D* Preview() const { return preview_; }
  // Installs a command on the menu item of that name and enables it; false when there is none.
  bool SetCommand(const std::string& name, std::function<void()> command);
  // Enables every built command whose window, preview or part exists, and shows the menus
  // again; called after parts or windows are installed.
  void UpdateMenuStates();
  // The names of the operation slots (Parts, FileParts) that no part of the program installed.
  std::vector<std::string> MissingOperations() const;

  // ---- Level file commands (FileCommands.cpp) ----
  // Installs the platform side of the file commands (not owned; none: dialogs cancel and the
  // timer is absent) and their menu commands.
  void InstallFileCommands(IFileCommandsView* view);
  // Replaces Level by the default level; the file state becomes that of a new project.
  void NewLevel();
  // Loads a .jkl or .mox file (a disk path, or a container's disk path joined with '>' to the
  // file's game path inside it); mode 1 (revert) keeps the view, and kOpenAtStartUp (the level
  // given on the command line) keeps what the start-up said in the Messages window, which the
  // other opens empty. Another extension, a disk path with '\' (which the level's files would
  // read as a folder separator), or a file that cannot be opened, is refused with an Error and
  // changes nothing (false). A file read only in part is shown with a Warning and the level
  // counts as never saved.
  static constexpr int kOpenAtStartUp = 2;
  bool OpenLevel(const std::string& path, int mode = 0);
  // What a save does with a file that another program changed since the level was read from it
  // or saved to it (FileStamps): ask the user, whose No keeps the file and the level unsaved, or
  // refuse with an error naming the change (a plug-in's save, which no one can be asked for).
  enum class TChangedFile { Ask, Refuse };
  // Whether a save may go over the file at path, as far as its stamp tells: true when it is
  // unchanged (or unknown) or the user said Yes; false for No; raises for Refuse.
  bool MayReplaceChanged(const std::string& path, TChangedFile changed);
  // Chooses the project file name (asking when askName) and saves, then writes the default
  // "episode.jk" when the folder has none; false when the dialog was cancelled or the user kept
  // the file (changed on disk, or its backup could not be made).
  bool SaveProject(bool askName);
  // Writes the project file and takes it as the level's file; path is a disk path, as it stands
  // (a name the level's files could not keep is refused). With backup, an existing file is
  // kept as its backup once the new one is whole (the file never leaves its place), and when no
  // backup can be made the user is asked whether to save without one (No: false, nothing
  // written). A file changed on disk since it was opened or saved here, and a file of another
  // letter case standing in the path's stead for the game, are handled by changed (Ask: false
  // when the user says No). Raises when it cannot (never over DamagedFile, nor over what
  // CheckMayReplace refuses), and nothing is then written.
  bool SaveProjectTo(const std::string& path, bool backup = false,
                     TChangedFile changed = TChangedFile::Ask);
  bool SaveLevel();
  // True when the caller may drop the current level (asks to save a changed one).
  bool ConfirmSave();
  // Brings the editor in step with a replaced level.
  void ResetEditor(bool resetView);
  // The window caption and ProjectDir from LevelFile.
  void UpdateCaption();
  void AddRecent(const std::string& path);
  void RebuildRecentMenu();
  void AddRecentMenuItem(const std::string& path);
  void RecentFileClick(const std::string& path);
  void UpdateProjectTypePanel();
  void PNProjTypeDblClick();
  // Replaces the level by one sector per mesh of a 3DO model; false (level untouched) when the
  // model cannot be read.
  bool Import3DO(const std::string& path);
  void New1Click();
  void NewMOTSProject1Click();
  void Open1Click();
  void Import1Click();
  void Save1Click();
  void SaveAs1Click();
  void Reverttosaved1Click();
  void MakeaBackupCopy1Click();
  void ReloadTemplates1Click();
  // A tick of the autosave timer: the level, when it changed since it was last opened, saved or
  // autosaved, goes to the autosave file of its project file (ProjectAutosave).
  void SaveTimerTimer();
  // Starts the autosave timer by the settings AutoSave and SaveInterval, or stops it.
  void ApplySaveTimer();

  // The level's file: a disk path, a container path, or "Untitled.mox" for a new level.
  std::string LevelFile = "Untitled.mox";
  // There is no project file that Save may write to.
  bool NeedSaveAs = true;
  // A new or imported level that was never written, or one read only in part.
  bool NeverSaved = true;
  // The file the level was read from only in part: no save goes over it or its backup.
  std::string DamagedFile;
  // The files the level was read from and saved to since it was opened, with their stamps.
  TFileStamps FileStamps;
  // The autosave of the project file: whether the level changed since it was last written, and
  // the autosave kept at the last open.
  TProjectAutosave ProjectAutosave;
  IFileCommandsView* FileView = nullptr;
  TFileCommandParts FileParts;
  // ---- end of the level file commands ----

  // ---- JKL export, GOB packing, game test and 3DO export (ExportCommands.cpp) ----
  // Installs the menu commands of the JKL export, the packing, the game test and the 3DO export;
  // their save dialogs go through FileView.
  void InstallExportCommands();
  // Writes the level's JKL into the project: the level file itself when it is a JKL, else
  // "jkl\" + its name with ".jkl" in ProjectDir. False (an Error logged) for a level in a
  // container or one never saved; a failed write raises and leaves any earlier JKL as it was.
  // The JKL the level was opened from is kept as its next numbered backup once the new one is
  // whole; when that fails the user is asked whether to save without one (No: false, nothing
  // written).
  bool SaveJKL();
  void SaveJKL1Click();
  // "Save JKL to...": asks for the path and writes the JKL there, with no further checks.
  void Export1Click();
  // The JKL written to path, a disk path as it stands, without the project checks ("Save JKL
  // to...", automation); a file changed on disk since it was opened or saved here, and one of
  // another letter case in the path's stead, are handled by changed (Ask: false when the user
  // says No).
  bool SaveJKLToPath(const std::string& path, TChangedFile changed = TChangedFile::Ask);
  // The file name of LevelFile with the extension ".jkl".
  std::string GetJKLName() const;
  // Asks for the container (GOB, or GOO in MOTS mode) and packs the project into it; where only
  // a file whose name differs in letter case stands at the name typed, the user is asked first.
  void GobProject1Click();
  // Packs the project folder into the container at path (a disk path, as it stands). False (an
  // Error logged) for a level never saved or one in a container; failures of reading or writing
  // raise, and the target is then left as it was.
  bool GobProject(const std::string& path);
  // SaveJKL, then, when it succeeded, the "Gob Project" command.
  void SaveJKLGob1Click();
  // Confirms, saves the JKL, writes the test script when it is missing and starts it.
  void SaveJKLGOBandTest1Click();
  // In sector mode: asks for the path and exports the selected sectors and the current one;
  // where only a file whose name differs in letter case stands at the name typed, the user is
  // asked first.
  void ExportSectoras3DO1Click();
  // Writes the sector multiselection with the current sector added (it stays selected) as one
  // 3DO model of one mesh per sector, about the current sector's centre, to path (a disk path,
  // as it stands).
  void ExportSectorsAs3DO(const std::string& path);

  // The last container chosen for packing; its folder is where the next packing dialog opens.
  std::string LastGobFile;
  // Starts the test script (not owned); none: the main view's StartProgram.
  IGameLaunch* GameLaunch = nullptr;
  // ---- end of the export commands ----

  IMainView& View() { return view_; }
  TMenuItem& MainMenu() { return menu_; }
  // The menu item of that name, or none.
  TMenuItem* MenuItem(const std::string& name) { return menu_.Find(name); }

  TMainParts Parts;
  TRendererPtr Renderer{nullptr, nullptr};
  bool Changed = false;
  bool ItemEditorDirty = false;
  // The level changed since the Placed Cogs window last followed it.
  bool CogsDirty = false;
  // The current items and the edit mode (0 sector, 1 surface, 2 vertex, 3 thing, 4 edge,
  // 5 light, 6 frame); CurFR -1 is the thing itself.
  int CurSC = 0;
  int CurSF = 0;
  int CurVX = 0;
  int CurED = 0;
  int CurLT = 0;
  int CurTH = 0;
  int CurFR = -1;
  int MapMode = 0;
  int MselMode = 0;
  // Unit box of the things drawn as boxes: 8 vertices and six quadrilaterals over them.
  TPolygons ThingBox{ListOwnership::Owns};

  // ---- Selection model and the Undo command (Selection.cpp, MoxMainUndo.cpp) ----
  // Installs the selection's GUI side (not owned; none: absent) and the menu commands of the
  // selection and of Undo.
  void InstallSelectionModel(ISelectionView* view);
  // Current-item setters: store, bring into range, then UpdateItemEditor. On an empty list the
  // index is stored without a look-up and the current item stays invalid.
  void SetCurSC(int sc);
  void SetCurSF(int sc, int sf);
  void SetCurVX(int sc, int vx);
  void SetCurED(int sc, int sf, int ed);
  void SetCurTH(int th);
  void SetCurLT(int lt);
  void SetCurFR(int th, int fr);
  // Hands the current item to the item editor; without a valid current item, none (the editor
  // then shows no values).
  void UpdateItemEditor();
  // Changes the edit mode, converting the multiselection from the previous mode.
  void SetMapMode(int mode);
  void SetMselMode(int mode);
  void PMselClick();
  void MultiselectCurrent();
  void ClearMultiselection();
  // Apply MselMode to one item of that kind.
  void ToggleSC(int sc);
  void ToggleSF(int sc, int sf);
  void ToggleVX(int sc, int vx);
  void ToggleED(int sc, int sf, int ed);
  void ToggleTH(int th);
  void ToggleLT(int lt);
  void ToggleFR(int th, int fr);
  void NextObject();
  void PrevObject();
  void NextEdgeInSurface();
  void PrevEdgeInSurface();
  void GotoSector(int sc);
  void GotoSurface(int sc, int sf);
  void GotoThing(int th);
  void GotoAdjoin();
  bool IsCurrentValid() const;
  void EnsureValidCurrent();
  void PurgeMultiselection();
  // Edit > Undo.
  void miUndoClick();

  TSCMultiSel SCSel;
  TSFMultiSel SFSel;
  TVXMultiSel VXSel;
  TTHMultiSel THSel;
  TLTMultiSel LTSel;
  TEDMultiSel EDSel;
  TFRMultiSel FRSel;
  ISelectionView* SelectionView = nullptr;
  // ---- end of the selection model ----

  // ---- Geometry transforms and the cleave (MoxMainTransforms.cpp, MoxMainCleave.cpp) ----
  // Each acts on the current item and the multiselection of the edit mode inside its own undo
  // record and invalidates the map (the cleave leaves the repaint to its caller).
  // Raise (0) or lower (1): the items move by PerpStep along the grid normal.
  void RaiseLowerSelection(int direction);
  // Moves the current item and the multiselection of the edit mode by d, recording into the open
  // undo record; false in a mode without items to move. A keeper passed in keeps the textures
  // across several moves (TranslateSectors).
  bool MoveSelectionBy(const TVector& d, TTexKeeper* textures = nullptr);
  // Whether moving them by d keeps every number finite; otherwise an Error says what would not
  // be, and nothing changes.
  bool MoveKeepsFinite(const TVector& d);
  // Sector and surface mode.
  void TranslateSelection(double dx, double dy, double dz);
  // Sector mode: about the current sector's centre; axis 0 X, 1 Y, 2 Z.
  void RotateSelection(int axis, double degrees);
  void ScaleSelection(bool scaleTextures, double factor);
  // Sector mode about the current sector's centre, thing mode about the current thing.
  void FlipSelection(int axis);
  // The plane through P with normal N cleaves the sectors (sector mode), the surfaces (surface
  // mode) or the current edge (edge mode).
  void CleaveByPlane(const TVector& N, const TVector& P);
  // ---- end of the geometry transforms ----

  // ---- Map drawing, camera and grid (MapDrawing.cpp) ----
  // Makes a map renderer drawing for the map area; raises when it cannot.
  using TRendererFactory = std::function<std::unique_ptr<TRenderer>()>;
  // What the map drawing needs of the window: the renderer factories (an OpenGL factory that is
  // none counts as one that fails) and whether the window is shown (none: shown).
  struct TMapDrawingHost {
    TRendererFactory Software;
    TRendererFactory OpenGL;
    std::function<bool()> IsShown;
  };
  // Installs the host and the menu commands of the thing views and the grid.
  void InstallMapDrawing(TMapDrawingHost host);
  // One frame of the map through Renderer; nothing while the window is hidden or without one.
  void DrawMap();
  void DrawThing(TThing& thing);
  void DrawThingAt(TThing& thing, double X, double Y, double Z, double PCH, double YAW, double ROL);
  void DrawThingWithDirection(TThing& thing);
  // Nothing for frame -1 or an index outside the thing's values.
  void DrawFrameItem(int th, int fr);
  void DrawFrameDot(const TTplValue& value);
  // 0 Dots, 1 Boxes, 2 Wireframes (which loads every thing's model under the progress window).
  void SetThingView(int view);
  // The thing's model from its template's "model3d" through the model cache; a model that
  // cannot be loaded is reported once per name and the thing keeps its template's box.
  void LoadThingModel(TThing* thing, bool force);
  // The thing's box from its template, and its model loaded in the Wireframes view, for a
  // template that gives no box (the model's box then stands in for it) and for a visible 3D
  // preview that shows things.
  void UpdateThingModel(TThing* thing);
  // Forgets the model names that failed to load, so that they are tried again.
  void ClearFailedModels();
  // A new renderer chosen by WFAPI (the software one when that fails), keeping view and grid;
  // nothing before the host is installed.
  void CreateRenderer();
  // A := c·A + s·B and B := −s·A + c·B at once, for an angle in degrees.
  static void RotateAxisPair(TVector& A, TVector& B, double angle);
  // Direction −1: −5 degrees, 1: +5 degrees, others nothing.
  static void RotateAxisStep(TVector& A, TVector& B, int direction);
  void SnapGridToItem();
  void ViewToGrid();
  void GridToView();
  void ApplyViewAngles();
  void ViewAnglesFromAxes();
  void SetViewCamera(double X, double Y, double Z, double A1, double A2, double A3);
  // Camera commands of the keys: the translation (the centre shows minus it); T += sign · axis ·
  // Scale; Scale *= factor; the view centred on the point under the cursor and zoomed in (false
  // when the cursor is outside or no point is found); preset 1 to 6 (top, front, left, bottom,
  // back, right), with the grid too when asked; the 5-degree turns; the grid axes turned.
  void SetCam(double X, double Y, double Z);
  void MoveCam(const TVector& axis, double sign);
  void ZoomView(double factor);
  bool ZoomAtCursor();
  void SetViewPreset(int preset, bool withGrid);
  enum class TViewTurn { Up, Down, Left, Right, PgUp, PgDn };
  void TurnView(TViewTurn turn);
  void SwapGridAxes();

  int ThingView = 0;
  double ViewPitch = 0.0, ViewRoll = 0.0, ViewYaw = 0.0;
  TMapDrawingHost MapHost;
  std::vector<std::string> FailedModels; // model names whose loading failed, upper-cased
  // ---- end of the map drawing ----

  // ---- Lighting (LightingCommands.cpp) ----
  // Installs the Tools menu's Calculate Lighting and "... On visible layers".
  void InstallLightingCommands();
  // Lights the whole level; the calculation empties the undo stack and the preview is rebuilt.
  void CalculateLights1Click();
  // Lights the sectors of the visible layers; undo stays, each of those sectors is notified.
  void Onvisiblelayers1Click();
  // ---- end of the lighting ----
  // ---- Keyboard command set (KeyCommands.cpp, KeyEditCommands.cpp) ----
  // The keyboard command set, which FormKeyDown calls. The whole shift set chooses the table:
  // exactly Shift, Alt, Ctrl or Shift+Ctrl their own, anything else (no modifier, other
  // combinations, a mouse button held) the plain one. A key the command consumes is set to 0 and
  // the map repainted; the Alt keys and a few others repaint and pass the key on; the rest leave
  // both to their command. The Alt key itself (18, 164, 165) is ignored.
  void DispatchKey(uint16_t& key, TShiftState shift);
  // The editing commands of the keys. Each acts on the current item and the multiselection of
  // the edit mode (the current item taking part, and its temporary entry removed again unless
  // the command empties the list), opens its own undo record and reports as the keys do.
  // Adjoin or unadjoin: two sectors, or every selected surface.
  void AdjoinSelection(bool unadjoin);
  // Merges the selected sectors, the selected surfaces, a surface's sector with the one beyond
  // its adjoin, or at the current edge; false (nothing done) for a lone unadjoined surface.
  bool MergeSelection();
  // Deletes the selected sectors, things, lights or frames, or the current vertex; false when
  // that would leave the level without sectors, things or lights (nothing is deleted).
  bool DeleteSelection();
  // Surface mode: extrudes the current surface by its default depth, or by a depth asked for in
  // an input box. False when nothing was extruded after the box (adjoined surface, cancel, or a
  // bad number, which is reported).
  bool ExtrudeCurrentSurface(bool askDepth);
  // A sector from the selected surfaces (surface mode) or a surface from the selected vertices
  // (vertex mode); the new item becomes current in its mode.
  void BuildFromSelection();
  // Surface mode: flattens the current surface and reports whether it fully succeeded.
  void FlattenCurrentSurface();
  // Surface mode: reverses the current and selected surfaces.
  void InvertSurfaces();
  // Surface mode: deletes the current surface.
  void DeleteCurrentSurface();
  // ---- end of the keyboard command set ----

  // ---- Map Settings window (windows/mapsettings) ----
  // Points snap to the grid's step points; the window's "Snap to Grid" sets it.
  bool GridSnap = true;
  // ---- end of the Map Settings window ----
  // ---- Placed COGs window: the current item for a COG value (CogItems.cpp) ----
  // The map's current item that a COG value of that type (ctSector, ctSurface, ctThing) may
  // refer to, as TCOGValue::obj holds it: a sector value takes the current sector in sector and
  // surface mode, a surface value the current surface in surface mode, a thing value the current
  // thing in thing mode. Any other combination shows "Mox map is not in the appropriate mode"
  // and gives none; a current item that is not in the level gives none.
  void* GetItemForCog(int cogType);
  // ---- end of the Placed COGs window ----

  // ---- Mouse interaction (MouseCommands.cpp, MousePick.cpp, MouseDrag.cpp, MouseLines.cpp) ----
  // The mouse handlers of the map, in client pixels; the map widget translates its events into
  // these. Every mode other than moIdle ends in moIdle: a drag, a rectangle and a line at mouse
  // up, a rotation and a grid move at the release of their key, and any mode by Esc.
  // Sets the map's cursor for the mode, then MouseMode.
  void SetMouseMode(int mode);
  // Whatever the button: starts the line of the cleave and create-sector modes.
  void FormMouseDown(TMouseButton button, TShiftState shift, int X, int Y);
  // The step of the mode; in idle mode the left button with Ctrl starts a drag and with Alt a
  // selection rectangle. Then the status panel PXYZ shows the grid point under the cursor.
  void FormMouseMove(TShiftState shift, int X, int Y);
  // Whatever the button: idle mode picks (and with Shift adds the item to the multiselection);
  // the other modes end.
  void FormMouseUp(TMouseButton button, TShiftState shift, int X, int Y);
  // Releasing Space, G or R sets the idle mode.
  void FormKeyUp(uint16_t key, TShiftState shift);
  // Esc: the idle mode, the markers wiped and the cleave line given up.
  void CancelMouseMode();
  // The mouse cursor's position in the map (asked of the platform, not of an event); true when
  // it lies inside the map's client area.
  bool GetCursorClientPos(int& X, int& Y);
  // The grid point under the pixel, snapped to the grid when GridSnap is on; false when the
  // view ray misses the grid plane (or there is no renderer).
  bool GetCursorXYZ(int X, int Y, double& x, double& y, double& z);
  // Makes the item under the pixel current; a second click at the same pixel (same mode, same
  // view) makes the next item under it current, wrapping to the first after the last.
  void PickAt(int X, int Y);
  // Dragging: an undo record named for the mode opened at the start stays open for the whole
  // drag; each move takes the items by the offset (snapped: Shift onto a level vertex, else onto
  // the grid when GridSnap is on).
  void StartDrag(int X, int Y);
  void DragMove(int X, int Y, bool shift);
  // The drag's end (the mouse mode leaves moDrag): its record is given up, and goes when it
  // holds nothing.
  void EndDrag();
  // The selection rectangle: at the end every item on a visible layer lying inside it goes
  // through the multiselection mode (ToggleSC ... ToggleFR).
  void StartRect(int X, int Y);
  void RectMove(int X, int Y);
  void EndRectSelect(int X, int Y);
  // The cleave line: the plane through the drawn line and the grid normal cleaves the items of
  // the mode (CleaveByPlane). The cursor's point is snapped as in a drag.
  void StartCleave(int X, int Y, bool shift);
  void CleaveMove(int X, int Y, bool shift);
  void EndCleave(int X, int Y, bool shift);
  // The create-sector line: a copy of the current prefab shape placed at the line's start,
  // scaled so that its x extent spans the line (a click: its own size along the grid's x axis),
  // standing on the grid plane; it takes the current sector's values and becomes current.
  void StartCreateSector(int X, int Y, bool shift);
  void CreateSectorMove(int X, int Y, bool shift);
  void EndCreateSector(int X, int Y, bool shift);
  // Rotation (key R): one degree per pixel, measured from the start; ignored while rotating.
  void StartRotate(int X, int Y);
  void MouseRotate(int X, int Y);
  // Grid move (key G): the grid origin follows the cursor on the plane across the view through
  // the origin, in steps of GridMoveStep.
  void StartGridMove(int X, int Y);
  void GridMove(int X, int Y);
  // The markers the map shows over its image now.
  TMapOverlay MapOverlay();

  int MouseMode = moIdle;
  int LastPickX = -1, LastPickY = -1;
  int PickIndex = -1;
  TPickState LastPick;
  TVector DragStart;
  bool DragRefused = false; // a move of this drag was refused: the rest of it moves nothing
  // The drag's undo record, held while the drag lasts, and its name (empty: the drag records
  // nothing).
  TUndoHandle DragUndo{TUndoHeld::Repeats};
  std::string DragUndoName;
  // The textures as they were when the drag began (or its record was opened anew): each step
  // keeps them as one move from there would.
  TTexKeeper DragTextures;
  int LineStartX = 0, LineStartY = 0, LineEndX = 0, LineEndY = 0;
  TVector LineStart, LineEnd;
  bool LineShown = false; // the line's end was found; a move off the grid plane hides it
  bool CleaveActive = false, CreateActive = false;
  int RectStartX = 0, RectStartY = 0, RectEndX = 0, RectEndY = 0;
  int MouseStartX = 0, MouseStartY = 0;
  double SavedPitch = 0.0, SavedRoll = 0.0, SavedYaw = 0.0;
  TVector SavedXAxis, SavedYAxis, SavedZAxis;
  // ---- end of the mouse interaction ----

  // ---- Item and texture commands (ItemCommands.cpp, TextureCommands.cpp) ----
  // Adding at the grid point under the client position X, Y (nothing when there is none), each
  // in its own undo record: copies of the selected lights, things (with NewOnFloor a single copy
  // stands on the point) and sectors moved there, the current one included, which become the
  // selection (a selection of one is emptied) with the first copy current; in an empty level a
  // default light or thing; in frame mode a frame of the current thing.
  void AddLightsAtCursor(int X, int Y);
  void AddThingsAtCursor(int X, int Y);
  void CopySectorsAtCursor(int X, int Y);
  // The layer for a new item that no other item gives its layer (in a level without layers, 0
  // is none): Level->NamedLayer of it among the level's layers, and the layer list shows a layer
  // that this names.
  int NamedNewLayer(int layer);
  void AddFrameAtCursor(int X, int Y);
  // Deletes value fr of thing th when it is a frame, recording into the open record; the value
  // after the thing's last frame becomes the current frame (the thing itself when none is left).
  void DeleteFrame(int th, int fr);
  // The thing gets the first sector that holds it, or none; true when one does.
  bool AssignThingToSector(int th);
  // Thing mode: every selected thing and the current one; "%d thing(s) layered". No undo.
  void AssignThingsToSectors();
  // Texture commands on the current surface and the selected ones, each once. Scale (2 up, 3
  // down) and shift (0 +u, 1 −u, 2 −v, 3 +v) switch to surface mode first and act only while
  // the 3D preview is live; rotate (0 by −TXRotStep, 1 by +TXRotStep) needs the live preview
  // before it does anything, and turns about corner 0, or the current edge in edge mode.
  void ScaleTexture(int direction);
  void ShiftTexture(int direction);
  void RotateTexture(int direction);
  // Surface mode to the present axes at corner 0, edge mode to the edges; other modes nothing.
  void StraightenSurfaces(bool zeroOffset, bool rotate90);
  // Surface mode: the current surface becomes the stitching start; StitchSurface continues the
  // start's texture onto the current surface, which becomes the next start.
  void StartStitch();
  void StitchSurface();
  // Thing mode: the current thing becomes a door with a placed "00_door.cog".
  void MakeDoor();
  // The current sector, surface or thing of the mode is given to a COG value the user picks.
  void UseItemInCog();

  // The stitching start, tested against the level before each use.
  TJKSector* StitchStartSector = nullptr;
  TJKSurface* StitchStartSurface = nullptr;
  // ---- end of the item and texture commands ----

  // ---- Clipboard (ClipboardCommands.cpp) ----
  // Installs the clipboard (not owned; none: nothing is copied or pasted), Edit > Copy and
  // Paste and the Edit menu's states when it opens.
  void InstallClipboardCommands(IClipboard* clipboard);
  bool CanPasteSectors();
  bool CanPasteThings();
  bool CanPasteLights();
  // The current item and the selection of its kind onto the clipboard, relative to the current
  // item (a sector's centre); the selection is left as it was.
  void CopySectors();
  void CopyThings();
  void CopyLights();
  // The clipboard's items appended to the level at the point; the position of the first, or −1
  // when the clipboard has none (a damaged block: the Warning "Clipboard data is damaged").
  int PasteSectors(double X, double Y, double Z);
  int PasteThings(double X, double Y, double Z);
  int PasteLights(double X, double Y, double Z);
  // Edit > Copy (and Ctrl+C): by the edit mode.
  void miCopyClick();
  // Edit > Paste pastes at the centre of the map (fromMenu), Ctrl+V at the grid point under the
  // cursor; the pasted items become the selection, the first one current, in one undo record.
  void miPasteClick(bool fromMenu = false);
  // When the Edit menu opens: the Undo caption, and Copy and Paste by the mode.
  void Edit1Click();

  IClipboard* Clipboard = nullptr;
  // ---- end of the clipboard ----

private:
  void BuildMainMenu();
  void BuildKeyHelpMenus(TMenuItem& keyboard);
  void BuildThingBox();
  TMenuItem* AddCommand(TMenuItem& parent, const std::string& name, const std::string& caption,
                        TShortCut shortCut, void (TMoxMain::*click)(),
                        std::function<bool()> available);
  bool ShowOtherWindow(TMoxWindow window);

  IMainView& view_;
  IPreview3D* preview_ = nullptr;
  TMenuItem menu_;
  std::unique_ptr<TVertices> thingBoxVertices_;
  struct TCommandState {
    TMenuItem* Item;
    std::function<bool()> Available;
  };
  std::vector<TCommandState> commands_;
};

// The main window's logic while it exists; none before and after.
extern TMoxMain* MoxMain;

// Whether a command-line word is one of the program's switches ("/AUTOMATION", "-Embedding",
// "/REGSERVER", "-UNREGSERVER", any case), matched as a whole word after its '/' or '-'.
bool IsProgramSwitch(const std::string& word);
// The first command-line argument (after the program's name) when it is not a switch, else
// empty.
std::string StartupFileArg(const std::vector<std::string>& args);

} // namespace mox
