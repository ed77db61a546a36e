#include "windows/mapsettings/Toolbar.h"

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/Shapes.h"
#include "level/resources/Settings.h"

#include <exception>

namespace mox {

TToolbar* Toolbar = nullptr;

TToolbar::TToolbar(TMoxMain& main) : main_(main) {
  Toolbar = this;
  LevelHooks().Layers = &Layers;
  main_.Parts.SetDefaults = [this] { SetDefaults(); };
  main_.Parts.GetCurShape = [this] { return GetCurShape(); };
  TFileCommandParts& parts = main_.FileParts;
  parts.ResetGridBoxes = [this] { ResetGridBoxes(); };
  parts.GetLayerVisibility = [this] { return GetLayerVisibility(); };
  parts.SetLayerVisibility = [this](const std::string& lvis) { SetLayerVisibility(lvis); };
  parts.RefreshLayers = [this](bool reset) { RefreshLayers(reset); };
  parts.ResetLayers = [this] { ResetLayers(); };
  if (Level) Layers.Refresh(*Level, true);
}

TToolbar::~TToolbar() {
  main_.Parts.SetDefaults = nullptr;
  main_.Parts.GetCurShape = nullptr;
  TFileCommandParts& parts = main_.FileParts;
  parts.ResetGridBoxes = nullptr;
  parts.GetLayerVisibility = nullptr;
  parts.SetLayerVisibility = nullptr;
  parts.RefreshLayers = nullptr;
  parts.ResetLayers = nullptr;
  if (LevelHooks().Layers == &Layers) LevelHooks().Layers = nullptr;
  if (Toolbar == this) Toolbar = nullptr;
}

void TToolbar::SetView(IToolbarView* view) {
  view_ = view;
  if (!view_) return;
  view_->SetSnapToGrid(main_.GridSnap);
  view_->SetGridStepEnabled(main_.GridSnap);
  ShowLayerRows();
}

void TToolbar::Redraw() {
  main_.View().Invalidate();
}

// ---- layers ----

void TToolbar::ShowLayerRows() {
  if (!view_) return;
  std::vector<TLayerRow> rows;
  if (Level)
    for (int i = 0; i < Level->Layers.Count(); ++i)
      rows.push_back({Level->Layers.Strings(i), Layers.IsLayerVisible(i)});
  view_->ShowLayers(rows);
}

int TToolbar::AddLayer(const std::string& name) {
  if (!Level) return 0;
  bool added = false;
  const int layer = Layers.AddLayer(*Level, name, added);
  if (added && view_) view_->AddLayerRow({Level->Layers.Strings(layer), true});
  return layer;
}

void TToolbar::RefreshLayers(bool makeAllVisible) {
  if (Level) Layers.Refresh(*Level, makeAllVisible);
  ShowLayerRows();
  Redraw();
}

void TToolbar::ResetLayers() {
  RefreshLayers(true);
}

std::string TToolbar::GetLayerVisibility() {
  return Level ? Layers.GetVisibility(*Level) : std::string();
}

void TToolbar::SetLayerVisibility(const std::string& text) {
  if (Level) Layers.SetVisibility(*Level, text);
  ShowLayerRows();
  Redraw();
}

void TToolbar::SetVisible(bool visible) {
  if (!view_) return;
  const std::vector<int> rows = view_->SelectedLayers();
  if (rows.empty()) return;
  Layers.SetVisible(rows, visible);
  for (int row : rows)
    view_->SetLayerMark(row, Layers.IsLayerVisible(row));
  view_->FocusLayers();
  Redraw();
}

void TToolbar::BNShowClick() {
  SetVisible(true);
}

void TToolbar::BNHideClick() {
  SetVisible(false);
}

void TToolbar::LVLayersDblClick() {
  if (!view_) return;
  const std::vector<int> rows = view_->SelectedLayers();
  if (rows.empty()) return;
  SetVisible(!Layers.IsLayerVisible(rows.front()));
}

void TToolbar::LVLayersEdited(int row, const std::string& name, const std::string& textFault) {
  if (!Level) return;
  std::string fault = textFault;
  if (fault.empty() && Layers.Rename(*Level, row, name, fault)) {
    main_.LevelChanged();
    return;
  }
  if (!fault.empty())
    PanMessage(mkWarning, "Not a valid layer name: " + QuotedText(name) + " " + fault);
  if (view_ && row >= 0 && row < Level->Layers.Count())
    view_->SetLayerName(row, Level->Layers.Strings(row));
}

void TToolbar::LayersRenumbered(const std::vector<int>& layerMap) {
  if (!RemapUndoLayers(layerMap))
    PanMessage(mkInfo, "The undo buffer was cleared: it held items on the deleted layers");
  ShowLayerRows();
  main_.MarkItemEditorDirty();
  main_.LevelChanged();
}

void TToolbar::LVLayersDragDrop(int target) {
  if (!Level || !view_) return;
  const std::vector<int> layerMap = Layers.Reorder(*Level, view_->SelectedLayers(), target);
  bool moved = false;
  for (size_t i = 0; i < layerMap.size(); ++i)
    moved = moved || layerMap[i] != static_cast<int>(i);
  if (moved) LayersRenumbered(layerMap);
}

void TToolbar::BNDelClick() {
  if (!Level) return;
  const int before = Level->Layers.Count();
  const std::vector<int> layerMap = Layers.DeleteUnused(*Level);
  if (Level->Layers.Count() != before) LayersRenumbered(layerMap);
}

// ---- steps ----

void TToolbar::ApplyStep(TStepBox box, const std::string& text) {
  const TStepBoxRow& row = StepBoxRow(box);
  double value = 0.0;
  double* var = StepVariable(row, main_.Renderer.get());
  if (var && ParseStep(row, text, value)) *var = value;
  if (row.RedrawOnChange) Redraw();
}

void TToolbar::StepChange(TStepBox box) {
  if (view_) ApplyStep(box, view_->StepText(box));
}

void TToolbar::StepExit(TStepBox box) {
  const TStepBoxRow& row = StepBoxRow(box);
  if (const double* var = StepVariable(row, main_.Renderer.get()); var && view_)
    view_->SetStepText(box, FloatToStr6(*var));
  if (row.RedrawOnLeave) Redraw();
}

void TToolbar::CBGridClick(bool checked) {
  main_.GridSnap = checked;
  if (view_) view_->SetGridStepEnabled(checked);
}

void TToolbar::SetDefaults() {
  if (view_ && ShapeList) {
    const int i = ShapeList->Names.IndexOf(DefShape);
    view_->SetShapeIndex(i >= 0 ? i : 0);
  }
  for (const TStepBoxRow& row : StepBoxTable()) {
    if (!row.Default) continue;
    const std::string text = FloatToStr6(*row.Default);
    if (view_) view_->SetStepText(row.Box, text);
    ApplyStep(row.Box, text);
  }
}

void TToolbar::ResetGridBoxes() {
  for (TStepBox box :
       {TStepBox::GridStep, TStepBox::GridLine, TStepBox::GridDot, TStepBox::GridSize}) {
    const std::string text = FloatToStr6(*StepBoxRow(box).Default);
    if (view_) view_->SetStepText(box, text);
    ApplyStep(box, text);
  }
  if (view_) view_->SetSnapToGrid(true);
  CBGridClick(true);
}

TJKSector* TToolbar::GetCurShape() {
  const int i = view_ ? view_->ShapeIndex() : 0;
  return GetShape(ShapeList && i >= 0 && i < ShapeList->Count() ? i : 0);
}

void TToolbar::LoadShapeList() {
  try {
    LoadShapes(ShapesFilePath());
  } catch (const std::exception& e) {
    PanMessage(mkWarning, std::string("The prefab shapes could not be read: ") + e.what());
  }
  if (!view_ || !ShapeList) return;
  std::vector<std::string> names;
  for (int i = 0; i < ShapeList->Count(); ++i)
    names.push_back(ShapeList->Strings(i));
  view_->SetShapeNames(names);
  view_->SetShapeIndex(0);
}

void TToolbar::BNSaveClick() {
  DefTxStep = TxStep;
  DefTXRotStep = TXRotStep;
  DefTXScaleStep = TXScaleStep;
  DefPerpStep = PerpStep;
  DefP3DStep = P3DStep;
  DefThingView = main_.ThingView;
  DefMselMode = main_.MselMode;
  if (const TRenderer* r = main_.Renderer.get()) {
    DefGridStep = r->GridStep;
    DefGridLine = r->GridLine;
    DefGridDot = r->GridDot;
  }
  DefGridSize = GridSize;
  if (view_) DefShape = view_->ShapeText();
  try {
    SaveRegSettings(sgWindowState);
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
  }
}

} // namespace mox
