#pragma once
// The layers of the open level as the Map Settings window keeps them: each layer's visibility,
// which is the one test that map drawing, picking, stepping, lighting, the 3D preview and the
// automation service ask (through the level hooks), and the layer list's operations: show,
// hide, rename, delete the unused layers and move layers to another place in the order. A row
// of the list is a layer number. The tables are sized to the layer count.

#include "level/model/LevelHooks.h"

#include <string>
#include <vector>

namespace mox {

class TJKLevel;

class TLayerList : public ILayerVisibility {
public:
  // True for a negative number, for one not below NLayers (a layer the list does not show) and
  // for a visible layer.
  bool IsLayerVisible(int layer) override;

  // The layer of that name (without regard to case), appended to the level when it is missing;
  // a new layer is visible and counted. `added` tells whether the level's layer count grew.
  int AddLayer(TJKLevel& level, const std::string& name, bool& added);
  // Takes the level's layer count (every layer made visible first when asked); layers new to
  // the tables are visible.
  void Refresh(const TJKLevel& level, bool makeAllVisible);
  // One character per layer of the level: "1" visible, "0" hidden.
  std::string GetVisibility(const TJKLevel& level) const;
  // Layer i is visible when the text has no character i or that character is '1'; then
  // Refresh without making all visible.
  void SetVisibility(const TJKLevel& level, const std::string& text);
  // Shows or hides the listed layers (numbers outside the list are skipped).
  void SetVisible(const std::vector<int>& layers, bool visible);

  // Renames the layer; false (nothing changes) when a layer of the level, this one included,
  // already has the name without regard to case, the number is outside the level's layers, or
  // the name is not one the level's files hold (a control character, too long), which fault
  // then tells; it is empty for the other refusals.
  bool Rename(TJKLevel& level, int layer, const std::string& name, std::string& fault);
  // Drops the layers no sector, thing or light is on, renumbering the items and keeping each
  // kept layer's visibility. Returns the layer map (old number to new, -1 for a dropped layer).
  std::vector<int> DeleteUnused(TJKLevel& level);
  // Moves the selected layers, in their order, as one block to start at row `target` (clamped
  // so the block ends at the last row at most), the others keeping their order around them;
  // items and visibility follow. Returns the layer map (old number to new); empty when nothing
  // was selected.
  std::vector<int> Reorder(TJKLevel& level, const std::vector<int>& selected, int target);
  // Every sector's, thing's and light's layer within the map's range takes its new number;
  // other values stay.
  static void RenumberLayers(TJKLevel& level, const std::vector<int>& layerMap);

  // The layers the list shows.
  int NLayers = 0;
  // Indexed by layer number; at least NLayers entries.
  std::vector<bool> LayerVisible;

private:
  bool Shown(int layer) const;
  void Resize(int count);
};

} // namespace mox
