#include "editor/undo/Undo.h"

#include "editor/ops/Delete.h"
#include "editor/undo/CogUndo.h"
#include "editor/undo/SnapshotRecords.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <span>

namespace mox {

std::vector<std::unique_ptr<TUndoRec>> UndoStack;
TUndoRec* CurUndoRec = nullptr;

namespace {

int g_scopeDepth = 0;

// The handle whose opener records now (TUndoInto) while the record it holds cannot take every
// change as it comes: the record is not the newest, or not in the buffer, or not opened yet.
TUndoHandle* g_opener = nullptr;

// The undo buffer as the level's Undo hook.
class TUndoHook : public IUndoRecorder {
public:
  void StartUndo(const std::string& name) override { mox::StartUndo(name); }
  void SaveUndoForSector(TJKSector* sector, int kind, int what) override {
    mox::SaveUndoForSector(sector, kind, what);
  }
  void SaveUndoForThing(TThing* thing, int kind) override { mox::SaveUndoForThing(thing, kind); }
  void SaveUndoForLight(TMoxLight* light, int kind) override { mox::SaveUndoForLight(light, kind); }
  void ClearUndoBuffer() override { mox::ClearUndoBuffer(); }
};

TUndoHook g_hook;

// A text written whole after the records, whose fields cut names to 32 or 48 characters: a
// level name may be longer.
void WriteWhole(TByteWriter& w, const std::string& text) {
  w.WriteU32(static_cast<uint32_t>(text.size()));
  w.WriteBytes(text);
}
std::string ReadWhole(TByteReader& rd) {
  const uint32_t len = rd.ReadU32();
  return rd.ReadBytes(len);
}

// The decoded geometry block of a sector.
struct TGeoSnapshot {
  std::vector<TVertexRec> vertices;
  std::vector<std::vector<TSurfVertexRec>> corners; // per surface
};

TGeoSnapshot DecodeGeometry(const std::vector<uint8_t>& data, int nvxs, int nsurfs) {
  TByteReader rd(data);
  TGeoSnapshot g;
  g.vertices.reserve(static_cast<std::size_t>(std::max(nvxs, 0)));
  for (int i = 0; i < nvxs; ++i)
    g.vertices.push_back(ReadVertexRec(rd));
  g.corners.resize(static_cast<std::size_t>(std::max(nsurfs, 0)));
  for (auto& cs : g.corners) {
    const int n = rd.ReadU16();
    cs.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
      cs.push_back(ReadSurfVertexRec(rd));
      if (cs.back().Vertex >= nvxs) throw EMoxError("Undo data names a vertex the sector lacks");
    }
  }
  if (!rd.AtEnd()) throw EMoxError("Undo data of a sector's geometry is longer than recorded");
  return g;
}

// Gives the sector the recorded vertices, surfaces and corners, and each surface the recorded
// serial (when one was recorded per surface), so the surface at each position is again the one
// that was there. The whole block is decoded and checked first, so a damaged block changes
// nothing. Between trimming the vertices and resetting the corners no corner is dereferenced,
// since it may name a freed vertex.
void RebuildGeometry(TJKLevel& level, TJKSector& sector, const TGeoSnapshot& g,
                     const std::vector<TItemSerial>& serials) {
  TUndoSuspend suspend;
  const int nvxs = static_cast<int>(g.vertices.size());
  const int nsurfs = static_cast<int>(g.corners.size());
  TJKVertices& vs = sector.vertices;
  while (vs.Count() > nvxs)
    vs.Delete(vs.Count() - 1);
  while (vs.Count() < nvxs)
    sector.NewVertex();
  for (int i = 0; i < nvxs; ++i) {
    TJKVertex* v = vs.GetItem(i);
    v->x = g.vertices[static_cast<std::size_t>(i)].X;
    v->y = g.vertices[static_cast<std::size_t>(i)].Y;
    v->z = g.vertices[static_cast<std::size_t>(i)].Z;
  }
  TSurfaces& ss = sector.surfaces;
  while (ss.Count() > nsurfs) {
    TJKSurface* last = ss.Last();
    ClearSurfaceRefs(level, last);
    ss.Delete(ss.Count() - 1);
  }
  while (ss.Count() < nsurfs)
    ss.Add(sector.NewSurface());
  for (int i = 0; i < nsurfs; ++i) {
    TJKSurface* sf = ss.GetItem(i);
    if (serials.size() == g.corners.size()) sf->Serial = serials[static_cast<std::size_t>(i)];
    const auto& cs = g.corners[static_cast<std::size_t>(i)];
    const int n = static_cast<int>(cs.size());
    while (sf->VertexCount() > n)
      sf->DeleteVertex(sf->VertexCount() - 1);
    while (sf->VertexCount() < n)
      sf->AddVertex(nullptr);
    for (int j = 0; j < n; ++j) {
      const TSurfVertexRec& c = cs[static_cast<std::size_t>(j)];
      sf->Vertices->SetItem(j, vs.GetItem(c.Vertex));
      ApplySurfVertexRec(*sf->TXVertices->GetItem(j), c);
    }
  }
  sector.Renumber();
  for (TJKSurface* sf : ss)
    sf->ReCalc();
}

void RestoreThing(TJKLevel& level, TThing& t, const TThingRec& r, int sectorID) {
  ApplyThingRec(t, r);
  // By ID: the sector may have been re-created by the same undo.
  const int sc = r.Sector >= 0 ? level.GetSectorByID(sectorID) : -1;
  t.Sec = sc >= 0 ? level.sectors.GetItem(sc) : nullptr;
}

// An object that the record saw changed and now sees deleted is brought back by undo, from the
// snapshot taken before its first change.
void MarkDeleted(TUndoObjList& list, int id) {
  const int i = list.FindObjID(id);
  if (i >= 0 && list.GetObj(i)->kind == ucChanged) list.GetObj(i)->kind = ucDeleted;
}

// Puts an object that undo re-creates back at the position it was deleted from (the end when
// the list has become shorter, or when no position was recorded).
template <class List, class T> T* PutBack(List& list, std::unique_ptr<T> item, int index) {
  if (index < 0 || index > list.Count()) index = list.Count();
  return list.Insert(index, std::move(item));
}

// The position of an object in its list, by its position number first when it has one.
template <class List, class T> int PositionOf(const List& list, const T* item, int hint) {
  if (hint >= 0 && hint < list.Count() && list.GetItem(hint) == item) return hint;
  return list.IndexOf(item);
}

// Notes the position and the order of a deletion in the list's change of the object, when that
// change is a deletion without a position yet.
void NoteDeletion(TUndoObjList& list, int id, int position) {
  const int i = list.FindObjID(id);
  if (i < 0) return;
  TUndoChange* c = list.GetObj(i);
  if (c->kind != ucDeleted || c->index >= 0 || position < 0) return;
  c->index = position;
  c->order = ++CurUndoRec->deletions;
}

bool InStack(const TUndoRec* rec) {
  return std::any_of(UndoStack.begin(), UndoStack.end(),
                     [rec](const std::unique_ptr<TUndoRec>& p) { return p.get() == rec; });
}

bool HoldsNothing(const TUndoRec& rec) {
  return rec.thchanges.Count() == 0 && rec.ltchanges.Count() == 0 && rec.cgchanges.Count() == 0 &&
         rec.scvchanges.Count() == 0 && rec.scgchanges.Count() == 0;
}

// Frees the oldest records while more than limit exist; the current record stays.
void KeepWithinLimit(int limit) {
  while (static_cast<int>(UndoStack.size()) > limit && UndoStack.front().get() != CurUndoRec)
    UndoStack.erase(UndoStack.begin());
}

// A record that ends holding nothing (its command was refused or changed nothing) is not kept:
// the newest record goes when it is rec (none: whichever it is) and empty, and its predecessor
// becomes current in its place.
void DropWhenEmpty(const TUndoRec* rec) {
  if (UndoStack.empty()) return;
  TUndoRec* newest = UndoStack.back().get();
  if ((rec && newest != rec) || !HoldsNothing(*newest)) return;
  const bool current = CurUndoRec == newest;
  UndoStack.pop_back();
  if (current) CurUndoRec = UndoStack.empty() ? nullptr : UndoStack.back().get();
}

TUndoRec* RecordOfSerial(std::uint64_t serial) {
  for (const auto& rec : UndoStack)
    if (rec->serial == serial) return rec.get();
  return nullptr;
}

TUndoRec* Newest() {
  return UndoStack.empty() ? nullptr : UndoStack.back().get();
}

void CheckNoScope(const std::string& name) {
  if (g_scopeDepth > 0)
    throw EMoxError("The undo record \"" + GetUndoName() + "\" is still open; \"" + name +
                    "\" cannot start");
}

// The lists of a record that hold changes of one kind of object: a sector's geometry and values
// are one object here, since undo restores them together.
using TUndoList = TUndoObjList TUndoRec::*;
std::span<const TUndoList> ListsOfKind(TUndoList list) {
  static constexpr TUndoList kSectors[] = {&TUndoRec::scgchanges, &TUndoRec::scvchanges};
  static constexpr TUndoList kThings[] = {&TUndoRec::thchanges};
  static constexpr TUndoList kLights[] = {&TUndoRec::ltchanges};
  static constexpr TUndoList kCogs[] = {&TUndoRec::cgchanges};
  if (list == &TUndoRec::scgchanges || list == &TUndoRec::scvchanges) return kSectors;
  if (list == &TUndoRec::thchanges) return kThings;
  if (list == &TUndoRec::ltchanges) return kLights;
  return kCogs;
}

bool Holds(const TUndoRec& rec, TUndoList list, int id) {
  for (TUndoList l : ListsOfKind(list))
    if ((rec.*l).FindObjID(id) >= 0) return true;
  return false;
}

// Whether a record newer than rec holds a change of the object with that ID.
bool NewerHolds(const TUndoRec* rec, TUndoList list, int id) {
  for (auto it = UndoStack.rbegin(); it != UndoStack.rend() && it->get() != rec; ++it)
    if (Holds(**it, list, id)) return true;
  return false;
}

// Whether a record newer than rec holds a change of an object that rec holds.
bool NewerHoldsAnyOf(const TUndoRec* rec) {
  for (auto it = UndoStack.rbegin(); it != UndoStack.rend() && it->get() != rec; ++it)
    for (TUndoList list : {&TUndoRec::scgchanges, &TUndoRec::scvchanges, &TUndoRec::thchanges,
                           &TUndoRec::ltchanges, &TUndoRec::cgchanges}) {
      const TUndoObjList& l = (**it).*list;
      for (int i = 0; i < l.Count(); ++i)
        if (Holds(*rec, list, l.GetObjID(i))) return true;
    }
  return false;
}

// Before a change of the object with that ID is recorded in that list of the current record,
// while an opener records through a handle whose record cannot take every change (g_opener): the
// opener's own record opens above the others, becomes current and takes it. The record the
// handle holds takes it when TUndoInto made that record current (a drag's, which no newer record
// shares an object with), unless a newer record holds the object or it is being deleted.
void Admit(TUndoList list, int id, int kind) {
  TUndoHandle* opener = g_opener;
  if (!opener) return;
  TUndoRec* rec = opener->Record();
  if (rec && CurUndoRec == rec && kind != ucDeleted && !NewerHolds(rec, list, id)) return;
  g_opener = nullptr;
  opener->Open();
}
} // namespace

