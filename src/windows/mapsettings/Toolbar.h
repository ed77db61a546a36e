#pragma once
// The Map Settings window's logic: the working steps of the map editor (grid snap, grid step,
// line and dot spacing, grid size and move step, texture shift, rotation and scale steps, the
// raise/lower and 3D preview steps), the prefab shape for new sectors, "Set as default", and
// the layer list with each layer's visibility. The steps are the program globals and the
// current renderer's grid fields themselves; the visibility is TLayerList, installed as the
// level's layer test. It reaches its Qt form through IToolbarView (none: no form yet) and the
// main window through TMoxMain.

#include "windows/mapsettings/LayerList.h"
#include "windows/mapsettings/StepBoxes.h"

#include <string>
#include <vector>

namespace mox {

class TJKSector;
class TMoxMain;

// One row of the layer list.
struct TLayerRow {
  std::string Name;
  bool Visible;
};

// The form as the logic sees it. Writes never run the form's own change events.
class IToolbarView {
public:
  virtual ~IToolbarView() = default;
  virtual std::string StepText(TStepBox box) const = 0;
  virtual void SetStepText(TStepBox box, const std::string& text) = 0;
  // "Snap to Grid": its check mark, and whether "Snap every:" can be used.
  virtual void SetSnapToGrid(bool checked) = 0;
  virtual void SetGridStepEnabled(bool enabled) = 0;
  // The shape list: its names, the selected entry (-1: none) and its text.
  virtual void SetShapeNames(const std::vector<std::string>& names) = 0;
  virtual int ShapeIndex() const = 0;
  virtual void SetShapeIndex(int index) = 0;
  virtual std::string ShapeText() const = 0;
  // The layer list: all rows anew, one appended, a row's "Visible?" mark and name, the selected
  // rows in ascending order, and the focus.
  virtual void ShowLayers(const std::vector<TLayerRow>& rows) = 0;
  virtual void AddLayerRow(const TLayerRow& row) = 0;
  virtual void SetLayerMark(int row, bool visible) = 0;
  virtual void SetLayerName(int row, const std::string& name) = 0;
  virtual std::vector<int> SelectedLayers() const = 0;
  virtual void FocusLayers() = 0;
};

class TToolbar {
public:
  // Becomes the global Toolbar and installs itself: the layer test of the level hooks, the Map
  // Settings defaults and the current shape of the main window, and the layer and grid-box
  // operations of its file commands. The main window is referred to and must outlive it.
  explicit TToolbar(TMoxMain& main);
  ~TToolbar();
  TToolbar(const TToolbar&) = delete;
  TToolbar& operator=(const TToolbar&) = delete;

  // Attaches the form (not owned; none detaches it) and shows "Snap to Grid" and the layers in
  // it; the step boxes keep their texts until the defaults are applied.
  void SetView(IToolbarView* view);
  IToolbarView* View() const { return view_; }

  // ---- the window's operations that other parts call ----
  bool IsLayerVisible(int layer) { return Layers.IsLayerVisible(layer); }
  // The layer of that name, appended (visible, with a row) when the level has none.
  int AddLayer(const std::string& name);
  // The list from the level's layers; every layer visible first when asked.
  void RefreshLayers(bool makeAllVisible);
  void ResetLayers();
  std::string GetLayerVisibility();
  void SetLayerVisibility(const std::string& text);
  // The shape named DefShape (the first when there is none) and every step box from its
  // default, each taking effect as if typed; "Grid move step:" is not touched.
  void SetDefaults();
  // The grid boxes from their defaults and "Snap to Grid" checked, all taking effect (the view
  // reset of the file commands).
  void ResetGridBoxes();
  // The selected prefab shape (the first when none is selected).
  TJKSector* GetCurShape();
  // The prefab shapes read anew from the editor's shapes file and listed; a file that cannot
  // be read leaves the built-in shape and is reported.
  void LoadShapeList();

  // ---- the form's events ----
  // A box's text changed: a value within the box's range takes effect.
  void StepChange(TStepBox box);
  // The box was left: it shows the value in force again.
  void StepExit(TStepBox box);
  void CBGridClick(bool checked);
  void BNSaveClick();
  void BNShowClick();
  void BNHideClick();
  void LVLayersDblClick();
  // A row's caption was edited to `name`; textFault tells why the caption as typed is not that
  // text (a character outside Latin-1), empty when it is. A name the level's files cannot hold
  // is refused with a Warning that names the fault, and the row shows the layer's name again.
  void LVLayersEdited(int row, const std::string& name, const std::string& textFault = {});
  // The selected rows were dropped on row `target` (the row count for below the last row).
  void LVLayersDragDrop(int target);
  void BNDelClick();

  TLayerList Layers;

private:
  void ApplyStep(TStepBox box, const std::string& text);
  void SetVisible(bool visible);
  void ShowLayerRows();
  // The undo records follow a renumbering and the level is marked changed.
  void LayersRenumbered(const std::vector<int>& layerMap);
  void Redraw();

  TMoxMain& main_;
  IToolbarView* view_ = nullptr;
};

// The Map Settings window's logic while it exists; none before and after.
extern TToolbar* Toolbar;

} // namespace mox
