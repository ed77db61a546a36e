#pragma once
// Interfaces through which the level library reaches the layers above it (the main window's
// change notifications, undo, the 3D preview, the model cache and the layer visibility test).
// The upper layers install their implementations at start-up; tests install recording fakes.
// Every call helper in `hooks` is safe when nothing is installed.

#include <string>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TThing;
class TMoxLight;
class T3DO;

// The main window's change notifications.
class ILevelNotify {
public:
  virtual ~ILevelNotify() = default;
  virtual void SectorChanged(TJKSector* sector) = 0;
  virtual void SectorAdded(TJKSector* sector) = 0;
  virtual void SectorDeleted(TJKSector* sector) = 0;
  virtual void ThingChanged(TThing* thing) = 0;
  virtual void ThingAdded(TThing* thing) = 0;
  virtual void ThingDeleted(TThing* thing) = 0;
  virtual void LevelChanged() = 0;
};

// The undo buffer: records snapshots into the open record.
class IUndoRecorder {
public:
  virtual ~IUndoRecorder() = default;
  virtual void StartUndo(const std::string& name) = 0;
  // What: bit 4 the geometry, bit 8 the values (12 both).
  virtual void SaveUndoForSector(TJKSector* sector, int kind, int what) = 0;
  virtual void SaveUndoForThing(TThing* thing, int kind) = 0;
  virtual void SaveUndoForLight(TMoxLight* light, int kind) = 0;
  virtual void ClearUndoBuffer() = 0;
};

// The 3D preview: a full rebuild for changes too wide to queue.
class IPreviewHooks {
public:
  virtual ~IPreviewHooks() = default;
  virtual void ReloadLevel() = 0;
};

// The shared model cache of the things' models.
class IModelCache {
public:
  virtual ~IModelCache() = default;
  // The shared model of that file name, or none when it cannot be loaded.
  virtual T3DO* Load3DO(const std::string& name) = 0;
  // Releases one reference and sets the pointer to none.
  virtual void Free3DO(T3DO*& model) = 0;
};

// The layer visibility test of the Map Settings window.
class ILayerVisibility {
public:
  virtual ~ILayerVisibility() = default;
  virtual bool IsLayerVisible(int layer) = 0;
};

// Told when a level is about to be emptied (New, Open and Import refill the global level this
// way, and a level is emptied before it is freed), while its objects still exist, so that holders
// of references into it (the automation server's item wrappers, the consistency checker's
// findings) can drop them.
class ILevelClearWatch {
public:
  virtual ~ILevelClearWatch() = default;
  virtual void LevelClearing(TJKLevel* level) = 0;
};

// The installed interfaces; none is owned here.
struct TLevelHooks {
  ILevelNotify* Notify = nullptr;
  IUndoRecorder* Undo = nullptr;
  IPreviewHooks* Preview = nullptr;
  IModelCache* Models = nullptr;
  ILayerVisibility* Layers = nullptr;
  // Every watch is told, in the order they were added.
  std::vector<ILevelClearWatch*> ClearWatches;
};

// The one set of installed interfaces.
TLevelHooks& LevelHooks();
// Uninstalls every interface (tests and shut-down).
void ResetLevelHooks();

// Adds a clear watch (one already there is not added again) or removes it (one not there is no
// error). A watch removes itself before it ends.
void AddLevelClearWatch(ILevelClearWatch* watch);
void RemoveLevelClearWatch(ILevelClearWatch* watch);

// Null-safe calls of the installed interfaces.
namespace hooks {
void SectorChanged(TJKSector* sector);
void SectorAdded(TJKSector* sector);
void SectorDeleted(TJKSector* sector);
void ThingChanged(TThing* thing);
void ThingAdded(TThing* thing);
void ThingDeleted(TThing* thing);
void LevelChanged();

void StartUndo(const std::string& name);
void SaveUndoForSector(TJKSector* sector, int kind, int what);
void SaveUndoForThing(TThing* thing, int kind);
void SaveUndoForLight(TMoxLight* light, int kind);
void ClearUndoBuffer();

void ReloadPreview();

// None when no cache is installed.
T3DO* Load3DO(const std::string& name);
// Sets the pointer to none even when no cache is installed.
void Free3DO(T3DO*& model);

// True when no test is installed: items on layers nobody hides are shown.
bool IsLayerVisible(int layer);

// Tells every clear watch; a watch may add or remove watches meanwhile, and one removed before
// its turn is not told.
void LevelClearing(TJKLevel* level);
} // namespace hooks

} // namespace mox