TUndoRec::TUndoRec(std::string aname)
    : name(std::move(aname)), serial([] {
        static std::uint64_t next = 0;
        return ++next;
      }()) {}

// ---- TUndoObjList ----

void TUndoObjList::AddObject(std::unique_ptr<TUndoChange> change, int id) {
  Add(change.get());
  change.release();
  ids.Add(id);
}

int TUndoObjList::FindObjID(int id) const {
  return ids.IndexOf(id);
}

// ---- Snapshots ----

void TLightUndo::SaveUndo(const TMoxLight& light, int akind) {
  kind = akind;
  data.clear();
  if (kind == ucCreated) return;
  TByteWriter w;
  WriteLightRec(w, LightRecOf(light));
  data = w.Take();
}

void TThingUndo::SaveUndo(const TThing& thing, int akind) {
  kind = akind;
  data.clear();
  if (kind == ucCreated) return;
  const TThingRec rec = ThingRecOf(thing);
  sectorID = thing.Sec ? thing.Sec->ID : -1;
  TByteWriter w;
  WriteThingRec(w, rec);
  WriteWhole(w, rec.Values);
  WriteWhole(w, thing.Template);
  data = w.Take();
}

void TSecValUndo::SaveUndo(const TJKSector& sector, int akind) {
  kind = akind;
  data.clear();
  if (kind == ucCreated) return;
  TByteWriter w;
  WriteSectorRec(w, SectorRecOf(sector));
  for (const TJKSurface* sf : sector.surfaces)
    WriteSurfaceRec(w, SurfaceRecOf(*sf));
  WriteWhole(w, sector.ColorMap);
  WriteWhole(w, sector.Sound);
  for (const TJKSurface* sf : sector.surfaces) {
    WriteWhole(w, sf->Material);
    // The modes whole: a file may give one that does not fit the record's byte.
    w.WriteI32(sf->Geo);
    w.WriteI32(sf->Light);
    w.WriteI32(sf->Tex);
  }
  nsurfs = sector.surfaces.Count();
  data = w.Take();
}

