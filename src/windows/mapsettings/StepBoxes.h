#pragma once
// The step boxes of the Map Settings window: for each, its page, label, choices, the text it
// starts with, the working value it sets (a field of the current map renderer or a program
// global), the range a typed value must lie in (both ends included), the default applied by
// SetDefaults and when it redraws the map.

#include <string>
#include <vector>

namespace mox {

class TRenderer;

enum class TStepBox {
  GridStep,
  GridLine,
  GridDot,
  TxStep,
  RotStep,
  ScaleStep,
  PerpStep,
  P3DStep,
  GridSize,
  GridMove
};

struct TStepBoxRow {
  TStepBox Box;
  const char* Name;  // the combo box, "CBGridStep"
  const char* Page;  // "&Grid"
  const char* Label; // "Snap every:"
  std::vector<std::string> Choices;
  const char* Initial;
  double TRenderer::*RendererField; // the current renderer's field, or none
  double* Global;                   // the program global, or none
  double Min, Max;
  double* Default; // the default setting SetDefaults applies, or none
  bool RedrawOnChange;
  bool RedrawOnLeave;
};

// The ten rows, in the order of TStepBox.
const std::vector<TStepBoxRow>& StepBoxTable();
const TStepBoxRow& StepBoxRow(TStepBox box);

// The working value the box sets: the renderer's field (none without a renderer) or the global.
double* StepVariable(const TStepBoxRow& row, TRenderer* renderer);
// The typed text as a value for the box: read leniently ("-" is 0, "3." is 3), a comma taken as
// the decimal point ("1,5" is 1.5), and within the row's range.
bool ParseStep(const TStepBoxRow& row, const std::string& text, double& value);

} // namespace mox
