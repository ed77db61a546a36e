#pragma once
// The automation level object: hands out one cached wrapper per sector, surface, thing, light
// and COG of the global level (addressed by position, cached by the item's identity), deletes and
// adds items, and gives the layers, the counts and the master colormap. Each application object has
// its own level object and caches.

#include "automation/core/AutoObject.h"
#include "automation/core/OleObjList.h"

#include <string>

namespace mox {

class TJKLevel;
class TOLESector;
class TOLESurface;
class TOLEThing;
class TOLELight;
class TOLECOG;
class TUndoHandle;

class TOLELevel : public TAutoObject {
public:
  TOLELevel();
  ~TOLELevel() override;
  TAutoKind Kind() const override { return TAutoKind::Level; }
  // Also drops every cached wrapper.
  void MarkDead() override;

  // The wrapper of the item at that position, with one reference added that the client gives
  // back through the wrapper's Release; the same wrapper for the same item. A position outside
  // its list raises the list's error.
  TOLESector* GetSector(int i);
  TOLESurface* GetSurface(int sc, int sf);
  TOLEThing* GetThing(int i);
  TOLELight* GetLight(int i);
  TOLECOG* GetCOG(int i);

  // Drop the wrappers of the item (and of a sector's surfaces) in every level object, then run
  // the editor's delete operation, which records undo into the open record and notifies.
  void DeleteSector(int i);
  void DeleteThing(int i);
  void DeleteLight(int i);
  // Removes and frees the COG; the Placed Cogs list is rebuilt; no undo record.
  void DeleteCOG(int i);

  // Each appends a new item with its defaults, notifies, and returns its position.
  int AddSector();
  int AddThing();
  int AddLight();
  // A COG of that script with a value per symbol (locals and messages left out), set to the
  // symbol's default; a script the search cannot find gives a COG without values.
  int AddCOG(const std::string& fileName);

  std::string GetLayerName(int i);
  int AddLayer(const std::string& name);
  int Get_NLayers();
  int Get_NSectors();
  int Get_NThings();
  int Get_NLights();
  std::string Get_MasterCMP();
  void Set_MasterCMP(const std::string& name);

  // Drops every cached wrapper.
  void ClearOLEObjs();

  // The undo record of the application object that made this level object, which the deletes
  // record into (none: the current record).
  void SetUndo(TUndoHandle* undo) { undo_ = undo; }
  TUndoHandle* Undo() const { return undo_; }

  // The caches of sectors, surfaces, things, lights and COGs.
  TOleObjList scs, surfs, ths, lts, cogs;

  // The cache of a wrapper kind.
  TOleObjList& Cache(TAutoKind kind);
  // Drops the wrappers of a deleted item from the caches of every level object.
  static void ItemDeleted(TAutoKind kind, TItemKey item);
  // Drops the wrappers of every level object; the global level is about to be emptied.
  static void ClearAllLevelObjects();

private:
  TJKLevel& Lev();

  TUndoHandle* undo_ = nullptr;
};

// Installs (and removes) the level clear watch through which every level object drops its
// wrappers when the global level is emptied by New, Open or Import.
void InstallAutomationLevelWatch();
void RemoveAutomationLevelWatch();

} // namespace mox