void TSecGeoUndo::SaveUndo(const TJKSector& sector, int akind) {
  kind = akind;
  data.clear();
  if (kind == ucCreated) return;
  TByteWriter w;
  for (const TJKVertex* v : sector.vertices)
    WriteVertexRec(w, VertexRecOf(*v));
  serials.clear();
  for (const TJKSurface* sf : sector.surfaces) {
    w.WriteU16(sf->VertexCount());
    for (int j = 0; j < sf->VertexCount(); ++j)
      WriteSurfVertexRec(w, SurfVertexRecOf(*sf, j));
    serials.push_back(sf->Serial);
  }
  nvxs = sector.vertices.Count();
  nsurfs = sector.surfaces.Count();
  data = w.Take();
}

// ---- Restores ----

void TLightUndo::Undo(int id) {
  TJKLevel* level = Level.get();
  if (!level) return;
  const int i = level->GetLightByID(id);
  if (kind == ucCreated) {
    if (i < 0) return;
    level->Lights.Delete(i);
  } else {
    TByteReader rd(data);
    const TLightRec rec = ReadLightRec(rd);
    if (kind == ucDeleted) {
      if (i >= 0) return;
      // The light comes back with its old ID, so older records still find it.
      std::unique_ptr<TMoxLight> l = level->NewLight();
      l->ID = id;
      ApplyLightRec(*l, rec);
      PutBack(level->Lights, std::move(l), index);
    } else {
      if (i < 0) return;
      ApplyLightRec(*level->Lights.GetItem(i), rec);
    }
  }
  hooks::LevelChanged();
}

