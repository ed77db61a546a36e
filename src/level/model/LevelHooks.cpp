/*
 * A single file-local TLevelHooks holds the installed interfaces. Each helper in `hooks` forwards
 * to its interface when one is installed and otherwise does nothing or returns a fallback. Clear
 * watches form an ordered list without duplicates, and LevelClearing walks a snapshot of it,
 * checking the live list before each call.
 */
#include "level/model/LevelHooks.h"

#include <algorithm>

namespace mox {

namespace {
TLevelHooks g_hooks;
}

TLevelHooks& LevelHooks() {
  return g_hooks;
}

void ResetLevelHooks() {
  // Only the pointers are dropped; the interfaces and watches are not owned here, so none of them
  // is destroyed.
  g_hooks = TLevelHooks{};
}

void AddLevelClearWatch(ILevelClearWatch* watch) {
  auto& watches = g_hooks.ClearWatches;
  // A null watch is ignored, and a watch already in the list is not added a second time.
  if (watch && std::find(watches.begin(), watches.end(), watch) == watches.end())
    watches.push_back(watch);
}

void RemoveLevelClearWatch(ILevelClearWatch* watch) {
  auto& watches = g_hooks.ClearWatches;
  // Erase-remove takes out every copy of the watch; when the watch is absent, nothing changes.
  watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

namespace hooks {

void SectorChanged(TJKSector* sector) {
  if (g_hooks.Notify) g_hooks.Notify->SectorChanged(sector);
}
void SectorAdded(TJKSector* sector) {
  if (g_hooks.Notify) g_hooks.Notify->SectorAdded(sector);
}
void SectorDeleted(TJKSector* sector) {
  if (g_hooks.Notify) g_hooks.Notify->SectorDeleted(sector);
}
void ThingChanged(TThing* thing) {
  if (g_hooks.Notify) g_hooks.Notify->ThingChanged(thing);
}
void ThingAdded(TThing* thing) {
  if (g_hooks.Notify) g_hooks.Notify->ThingAdded(thing);
}
void ThingDeleted(TThing* thing) {
  if (g_hooks.Notify) g_hooks.Notify->ThingDeleted(thing);
}
void LevelChanged() {
  if (g_hooks.Notify) g_hooks.Notify->LevelChanged();
}

void StartUndo(const std::string& name) {
  if (g_hooks.Undo) g_hooks.Undo->StartUndo(name);
}
void SaveUndoForSector(TJKSector* sector, int kind, int what) {
  if (g_hooks.Undo) g_hooks.Undo->SaveUndoForSector(sector, kind, what);
}
void SaveUndoForThing(TThing* thing, int kind) {
  if (g_hooks.Undo) g_hooks.Undo->SaveUndoForThing(thing, kind);
}
void SaveUndoForLight(TMoxLight* light, int kind) {
  if (g_hooks.Undo) g_hooks.Undo->SaveUndoForLight(light, kind);
}
void ClearUndoBuffer() {
  if (g_hooks.Undo) g_hooks.Undo->ClearUndoBuffer();
}

void ReloadPreview() {
  if (g_hooks.Preview) g_hooks.Preview->ReloadLevel();
}

T3DO* Load3DO(const std::string& name) {
  return g_hooks.Models ? g_hooks.Models->Load3DO(name) : nullptr;
}
void Free3DO(T3DO*& model) {
  // The cache is asked only for a non-null model, so freeing a null pointer never reaches it.
  if (g_hooks.Models && model) g_hooks.Models->Free3DO(model);
  model = nullptr;
}

bool IsLayerVisible(int layer) {
  return g_hooks.Layers ? g_hooks.Layers->IsLayerVisible(layer) : true;
}

void LevelClearing(TJKLevel* level) {
  // A copy to walk, so that a watch may change the list; each is asked again before its turn.
  const std::vector<ILevelClearWatch*> watches = g_hooks.ClearWatches;
  for (ILevelClearWatch* watch : watches) {
    // The live list is checked again on each turn. A watch added during the walk is not in the
    // snapshot, so it is not told this time.
    const auto& now = g_hooks.ClearWatches;
    if (std::find(now.begin(), now.end(), watch) != now.end()) watch->LevelClearing(level);
  }
}

} // namespace hooks
} // namespace mox
