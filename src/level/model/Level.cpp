/*
 * Defines the global level and the bookkeeping of TJKLevel: handing out IDs, finding items by ID
 * or position, naming and repairing layers, emptying the level and taking over a level built
 * elsewhere. A single counter, NextID, numbers sectors, things and lights alike, and the lookups
 * scan the lists from the start. Clear tells the clear watches before anything is freed.
 * TakeContents depends on Clear to empty this level first and to empty `built` afterwards.
 */
#include "level/model/Level.h"

#include "level/base/Exceptions.h"
#include "level/model/LevelHooks.h"

#include <climits>
#include <utility>

namespace mox {

std::unique_ptr<TJKLevel> Level;

void CreateLevel() {
  Level = std::make_unique<TJKLevel>();
}

void FreeLevel() {
  // Clearing before reset runs the clear watches while `Level` still points at this level, because
  // unique_ptr::reset nulls the pointer before it deletes the old object.
  if (Level) Level->Clear();
  Level.reset();
}

void ResetLevel() {
  FreeLevel();
  CreateLevel();
}

TJKLevel::~TJKLevel() {
  Clear();
}

int TJKLevel::getNewID() {
  // Refusing at INT_MAX keeps NextID++ from overflowing, so the last ID handed out is INT_MAX−1.
  if (NextID == INT_MAX) throw EMoxError("The level has no object IDs left");
  return NextID++;
}

std::unique_ptr<TJKSector> TJKLevel::NewSector() {
  auto s = std::make_unique<TJKSector>(this);
  s->ID = getNewID();
  return s;
}

std::unique_ptr<TThing> TJKLevel::NewThing() {
  auto t = std::make_unique<TThing>();
  // The thing is tied to this level here, just as TakeContents ties taken things to their new
  // level.
  t->level = this;
  t->ID = getNewID();
  return t;
}

std::unique_ptr<TMoxLight> TJKLevel::NewLight() {
  auto l = std::make_unique<TMoxLight>();
  l->ID = getNewID();
  return l;
}

int TJKLevel::GetSectorByID(int id) const {
  // The scan returns the first match, so if two sectors share an ID, the one with the lower index
  // wins.
  for (int i = 0; i < sectors.Count(); ++i)
    if (sectors.GetItem(i)->ID == id) return i;
  return -1;
}

int TJKLevel::GetThingByID(int id) const {
  for (int i = 0; i < Things.Count(); ++i)
    if (Things.GetItem(i)->ID == id) return i;
  return -1;
}

int TJKLevel::GetLightByID(int id) const {
  for (int i = 0; i < Lights.Count(); ++i)
    if (Lights.GetItem(i)->ID == id) return i;
  return -1;
}

void TJKLevel::RenumSecs() {
  for (int i = 0; i < sectors.Count(); ++i)
    sectors.GetItem(i)->num = i;
}

void TJKLevel::RenumThings() {
  for (int i = 0; i < Things.Count(); ++i)
    Things.GetItem(i)->num = i;
}

TJKSector* TJKLevel::GetSectorN(int n) const {
  if (n < 0 || n >= sectors.Count()) return nullptr;
  return sectors.GetItem(n);
}

TThing* TJKLevel::GetThingN(int n) const {
  if (n < 0 || n >= Things.Count()) return nullptr;
  return Things.GetItem(n);
}

TJKSurface* TJKLevel::GetSurfaceN(int n) const {
  if (n < 0) return nullptr;
  // Each sector's surface count is subtracted until n falls inside one. With counts 3 and 5, n = 4
  // skips sector 0 (n becomes 1) and returns surface 1 of sector 1.
  for (const TJKSector* s : sectors) {
    const int count = s->surfaces.Count();
    if (n < count) return s->surfaces.GetItem(n);
    n -= count;
  }
  return nullptr;
}

int TJKLevel::GetGlobalSFN(int sector, int surface) const {
  if (sector == -1) return -1;
  int n = 0;
  // This is the inverse of GetSurfaceN: with counts 3 and 5, sector 1, surface 1 gives 3 + 1 = 4.
  for (int i = 0; i < sector; ++i)
    n += sectors.GetItem(i)->surfaces.Count();
  return n + surface;
}

std::string TJKLevel::GetLayerName(int i) const {
  if (i >= 0 && i < Layers.Count()) return Layers.Strings(i);
  return "LAYER" + std::to_string(i);
}

int TJKLevel::AddLayer(const std::string& name) {
  const int i = Layers.IndexOf(name);
  if (i >= 0) return i;
  return Layers.Add(name);
}

int TJKLevel::NamedLayer(int layer, int named) {
  // With named = 3, layer 2 stays 2, while layer 5 becomes the index of "Layer5", which is an
  // existing entry or a newly appended one.
  if (layer >= 0 && layer < named) return layer;
  return AddLayer("Layer" + std::to_string(layer));
}

void TJKLevel::AddMissingLayers() {
  // Layers.Count() is read on every call, so layers appended by earlier repairs count as named for
  // later items. With 3 layers, a sector on 7 gets index 3 ("Layer7"), and a thing on layer 3 then
  // stays on 3.
  auto repair = [this](int& layer) { layer = NamedLayer(layer, Layers.Count()); };
  for (TJKSector* s : sectors)
    repair(s->Layer);
  for (TThing* t : Things)
    repair(t->layer);
  for (TMoxLight* l : Lights)
    repair(l->Layer);
}

std::string TJKLevel::GetMasterCMP() const {
  if (MasterCMP.empty() && sectors.Count() > 0) return sectors.GetItem(0)->ColorMap;
  return MasterCMP;
}

void TJKLevel::SetDefaultHeader() {
  Version = 1;
  Gravity = 4.0;
  CeilingSkyZ = 15.0;
  HorizonDistance = 100.0;
  HorizonPixelsPerRev = 768.0;
  HorizonSkyOffset = {0.0, 0.0};
  CeilingSkyOffset = {0.0, 0.0};
  MipMapDistances = {1.0, 2.0, 3.0, 4.0};
  LODDistances = {0.3, 0.6, 0.9, 1.2};
  PerspectiveDistance = 2.0;
  GouraudDistance = 2.0;
}

void TJKLevel::Clear() {
  // The watches are told first, while every sector, thing and light still exists for them to let
  // go of.
  hooks::LevelClearing(this);
  // The surfaces do not look at their adjoins while all go: a one-sided adjoin would otherwise be
  // looked at after the surface it names was freed.
  FreeingAll = true;
  sectors.Clear();
  FreeingAll = false;
  Things.Clear();
  Cogs.Clear();
  Lights.Clear();
  Layers.Clear();
  MotsFormat = false;
  MasterCMP.clear();
  LVIS.clear();
  LevelTemplates.clear();
  LevelLists = TLevelLists();
  PPU = 320.0;
  // IDs start again from 0 in the emptied level.
  NextID = 0;
}

void TJKLevel::TakeContents(TJKLevel& built) {
  // Without this guard, the Clear below would empty the very lists about to be taken.
  if (&built == this) return;
  Clear();
  sectors.TakeAll(built.sectors);
  for (TJKSector* s : sectors)
    s->level = this;
  Things.TakeAll(built.Things);
  for (TThing* t : Things)
    t->level = this;
  Cogs.TakeAll(built.Cogs);
  Lights.TakeAll(built.Lights);
  Layers = std::move(built.Layers);
  // Clearing after the move leaves `built` with no layers, whatever state the move left it in.
  built.Layers.Clear();
  MotsFormat = built.MotsFormat;
  MasterCMP = std::move(built.MasterCMP);
  LVIS = std::move(built.LVIS);
  LevelTemplates = std::move(built.LevelTemplates);
  LevelLists = std::move(built.LevelLists);
  PPU = built.PPU;
  // Taking the counter keeps new IDs from repeating those of the taken items.
  NextID = built.NextID;
  // This resets the rest of `built` to Clear's values and tells the watches that `built` is being
  // emptied.
  built.Clear();
}

} // namespace mox