void TThingUndo::Undo(int id) {
  TJKLevel* level = Level.get();
  if (!level) return;
  const int i = level->GetThingByID(id);
  if (kind == ucCreated) {
    if (i < 0) return;
    TUndoSuspend suspend;
    hooks::Free3DO(level->Things.GetItem(i)->a3DO);
    DeleteThing(*level, i);
    return;
  }
  if ((kind == ucDeleted) != (i < 0)) return;
  TByteReader rd(data);
  TThingRec rec = ReadThingRec(rd);
  rec.Values = ReadWhole(rd);
  rec.Template = ReadWhole(rd);
  if (kind == ucDeleted) {
    // The thing comes back with its old ID, so older records still find it.
    std::unique_ptr<TThing> t = level->NewThing();
    t->ID = id;
    RestoreThing(*level, *t, rec, sectorID);
    TThing* p = PutBack(level->Things, std::move(t), index);
    level->RenumThings();
    hooks::ThingAdded(p);
  } else {
    TThing* t = level->Things.GetItem(i);
    RestoreThing(*level, *t, rec, sectorID);
    hooks::ThingChanged(t);
  }
}

void TSecValUndo::Undo(int id) {
  TJKLevel* level = Level.get();
  if (!level || kind == ucCreated) return;
  const int i = level->GetSectorByID(id);
  if (i < 0) return;
  TByteReader rd(data);
  TSectorRec sr = ReadSectorRec(rd);
  std::vector<TSurfaceRec> surfs;
  surfs.reserve(static_cast<std::size_t>(std::max(nsurfs, 0)));
  for (int k = 0; k < nsurfs; ++k)
    surfs.push_back(ReadSurfaceRec(rd));
  sr.ColorMap = ReadWhole(rd);
  sr.Sound = ReadWhole(rd);
  for (TSurfaceRec& r : surfs) {
    r.Material = ReadWhole(rd);
    r.Geo = rd.ReadI32();
    r.Light = rd.ReadI32();
    r.Tex = rd.ReadI32();
  }

  TJKSector* s = level->sectors.GetItem(i);
  ApplySectorRec(*s, sr);

  const int n = std::min(s->surfaces.Count(), nsurfs);
  for (int k = 0; k < n; ++k) {
    TJKSurface* sf = s->surfaces.GetItem(k);
    ApplySurfaceRec(*sf, surfs[static_cast<std::size_t>(k)]);
    sf->Adjoin = nullptr;
  }
  for (int k = 0; k < n; ++k) {
    const TSurfaceRec& r = surfs[static_cast<std::size_t>(k)];
    if (r.AdjoinSector == -1) continue;
    const int j = level->GetSectorByID(r.AdjoinSectorID);
    if (j < 0) continue;
    TJKSector* other = level->sectors.GetItem(j);
    if (r.AdjoinSurface < 0 || other->surfaces.Count() <= r.AdjoinSurface) continue;
    TJKSurface* sf = s->surfaces.GetItem(k);
    TJKSurface* partner = other->surfaces.GetItem(r.AdjoinSurface);
    sf->Adjoin = partner;
    partner->Adjoin = sf;
  }
  hooks::SectorChanged(s);
}

