#pragma once
// The automation application object: one per client creation, always acting on the one running
// editor. It makes its level and template-list objects on their first reads and frees them with
// itself. Its editor commands are declared in their own block below and defined in files of their
// own.

#include "automation/core/AutoObject.h"
#include "editor/undo/Undo.h"
#include "level/geometry/VectorMath.h"
#include "level/resources/Settings.h"

#include <memory>
#include <string>

namespace mox {

class IForegroundWindow;
class TOLELevel;
class TOLETemplates;
enum class TFlagKind;
enum class TResKind;
enum class TSurfaceMode;

class TMOXApp : public TAutoObject {
public:
  TMOXApp();
  // Marks its level object dead (dropping its wrappers) and gives back its reference.
  ~TMOXApp() override;
  TAutoKind Kind() const override { return TAutoKind::App; }

  // ---- lifetime and the level object ----
  // Gives back the client's reference.
  void Release();
  // The level object, made on the first read; the same object on every read. No reference is
  // added: the caller's variant adds its own.
  TOLELevel* Get_Level();
  // The level object when it exists, else none.
  TOLELevel* LevelObject() const { return level_; }
  // ---- end of lifetime and the level object ----

  // ---- editor commands (MoxAppCommands.cpp, MoxAppSelection.cpp, MoxAppView.cpp) ----
  // Codes: edit mode and multiselection kind 0 sector, 1 surface, 2 vertex, 3 thing, 4 edge,
  // 5 light, 6 frame; message kind 0 Info, 1 Warning, 2 Error. Positions outside the level's
  // lists raise the lists' errors. Each member acts on the one running editor.

  // Level files. NewLevel runs the File menu's New JK or New MOTS Project, which asks the save
  // question first; OpenLevel opens without asking. A path that is refused or cannot be read or
  // written is an error, never a silent no-op; so is a file that is no level or one read only in
  // part, and what the editor would show in an Error box while these run is the call's error.
  void NewLevel(bool jk);
  void OpenLevel(const std::string& path);
  void SaveMOX(const std::string& path);
  void SaveJKL(const std::string& path);
  void UpdateMap();
  void ReloadTemplates();

  // Current items; the setters bring the values into range and update the item editor.
  void GetCurSF(int& sc, int& sf);
  void SetCurSF(int sc, int sf);
  void GetCurVX(int& sc, int& vx);
  void SetCurVX(int sc, int vx);
  void GetCurED(int& sc, int& sf, int& ed);
  void SetCurED(int sc, int sf, int ed);
  void GetCurFR(int& th, int& fr);
  void SetCurFR(int th, int fr);

  // Pickers and editors, each run modally in the editor with the main window in front and the
  // foreground given back afterwards; the result is the dialog's (the value given when it was
  // cancelled).
  std::string PickResource(TResKind kind, const std::string& current);
  int32_t EditFlags(TFlagKind kind, int32_t flags);
  int PickMode(TSurfaceMode kind, int mode);

  // Messages, keys and menus. SendKey's shift bits are 1 Ctrl, 2 Shift, 4 Alt; a key code outside
  // 0..65535 is a range error. ExecuteMenu first sets every menu's captions and states as each
  // menu does when it opens, then clicks the menu command the path names; false when it names
  // none. A message longer than MaxClientTextLength is refused.
  void PanMessage(int kind, const std::string& text);
  void SendKey(int shift, int key);
  bool ExecuteMenu(const std::string& path);

  // The map camera and the editing grid, as the renderer stores them. Axis and component numbers
  // count from 1 (axis: X, Y, normal or Z); any other gives 0. Setting two vectors whose cross
  // product has no length changes nothing; vectors whose axes would not be finite are refused.
  void GetCamXYZ(double& x, double& y, double& z);
  void GetGridXYZ(double& x, double& y, double& z);
  void SetCamXYZ(double x, double y, double z);
  void SetGridXYZ(double x, double y, double z);
  void GetGridAxes(TVector& xAxis, TVector& yAxis, TVector& normal);
  double GetGridAxis(int axis, int component);
  void SetGridAxes(double x1, double y1, double z1, double x2, double y2, double z2);
  void GetCamAxes(TVector& xAxis, TVector& yAxis, TVector& zAxis);
  double GetCamAxis(int axis, int component);
  void SetCamAxes(double x1, double y1, double z1, double x2, double y2, double z2);

