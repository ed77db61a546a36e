/*
 * Keeps the layer list's visibility table and layer count in step with the level's layer names,
 * and applies list edits to the level: adding, renaming, dropping unused layers and moving layers.
 * DeleteUnused and Reorder each build an old-to-new layer map and push it onto every sector, thing
 * and light through RenumberLayers. They then rebuild the level's names and the visibility table
 * in the new order. Both end with Refresh, so NLayers and the table size match the level again.
 */
#include "windows/mapsettings/LayerList.h"

#include "level/base/StringList.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

#include <algorithm>

namespace mox {

bool TLayerList::IsLayerVisible(int layer) {
  return Shown(layer);
}

bool TLayerList::Shown(int layer) const {
  // Numbers outside the list count as visible, so items on layers the list does not show are never
  // hidden. Inside the list, a missing table entry also counts as visible.
  if (layer < 0 || layer >= NLayers) return true;
  return static_cast<size_t>(layer) >= LayerVisible.size() || LayerVisible[layer];
}

void TLayerList::Resize(int count) {
  if (count < 0) count = 0;
  // Growing fills new entries with true; shrinking drops the entries of the highest layers.
  LayerVisible.resize(static_cast<size_t>(count), true);
}

int TLayerList::AddLayer(TJKLevel& level, const std::string& name, bool& added) {
  const int before = level.Layers.Count();
  const int layer = level.AddLayer(name);
  // The growth of the count, not the returned number, tells a new layer from an existing one found
  // by name.
  added = level.Layers.Count() > before;
  if (added) {
    Resize(before + 1);
    // Resize only sets entries it adds, so an old false entry left at this index from a larger
    // table is overwritten here.
    LayerVisible[static_cast<size_t>(before)] = true;
    NLayers = before + 1;
  }
  return layer;
}

void TLayerList::Refresh(const TJKLevel& level, bool makeAllVisible) {
  // Entries are reset before the count is taken, so entries beyond the level's layers are reset
  // too, then trimmed.
  if (makeAllVisible) LayerVisible.assign(LayerVisible.size(), true);
  NLayers = level.Layers.Count();
  Resize(NLayers);
}

std::string TLayerList::GetVisibility(const TJKLevel& level) const {
  std::string text;
  for (int i = 0; i < level.Layers.Count(); ++i)
    text += Shown(i) ? '1' : '0';
  return text;
}

void TLayerList::SetVisibility(const TJKLevel& level, const std::string& text) {
  const int n = level.Layers.Count();
  // Grown to at least the level's count so every index below n can be written; Refresh then trims
  // the table to that count.
  Resize(std::max(n, static_cast<int>(LayerVisible.size())));
  for (int i = 0; i < n; ++i)
    LayerVisible[static_cast<size_t>(i)] = static_cast<size_t>(i) >= text.size() || text[i] == '1';
  Refresh(level, false);
}

void TLayerList::SetVisible(const std::vector<int>& layers, bool visible) {
  for (int layer : layers)
    if (layer >= 0 && layer < NLayers) LayerVisible[static_cast<size_t>(layer)] = visible;
}

bool TLayerList::Rename(TJKLevel& level, int layer, const std::string& name, std::string& fault) {
  fault.clear();
  // The name test comes before TextFault, so a duplicate name is refused with an empty fault.
  if (layer < 0 || layer >= level.Layers.Count() || level.Layers.IndexOf(name) >= 0) return false;
  // A layer's name stands on a line of the project file, as a name of the level.
  fault = TextFault(TTextField::LayerName, name);
  if (!fault.empty()) return false;
  level.Layers.SetString(layer, name);
  return true;
}

void TLayerList::RenumberLayers(TJKLevel& level, const std::vector<int>& layerMap) {
  const int n = static_cast<int>(layerMap.size());
  const auto renumber = [&](int& layer) {
    // Values outside the map, such as a negative layer, stay as they are. A layer mapped to -1
    // takes -1.
    if (layer >= 0 && layer < n) layer = layerMap[static_cast<size_t>(layer)];
  };
  for (TJKSector* s : level.sectors)
    renumber(s->Layer);
  for (TThing* t : level.Things)
    renumber(t->layer);
  for (TMoxLight* l : level.Lights)
    renumber(l->Layer);
}

std::vector<int> TLayerList::DeleteUnused(TJKLevel& level) {
  const int n = level.Layers.Count();
  std::vector<int> layerMap(static_cast<size_t>(n), -1);
  // mark flags a used layer with 0 as a placeholder; the pass after it turns the flags into
  // consecutive new numbers.
  const auto mark = [&](int layer) {
    if (layer >= 0 && layer < n) layerMap[static_cast<size_t>(layer)] = 0;
  };
  for (const TJKSector* s : level.sectors)
    mark(s->Layer);
  for (const TThing* t : level.Things)
    mark(t->layer);
  for (const TMoxLight* l : level.Lights)
    mark(l->Layer);
  int next = 0;
  for (int& m : layerMap)
    m = m == 0 ? next++ : -1;
  // Every in-range item layer was marked, so no item is renumbered to -1.
  RenumberLayers(level, layerMap);

  // Grown so that reading LayerVisible[i] stays in range for every old layer.
  Resize(std::max(n, static_cast<int>(LayerVisible.size())));
  TStringList names;
  std::vector<bool> visible(static_cast<size_t>(next), true);
  for (int i = 0; i < n; ++i) {
    const int to = layerMap[static_cast<size_t>(i)];
    if (to < 0) continue;
    names.Add(level.Layers.Strings(i));
    visible[static_cast<size_t>(to)] = LayerVisible[static_cast<size_t>(i)];
  }
  level.Layers = names;
  LayerVisible = visible;
  Refresh(level, false);
  return layerMap;
}

std::vector<int> TLayerList::Reorder(TJKLevel& level, const std::vector<int>& selected,
                                     int target) {
  const int n = level.Layers.Count();
  std::vector<bool> isSelected(static_cast<size_t>(n), false);
  int s = 0;
  for (int row : selected)
    if (row >= 0 && row < n && !isSelected[static_cast<size_t>(row)]) {
      isSelected[static_cast<size_t>(row)] = true;
      ++s;
    }
  // Duplicate and out-of-range rows are ignored; when none is left, nothing is touched and an
  // empty map is returned.
  if (s == 0) return {};
  // The block start is clamped so that all s selected layers fit: with n = 5 and s = 2, target 9
  // becomes 3.
  const int t = std::clamp(target, 0, n - s);

  // LayerMap: the new position of each old layer; order: the old layer at each new position.
  std::vector<int> layerMap(static_cast<size_t>(n));
  std::vector<int> order(static_cast<size_t>(n));
  int k = 0, j = 0;
  for (int i = 0; i < n; ++i) {
    int p;
    if (isSelected[static_cast<size_t>(i)]) {
      // Selected layers take t, t+1 and onward in ascending old number. The j-th unselected layer
      // goes to j before the block and to j + s after it.
      p = t + k++;
    } else {
      // E.g. n = 4, selected {1, 3}, t = 1: layers 0, 1, 2 and 3 map to 0, 1, 3 and 2.
      p = j < t ? j : j + s;
      ++j;
    }
    layerMap[static_cast<size_t>(i)] = p;
    order[static_cast<size_t>(p)] = i;
  }
  RenumberLayers(level, layerMap);

  Resize(std::max(n, static_cast<int>(LayerVisible.size())));
  TStringList names;
  // visible starts as a copy so entries past n keep their values; only the first n are rewritten
  // from their old positions.
  std::vector<bool> visible = LayerVisible;
  for (int p = 0; p < n; ++p) {
    const int from = order[static_cast<size_t>(p)];
    names.Add(level.Layers.Strings(from));
    visible[static_cast<size_t>(p)] = LayerVisible[static_cast<size_t>(from)];
  }
  level.Layers = names;
  LayerVisible = visible;
  Refresh(level, false);
  return layerMap;
}

} // namespace mox