void TSecGeoUndo::Undo(int id) {
  TJKLevel* level = Level.get();
  if (!level) return;
  const int i = level->GetSectorByID(id);
  if (kind == ucCreated) {
    if (i < 0) return;
    TUndoSuspend suspend;
    DeleteSector(*level, i);
    return;
  }
  if ((kind == ucDeleted) != (i < 0)) return;
  const TGeoSnapshot g = DecodeGeometry(data, nvxs, nsurfs);
  if (kind == ucDeleted) {
    std::unique_ptr<TJKSector> s = level->NewSector();
    s->ID = id;
    RebuildGeometry(*level, *s, g, serials);
    TJKSector* p = PutBack(level->sectors, std::move(s), index);
    level->RenumSecs();
    hooks::SectorAdded(p);
  } else {
    TJKSector* s = level->sectors.GetItem(i);
    RebuildGeometry(*level, *s, g, serials);
    hooks::SectorChanged(s);
  }
}

// ---- The buffer ----

void StartUndo(const std::string& name) {
  CheckNoScope(name);
  if (!UndoEnabled) {
    ClearUndoBuffer();
    return;
  }
  // A record opened without a scope that holds nothing ends when the next one starts.
  DropWhenEmpty(nullptr);
  // The new record takes its place in the buffer with its first change (KeepWithinLimit), so
  // one that stays empty costs the oldest record nothing.
  KeepWithinLimit(kUndoRecordLimit);
  UndoStack.push_back(std::make_unique<TUndoRec>(name));
  CurUndoRec = UndoStack.back().get();
}

