/*
 * Keeps a global list of live level objects so that deletes and level clears reach every object's
 * caches. Each Get reads the item at a position in the global level, then returns the cache's
 * wrapper for that item's identity or a new one, with one reference added for the client. Deletes
 * drop the item's wrappers in every level object before the editor's delete frees the item. Adds
 * append an item with its defaults, give it a named layer and notify. The clear watch, once
 * installed, empties every object's caches when the global level is cleared.
 */
#include "automation/core/OLELevel.h"

#include "automation/core/ClientValues.h"
#include "automation/core/OLECOG.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"
#include "editor/main/MoxMain.h"
#include "editor/ops/Delete.h"
#include "editor/undo/Undo.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <algorithm>
#include <vector>

namespace mox {

namespace {

// A function-local static is built on first use, so a level object made during static
// initialisation still finds the list.
std::vector<TOLELevel*>& LevelObjects() {
  static std::vector<TOLELevel*> objects;
  return objects;
}

// The cached wrapper of a live item, found by the item's identity, or a new one taken into the
// cache; one reference added.
template <class W, class Item> W* GetWrapper(TOLELevel& level, TOleObjList& cache, Item* item) {
  // The key comes from the item's identity, not its address, so a re-created item maps to the same
  // cache entry.
  const TItemKey key = W::KeyOf(*item);
  // Each cache holds wrappers of one kind only, so the cast matches what was stored under the key.
  if (auto* cached = static_cast<W*>(cache.Find(key))) {
    cached->AddRef();
    return cached;
  }
  // The wrapper's constructor counts the level object; the reference added after caching is the
  // client's, given back through Release.
  auto* wrapper = new W(level, item);
  cache.AddObj(key, wrapper);
  wrapper->AddRef();
  return wrapper;
}

// Every level object, each held while the callback runs: dropping wrappers may free level
// objects that only their wrappers kept.
template <class F> void ForEachLevelObject(F f) {
  // The callback may free level objects whose destructors erase them from LevelObjects(); walking
  // this held copy keeps the loop off a vector being changed, and the holds keep each object alive
  // until its turn.
  std::vector<TAutoVar<TOLELevel>> held;
  for (TOLELevel* level : LevelObjects())
    held.emplace_back(level);
  for (auto& level : held)
    f(*level);
}

// With no main window there is no Placed Cogs list to rebuild, so nothing is done.
void RefreshCogList() {
  if (MoxMain) MoxMain->FileParts.RefreshCogList();
}

// The layer of a plug-in's new item (its constructor's 0), named when the level has no name for
// it, so that the layer list shows it.
int NamedNewLayer(TJKLevel& level, int layer) {
  // Without a main window the level names the layer itself, given the current layer count.
  if (MoxMain) return MoxMain->NamedNewLayer(layer);
  return level.NamedLayer(layer, level.Layers.Count());
}

class TLevelClearWatch : public ILevelClearWatch {
public:
  void LevelClearing(TJKLevel* level) override {
    // Clears of any level other than the global one leave the wrappers alone.
    if (level == Level.get()) TOLELevel::ClearAllLevelObjects();
  }
};

// The one watch that InstallAutomationLevelWatch and RemoveAutomationLevelWatch register and
// unregister.
TLevelClearWatch g_clearWatch;

} // namespace

TOLELevel::TOLELevel() {
  // Registered for its whole life so that ItemDeleted and ClearAllLevelObjects reach its caches.
  LevelObjects().push_back(this);
}

TOLELevel::~TOLELevel() {
  auto& objects = LevelObjects();
  objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

void TOLELevel::MarkDead() {
  // After the base marks it dead, its cached wrappers are dropped too.
  TAutoObject::MarkDead();
  ClearOLEObjs();
}

TJKLevel& TOLELevel::Lev() {
  // A dead level object raises before the missing-level check; every member that touches the level
  // goes through here.
  CheckAlive();
  if (!Level) throw EMoxError("There is no level");
  return *Level;
}

TOleObjList& TOLELevel::Cache(TAutoKind kind) {
  switch (kind) {
  case TAutoKind::Sector:
    return scs;
  case TAutoKind::Surface:
    return surfs;
  case TAutoKind::Thing:
    return ths;
  case TAutoKind::Light:
    return lts;
  case TAutoKind::COG:
    return cogs;
  default:
    // The level kind and any other kind have no cache; a wrapper of such a kind reaching Cache
    // raises this error.
    throw EMoxError("No wrapper cache for this kind of object");
  }
}

void TOLELevel::ClearOLEObjs() {
  scs.DeleteAll();
  surfs.DeleteAll();
  ths.DeleteAll();
  lts.DeleteAll();
  cogs.DeleteAll();
}

void TOLELevel::ItemDeleted(TAutoKind kind, TItemKey item) {
  // Each application object has its own level object, so the same item may be wrapped in several
  // caches; all are searched.
  ForEachLevelObject([&](TOLELevel& level) { level.Cache(kind).DeleteObj(item); });
}

void TOLELevel::ClearAllLevelObjects() {
  ForEachLevelObject([](TOLELevel& level) { level.ClearOLEObjs(); });
}

// ---- wrappers ----

TOLESector* TOLELevel::GetSector(int i) {
  // An index outside the list raises the list's error before any wrapper is made.
  TJKSector* sector = Lev().sectors[i];
  return GetWrapper<TOLESector>(*this, scs, sector);
}

TOLESurface* TOLELevel::GetSurface(int sc, int sf) {
  // Sector sc is indexed first, then surface sf within it.
  TJKSurface* surface = Lev().sectors[sc]->surfaces[sf];
  return GetWrapper<TOLESurface>(*this, surfs, surface);
}

TOLEThing* TOLELevel::GetThing(int i) {
  TThing* thing = Lev().Things[i];
  return GetWrapper<TOLEThing>(*this, ths, thing);
}

TOLELight* TOLELevel::GetLight(int i) {
  TMoxLight* light = Lev().Lights[i];
  return GetWrapper<TOLELight>(*this, lts, light);
}

TOLECOG* TOLELevel::GetCOG(int i) {
  TCOG* cog = Lev().Cogs[i];
  return GetWrapper<TOLECOG>(*this, cogs, cog);
}

// ---- deletes ----

void TOLELevel::DeleteSector(int i) {
  TJKLevel& lev = Lev();
  TJKSector* sector = lev.sectors[i];
  // The surfaces' wrappers go too, since their sector's delete frees them; keys are read now,
  // while the items still exist.
  for (const TJKSurface* surface : sector->surfaces)
    ItemDeleted(TAutoKind::Surface, TOLESurface::KeyOf(*surface));
  ItemDeleted(TAutoKind::Sector, TOLESector::KeyOf(*sector));
  // For this scope the delete's undo goes into this object's record, or the current one when undo_
  // is null.
  TUndoInto into(undo_);
  mox::DeleteSector(lev, i);
}

void TOLELevel::DeleteThing(int i) {
  TJKLevel& lev = Lev();
  TThing* thing = lev.Things[i];
  ItemDeleted(TAutoKind::Thing, TOLEThing::KeyOf(*thing));
  // The thing's share of its model goes first, as the editor's own delete does it.
  hooks::Free3DO(thing->a3DO);
  TUndoInto into(undo_);
  mox::DeleteThing(lev, i);
}

void TOLELevel::DeleteLight(int i) {
  TJKLevel& lev = Lev();
  TMoxLight* light = lev.Lights[i];
  ItemDeleted(TAutoKind::Light, TOLELight::KeyOf(*light));
  TUndoInto into(undo_);
  mox::DeleteLight(lev, i);
}

void TOLELevel::DeleteCOG(int i) {
  TJKLevel& lev = Lev();
  // The COG's key is taken before Delete frees it; COG deletes make no undo record.
  ItemDeleted(TAutoKind::COG, TOLECOG::KeyOf(*lev.Cogs[i]));
  lev.Cogs.Delete(i);
  RefreshCogList();
  hooks::LevelChanged();
}

// ---- adds ----

int TOLELevel::AddSector() {
  TJKLevel& lev = Lev();
  // The new sector is appended, so its position is the last index, which is what is returned.
  TJKSector* sector = lev.sectors.Add(lev.NewSector());
  sector->Layer = NamedNewLayer(lev, sector->Layer);
  // Renumbering gives the new sector its num, which its wrapper later uses as the first place to
  // look.
  lev.RenumSecs();
  hooks::SectorAdded(sector);
  return lev.sectors.Count() - 1;
}

int TOLELevel::AddThing() {
  TJKLevel& lev = Lev();
  TThing* thing = lev.Things.Add(lev.NewThing());
  thing->layer = NamedNewLayer(lev, thing->layer);
  lev.RenumThings();
  hooks::ThingAdded(thing);
  return lev.Things.Count() - 1;
}

int TOLELevel::AddLight() {
  TJKLevel& lev = Lev();
  TMoxLight* light = lev.Lights.Add(lev.NewLight());
  light->Layer = NamedNewLayer(lev, light->Layer);
  hooks::LevelChanged();
  return lev.Lights.Count() - 1;
}

int TOLELevel::AddCOG(const std::string& fileName) {
  TJKLevel& lev = Lev();
  // The name is checked before anything is built, so a refused name changes nothing.
  CheckText(TTextField::CogScript, fileName);
  auto cog = std::make_unique<TCOG>();
  cog->FileName = fileName;
  TCOGFile script;
  try {
    script.LoadNoLocals(fileName);
  } catch (const std::exception& e) {
    // The search has already warned about a script it cannot find; the COG gets no values.
    script.Vals.Clear();
    // Any failure other than a missing file is warned about here, with the script's name in front.
    const std::string msg = e.what();
    if (!msg.starts_with("Can't find file anywhere"))
      PanMessage(mkWarning, "COG script " + fileName + ": " + msg);
  }
  for (const TCOGValue* symbol : script.Vals) {
    // The project file keeps each value by its name, as the value's name setter checks it.
    CheckText(TTextField::CogValueName, symbol->Name);
    auto value = std::make_unique<TCOGValue>();
    value->Assign(*symbol);
    // The copy's value is set from the symbol's own value as text, its default.
    value->Val(symbol->AsString());
    cog->vals.Add(std::move(value));
  }
  // The game reads the COG from its line in the JKL, which must hold every value.
  const int most = MaxCogValues(lev.MotsFormat);
  if (cog->vals.Count() > most)
    throw EMoxError(Format("Too many values: the script %s has %d symbols, and a COG has at most "
                           "%d, the most its line in the JKL holds",
                           fileName, cog->vals.Count(), most));
  // The line is measured with the number the COG would get, the current count, before it is added,
  // so a refused COG never enters the list.
  if (const size_t length = JklCogLine(*cog, lev.Cogs.Count()).size();
      length > static_cast<size_t>(MaxJklLineLength))
    throw EMoxError(Format("Not a valid value: the COG's line in the JKL would be %d characters "
                           "long, longer than the %d the game reads",
                           static_cast<int>(length), MaxJklLineLength));
  // Only after both checks pass does the COG join the level.
  lev.Cogs.Add(std::move(cog));
  RefreshCogList();
  hooks::LevelChanged();
  return lev.Cogs.Count() - 1;
}

// ---- layers, counts, master colormap ----

std::string TOLELevel::GetLayerName(int i) {
  return Lev().GetLayerName(i);
}

int TOLELevel::AddLayer(const std::string& name) {
  TJKLevel& lev = Lev();
  CheckText(TTextField::LayerName, name);
  // AddLayer may hand back a layer without adding one; comparing counts tells whether anything
  // needs refreshing.
  const int before = lev.Layers.Count();
  const int layer = lev.AddLayer(name);
  // Only a layer that is really new refreshes the layer list and marks the level changed.
  if (lev.Layers.Count() != before) {
    if (MoxMain) MoxMain->FileParts.RefreshLayers(false);
    hooks::LevelChanged();
  }
  return layer;
}

int TOLELevel::Get_NLayers() {
  return Lev().Layers.Count();
}

int TOLELevel::Get_NSectors() {
  return Lev().sectors.Count();
}

int TOLELevel::Get_NThings() {
  return Lev().Things.Count();
}

int TOLELevel::Get_NLights() {
  return Lev().Lights.Count();
}

std::string TOLELevel::Get_MasterCMP() {
  return Lev().MasterCMP;
}

void TOLELevel::Set_MasterCMP(const std::string& name) {
  TJKLevel& lev = Lev();
  CheckText(TTextField::MasterColormap, name);
  // Setting the same name again returns early and does not mark the level changed.
  if (lev.MasterCMP == name) return;
  lev.MasterCMP = name;
  hooks::LevelChanged();
}

// ---- the level watch ----

void InstallAutomationLevelWatch() {
  AddLevelClearWatch(&g_clearWatch);
}

void RemoveAutomationLevelWatch() {
  RemoveLevelClearWatch(&g_clearWatch);
}

} // namespace mox
