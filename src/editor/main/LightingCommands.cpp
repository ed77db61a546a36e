// The main window's lighting commands: the whole level, or the sectors of the visible layers.

#include "editor/main/MoxMain.h"
#include "editor/ops/Lighting.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <chrono>

namespace mox {

namespace {

// Runs the calculation and reports the time it took; false (an Error) when there is no light.
bool LightLevel(bool visibleOnly) {
  if (!Level || Level->Lights.Count() == 0) {
    PanMessage(mkError, "No lights in the level!");
    return false;
  }
  // The full calculation cannot be undone: the undo stack goes before it changes anything.
  if (!visibleOnly) ClearUndoBuffer();
  const auto start = std::chrono::steady_clock::now();
  CalculateLights(*Level, visibleOnly);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  PanMessage(mkInfo, Format("%d lights processed in %s", Level->Lights.Count(),
                            DurationText(static_cast<int>(ms))));
  return true;
}

} // namespace

void TMoxMain::InstallLightingCommands() {
  SetCommand("miCalcLights", [this] { CalculateLights1Click(); });
  SetCommand("miCalcLightsVisible", [this] { Onvisiblelayers1Click(); });
}

void TMoxMain::CalculateLights1Click() {
  if (!LightLevel(false)) return;
  ReloadLevel();
  LevelChanged();
}

void TMoxMain::Onvisiblelayers1Click() {
  if (!LightLevel(true)) return;
  for (TJKSector* sector : Level->sectors)
    if (hooks::IsLayerVisible(sector->Layer)) SectorChanged(sector);
}

} // namespace mox