void SaveUndoChange(TUndoObjList TUndoRec::*list, int id,
                    const std::function<std::unique_ptr<TUndoChange>()>& make) {
  Admit(list, id, ucChanged);
  if (!CurUndoRec) return;
  TUndoObjList& l = CurUndoRec->*list;
  if (l.FindObjID(id) >= 0) return;
  std::unique_ptr<TUndoChange> change = make();
  if (!change) return;
  l.AddObject(std::move(change), id);
  KeepWithinLimit(kUndoRecordLimit);
}

void SaveUndoForSector(TJKSector* sector, int kind, int what) {
  if (!sector) return;
  if (what & uwAll) Admit(&TUndoRec::scgchanges, sector->ID, kind);
  if (!CurUndoRec) return;
  if (kind == ucDeleted) {
    if (what & uwGeometry) MarkDeleted(CurUndoRec->scgchanges, sector->ID);
    if (what & uwValues) MarkDeleted(CurUndoRec->scvchanges, sector->ID);
  }
  if (what & uwGeometry) {
    const bool first = CurUndoRec->scgchanges.FindObjID(sector->ID) < 0;
    SaveUndoChange(&TUndoRec::scgchanges, sector->ID, [&] {
      auto c = std::make_unique<TSecGeoUndo>();
      c->SaveUndo(*sector, kind);
      return c;
    });
    // Undo rebuilds the surfaces by position: the COG values naming them follow.
    if (first && kind != ucCreated) SaveUndoForCogsOfSector(*sector);
    if (kind == ucDeleted && Level)
      NoteDeletion(CurUndoRec->scgchanges, sector->ID,
                   PositionOf(Level->sectors, sector, sector->num));
  }
  if (what & uwValues) {
    SaveUndoChange(&TUndoRec::scvchanges, sector->ID, [&] {
      auto c = std::make_unique<TSecValUndo>();
      c->SaveUndo(*sector, kind);
      return c;
    });
  }
}

void SaveUndoForThing(TThing* thing, int kind) {
  if (!thing) return;
  Admit(&TUndoRec::thchanges, thing->ID, kind);
  if (!CurUndoRec) return;
  if (kind == ucDeleted) MarkDeleted(CurUndoRec->thchanges, thing->ID);
  SaveUndoChange(&TUndoRec::thchanges, thing->ID, [&] {
    auto c = std::make_unique<TThingUndo>();
    c->SaveUndo(*thing, kind);
    return c;
  });
  if (kind == ucDeleted && Level)
    NoteDeletion(CurUndoRec->thchanges, thing->ID, PositionOf(Level->Things, thing, thing->num));
}

void SaveUndoForLight(TMoxLight* light, int kind) {
  if (!light) return;
  Admit(&TUndoRec::ltchanges, light->ID, kind);
  if (!CurUndoRec) return;
  if (kind == ucDeleted) MarkDeleted(CurUndoRec->ltchanges, light->ID);
  SaveUndoChange(&TUndoRec::ltchanges, light->ID, [&] {
    auto c = std::make_unique<TLightUndo>();
    c->SaveUndo(*light, kind);
    return c;
  });
  if (kind == ucDeleted && Level)
    NoteDeletion(CurUndoRec->ltchanges, light->ID, PositionOf(Level->Lights, light, -1));
}

void ApplyUndo() {
  if (g_scopeDepth > 0)
    throw EMoxError("Undo is not possible while the undo record \"" + GetUndoName() + "\" is open");
  TUndoRec* rec = CurUndoRec;
  if (!rec) return;
  // The record is dropped whatever happens, so a failed restore is never applied twice.
  struct TDrop {
    TUndoRec* rec;
    ~TDrop() {
      CurUndoRec = nullptr;
      const auto it = std::find_if(UndoStack.begin(), UndoStack.end(),
                                   [this](const auto& p) { return p.get() == rec; });
      if (it != UndoStack.end()) UndoStack.erase(it);
      CurUndoRec = UndoStack.empty() ? nullptr : UndoStack.back().get();
    }
  } drop{rec};
  TUndoSuspend suspend;
  for (TUndoObjList TUndoRec::*list :
       {&TUndoRec::scgchanges, &TUndoRec::scvchanges, &TUndoRec::ltchanges, &TUndoRec::thchanges,
        &TUndoRec::cgchanges}) {
    const TUndoObjList& l = rec->*list;
    // Deleted objects go back where they were in the reverse order of their deletions, once
    // the other changes (the removal of created objects among them) are undone.
    std::vector<int> deleted;
    for (int i = 0; i < l.Count(); ++i) {
      if (l.GetObj(i)->index >= 0)
        deleted.push_back(i);
      else
        l.GetObj(i)->Undo(l.GetObjID(i));
    }
    std::sort(deleted.begin(), deleted.end(),
              [&l](int a, int b) { return l.GetObj(a)->order > l.GetObj(b)->order; });
    for (int i : deleted)
      l.GetObj(i)->Undo(l.GetObjID(i));
  }
}

