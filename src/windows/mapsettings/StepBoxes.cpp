#include "windows/mapsettings/StepBoxes.h"

#include "editor/render/Renderer.h"
#include "level/base/TextUtils.h"
#include "level/resources/Settings.h"
#include "windows/common/ValInput.h"

namespace mox {

namespace {

std::vector<std::string> PerpChoices() {
  return {"0.001", "0.005", "0.01",  "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.1",
          "0.125", "0.2",   "0.250", "0.3",  "0.4",  "0.5",  "0.6",  "0.7",  "0.8",  "0.9",  "1"};
}

std::vector<std::string> GridMoveChoices() {
  std::vector<std::string> c = PerpChoices();
  for (const char* s : {"2", "3", "4", "5"})
    c.emplace_back(s);
  return c;
}

std::vector<TStepBoxRow> BuildTable() {
  const bool redraw = true, none = false;
  return {
      {TStepBox::GridStep,
       "CBGridStep",
       "&Grid",
       "Snap every:",
       {"0.005", "0.01",  "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.1", "0.125",
        "0.2",   "0.250", "0.3",  "0.4",  "0.5",  "0.6",  "0.7",  "0.8",  "0.9",  "1"},
       "0.2",
       &TRenderer::GridStep,
       nullptr,
       0.0001,
       10,
       &DefGridStep,
       none,
       none},
      {TStepBox::GridLine,
       "CBGridLine",
       "&Grid",
       "Line every:",
       {"0.2", "0.5", "1", "2", "5"},
       "1",
       &TRenderer::GridLine,
       nullptr,
       0.1,
       10,
       &DefGridLine,
       redraw,
       redraw},
      {TStepBox::GridDot,
       "CBGridDot",
       "&Grid",
       "Dot every:",
       {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"},
       "0.2",
       &TRenderer::GridDot,
       nullptr,
       0.05,
       10,
       &DefGridDot,
       redraw,
       none},
      {TStepBox::TxStep,
       "CBTxStep",
       "&Texturing",
       "Shift Step:",
       {"0.01", "0.05", "0.1", "0.5", "1", "2", "4", "5", "8", "10", "16", "32", "64"},
       "0.5",
       nullptr,
       &TxStep,
       0,
       64,
       &DefTxStep,
       none,
       none},
      {TStepBox::RotStep,
       "CBRotStep",
       "&Texturing",
       "Rot. Step:",
       {"0.01", "0.05", "0.1", "0.5", "1", "5", "10", "15", "45"},
       "1",
       nullptr,
       &TXRotStep,
       0,
       360,
       &DefTXRotStep,
       none,
       none},
      {TStepBox::ScaleStep,
       "CBScaleStep",
       "&Texturing",
       "Scale. Step:",
       {"1.024", "1.125", "1.25", "1.6", "2", "4", "8"},
       "2",
       nullptr,
       &TXScaleStep,
       1,
       8,
       &DefTXScaleStep,
       none,
       none},
      {TStepBox::PerpStep, "CBPerpStep", "Other", "[] Step:", PerpChoices(), "0.02", nullptr,
       &PerpStep, 0, 1, &DefPerpStep, none, none},
      {TStepBox::P3DStep, "CB3DPStep", "Other", "3D Preview step:", PerpChoices(), "0.1", nullptr,
       &P3DStep, 0.001, 5, &DefP3DStep, none, none},
      {TStepBox::GridSize,
       "CBGridSize",
       "Other",
       "Grid Size:",
       {"1", "2", "5", "10", "20", "25", "50"},
       "10",
       nullptr,
       &GridSize,
       1,
       100,
       &DefGridSize,
       redraw,
       none},
      {TStepBox::GridMove, "CBGridMove", "Other", "Grid move step:", GridMoveChoices(), "0.001",
       nullptr, &GridMoveStep, 0.00001, 5, nullptr, none, none},
  };
}

} // namespace

const std::vector<TStepBoxRow>& StepBoxTable() {
  static const std::vector<TStepBoxRow> table = BuildTable();
  return table;
}

const TStepBoxRow& StepBoxRow(TStepBox box) {
  return StepBoxTable()[static_cast<size_t>(box)];
}

double* StepVariable(const TStepBoxRow& row, TRenderer* renderer) {
  if (row.RendererField) return renderer ? &(renderer->*row.RendererField) : nullptr;
  return row.Global;
}

bool ParseStep(const TStepBoxRow& row, const std::string& text, double& value) {
  double v = 0.0;
  // A comma typed is the decimal point: "1,5" is 1.5, never the 1 typed before the comma.
  if (!StrToDoubleLax(CommaAsPoint(text), v) || !(v >= row.Min && v <= row.Max)) return false;
  value = v;
  return true;
}

} // namespace mox