  // The 3D preview's camera; zeros while the preview has no live back-end. GetPreviewCamParam:
  // 1 X, 2 Y, 3 Z, 4 pitch, 5 yaw, any other 0.
  void SetPreviewCamXYZ(double x, double y, double z);
  void GetPreviewCamXYZ(double& x, double& y, double& z);
  void SetPreviewCamPY(double pitch, double yaw);
  void GetPreviewCamPY(double& pitch, double& yaw);
  double GetPreviewCamParam(int n);

  // Multiselections. A kind outside 0..6 has no entries; clearing or removing in it only
  // repaints. Select* returns the new entry's index, or for an item already selected its index
  // with bit 31 set; a frame -1 adds nothing and gives -1. FindSelected* gives the entry's index
  // or -1. The *op members give part 1, 2 (or 3 for an edge) of an entry, any other part 0.
  int NMultiSelected(int kind);
  void ClearMultiselection(int kind);
  void RemoveFromMultiselection(int kind, int n);
  int GetSelectedSC(int n);
  int GetSelectedTH(int n);
  int GetSelectedLT(int n);
  void GetSelectedSF(int n, int& sc, int& sf);
  void GetSelectedED(int n, int& sc, int& sf, int& ed);
  void GetSelectedVX(int n, int& sc, int& vx);
  void GetSelectedFR(int n, int& th, int& fr);
  int GetSelectedSFop(int n, int part);
  int GetSelectedEDop(int n, int part);
  int GetSelectedVXop(int n, int part);
  int GetSelectedFRop(int n, int part);
  int SelectSC(int sc);
  int SelectSF(int sc, int sf);
  int SelectED(int sc, int sf, int ed);
  int SelectVX(int sc, int vx);
  int SelectTH(int th);
  int SelectFR(int th, int fr);
  int SelectLT(int lt);
  int FindSelectedSC(int sc);
  int FindSelectedSF(int sc, int sf);
  int FindSelectedED(int sc, int sf, int ed);
  int FindSelectedVX(int sc, int vx);
  int FindSelectedTH(int th);
  int FindSelectedFR(int th, int fr);
  int FindSelectedLT(int lt);

  // Undo. Change 0 and 2 record the item as changed, 1 as created, any other code nothing; a
  // sector's part is 1 its values, 2 its geometry, 3 both, any other nothing. A record's name
  // longer than MaxClientTextLength is refused. StartUndo names this client's record, which
  // opens with the first change its recording calls or the level object's deletes record, so
  // a StartUndo that records nothing is no undo step. Its changes go into that record while it
  // is the newest; once the user has made a newer record, or the record was undone, emptied or
  // pushed out of the buffer, the next change opens a record of its own, of the same name, above
  // the others, so that each Undo gives back the level as it was when its record began. Without
  // a StartUndo, and after this client's ClearUndoBuffer, the changes go into the current
  // record.
  void StartUndo(const std::string& name);
  void SaveUndoForThing(int th, int change);
  void SaveUndoForLight(int lt, int change);
  void SaveUndoForSector(int sc, int change, int part);
  void ClearUndoBuffer();
  void ApplyUndo();

  // Settings (by name, any case; an unknown name gives the integer 0) and layers.
  TSettingValue GetMOXSetting(const std::string& name);
  bool IsLayerVisible(int layer);

  // Properties.
  bool Get_IsPreviewActive();
  double Get_Version();
  int Get_MapMode();
  // A mode outside 0..6 is refused.
  void Set_MapMode(int mode);
  int Get_CurSC();
  void Set_CurSC(int sc);
  int Get_CurTH();
  void Set_CurTH(int th);
  int Get_CurLT();
  void Set_CurLT(int lt);
  int Get_CurSF();
  int Get_CurED();
  int Get_CurVX();
  int Get_CurFR();
  double Get_GridX();
  double Get_GridY();
  double Get_GridZ();
  double Get_CamX();
  double Get_CamY();
  double Get_CamZ();
  std::string Get_GameDir();
  std::string Get_ProjectDir();
  std::string Get_MOXDir();
  // The game mode; writing switches it as the project type panel does.
  bool Get_IsMots();
  void Set_IsMots(bool mots);
  std::string Get_LevelFile();
  // The template-list object, made on the first read; no reference added, as for Level.
  TOLETemplates* Get_Templates();
  // ---- end of the editor commands ----

private:
  TOLELevel* level_ = nullptr;         // one reference held
  TOLETemplates* templates_ = nullptr; // one reference held
  // The foreground window while a picker or editor runs.
  std::unique_ptr<IForegroundWindow> foreground_;
  // The record of the last StartUndo.
  TUndoHandle undo_;
};

} // namespace mox