void ClearUndoBuffer() {
  CurUndoRec = nullptr;
  UndoStack.clear();
}

std::string GetUndoName() {
  return CurUndoRec ? CurUndoRec->name : std::string();
}

TUndoScope::TUndoScope(const std::string& name) {
  StartUndo(name);
  rec_ = CurUndoRec;
  ++g_scopeDepth;
}

TUndoScope::~TUndoScope() {
  --g_scopeDepth;
  if (rec_ && InStack(rec_)) DropWhenEmpty(rec_);
}

bool UndoScopeOpen() {
  return g_scopeDepth > 0;
}

void TUndoHandle::Start(const std::string& name) {
  CheckNoScope(name);
  Release();
  if (!UndoEnabled) {
    ClearUndoBuffer();
    return;
  }
  name_ = name;
  started_ = true;
}

void TUndoHandle::Release() {
  started_ = false;
  name_.clear();
  serial_ = 0;
}

TUndoRec* TUndoHandle::Record() const {
  return serial_ ? RecordOfSerial(serial_) : nullptr;
}

void TUndoHandle::Open() {
  if (!started_) return;
  StartUndo(name_);
  serial_ = CurUndoRec ? CurUndoRec->serial : 0;
}

TUndoInto::TUndoInto(TUndoHandle* handle) : saved_(CurUndoRec), outer_(g_opener) {
  g_opener = nullptr;
  if (!handle || !handle->Started()) return;
  handle_ = handle;
  before_ = handle->serial_;
  TUndoRec* rec = handle->Record();
  if (rec && rec == Newest()) {
    CurUndoRec = rec;
    return;
  }
  // A drag's record goes on taking its moves while no newer record holds what it holds. Else a
  // record of the handle's own opens above the others with the first change (Admit).
  if (rec && handle->Held() == TUndoHeld::Repeats && !NewerHoldsAnyOf(rec)) CurUndoRec = rec;
  g_opener = handle;
}

TUndoInto::~TUndoInto() {
  g_opener = outer_;
  if (!handle_) return;
  // A record opened for a change that then recorded nothing is not kept.
  TUndoRec* rec = handle_->Record();
  if (rec && handle_->serial_ != before_ && HoldsNothing(*rec)) {
    UndoStack.erase(std::find_if(UndoStack.begin(), UndoStack.end(),
                                 [rec](const auto& p) { return p.get() == rec; }));
    handle_->serial_ = before_;
  }
  // The newest record is current, as after every command; none when there was none before and
  // none was opened (the buffer emptied meanwhile, or undo off).
  const bool opened = rec && handle_->serial_ != before_;
  CurUndoRec = saved_ || opened ? Newest() : nullptr;
}

TUndoSuspend::TUndoSuspend() : saved_(CurUndoRec) {
  CurUndoRec = nullptr;
}

TUndoSuspend::~TUndoSuspend() {
  // The buffer may have been cleared meanwhile; a freed record never becomes current again.
  CurUndoRec = saved_ && InStack(saved_) ? saved_ : nullptr;
}

void InstallUndoHook() {
  LevelHooks().Undo = &g_hook;
}

void UninstallUndoHook() {
  if (LevelHooks().Undo == &g_hook) LevelHooks().Undo = nullptr;
}

} // namespace mox
