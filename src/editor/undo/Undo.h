#pragma once
// The undo buffer: a command opens a named record, the level operations snapshot each sector,
// thing and light into it before their first change (or after creating it), and Undo restores
// the newest record and drops it. At most kUndoRecordLimit records that hold a change are kept
// (beside the one just opened); a record that ends holding nothing is not kept.

#include "level/base/ObjList.h"
#include "level/geometry/Geometry.h"
#include "level/model/ItemSerial.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TThing;
class TMoxLight;

// Kinds of change, as the recording caller means them.
inline constexpr int ucCreated = 0; // recorded after the object was created
inline constexpr int ucDeleted = 1; // recorded before the object is deleted
inline constexpr int ucChanged = 2; // recorded before the object changes
// What of a sector is recorded: bit 4 the geometry, bit 8 the values.
inline constexpr int uwGeometry = 4;
inline constexpr int uwValues = 8;
inline constexpr int uwAll = uwGeometry | uwValues;
// The most records the buffer holds.
inline constexpr int kUndoRecordLimit = 5;

// One object's change within a record. Subclasses take the snapshot in their own typed SaveUndo
// and restore it in Undo. Commands of other kinds add their own subclasses through
// SaveUndoChange.
class TUndoChange {
public:
  TUndoChange() = default;
  TUndoChange(const TUndoChange&) = delete;
  TUndoChange& operator=(const TUndoChange&) = delete;
  virtual ~TUndoChange() = default;

  // Undoes this change for the object that has that ID now; skips it when there is none (kinds
  // 0 and 2) or already one (kind 1).
  virtual void Undo(int id) = 0;
  // The layer number the snapshot holds, none when it holds no item on a layer; SetStoredLayer
  // rewrites it.
  virtual std::optional<int> StoredLayer() const { return std::nullopt; }
  virtual void SetStoredLayer(int) {}

  int kind = ucChanged;
  std::vector<uint8_t> data; // the snapshot block; empty for kind 0
  // For a sector's geometry, a thing or a light that the command deleted: its position in the
  // level's list just before the deletion, and the record's count of deletions then. Undo puts
  // such objects back in the reverse order of their deletions, each at its position, so the
  // level's numbers are those before the command. -1 and 0 for every other change.
  int index = -1;
  int order = 0;
};

// The changes of one kind in a record, owned, with the ID of each change's object beside it.
class TUndoObjList : public TObjList<TUndoChange> {
public:
  TUndoObjList() : TObjList(ListOwnership::Owns) {}

  void AddObject(std::unique_ptr<TUndoChange> change, int id);
  // The position of the change of the object with that ID, or −1.
  int FindObjID(int id) const;
  TUndoChange* GetObj(int i) const { return GetItem(i); }
  int GetObjID(int i) const { return ids.GetInt(i); }

  TIntList ids;
};

// The block is one light record.
class TLightUndo : public TUndoChange {
public:
  void SaveUndo(const TMoxLight& light, int kind);
  void Undo(int id) override;
  std::optional<int> StoredLayer() const override;
  void SetStoredLayer(int layer) override;
};

// The block is the thing record followed by the whole values text (u32 length and the bytes),
// so that values beyond the record's 256 characters come back too. The thing's sector comes
// back by its ID, which stays when undo re-creates the sector.
class TThingUndo : public TUndoChange {
public:
  void SaveUndo(const TThing& thing, int kind);
  void Undo(int id) override;
  int sectorID = -1; // the ID of the thing's sector, −1 without one
  std::optional<int> StoredLayer() const override;
  void SetStoredLayer(int layer) override;
};

// The sector record, then one surface record per surface.
class TSecValUndo : public TUndoChange {
public:
  void SaveUndo(const TJKSector& sector, int kind);
  void Undo(int id) override;
  std::optional<int> StoredLayer() const override;
  void SetStoredLayer(int layer) override;
  int nsurfs = 0;
};

// One vertex record per vertex, then per surface a u16 corner count and its corner records.
// Beside the block, the surfaces' serials, which undo gives back to the surfaces it rebuilds.
class TSecGeoUndo : public TUndoChange {
public:
  void SaveUndo(const TJKSector& sector, int kind);
  void Undo(int id) override;
  int nvxs = 0;
  int nsurfs = 0;
  std::vector<TItemSerial> serials; // one per surface, in order
};

// One command's record.
class TUndoRec {
public:
  explicit TUndoRec(std::string aname);

  std::string name;
  TUndoObjList thchanges;
  TUndoObjList ltchanges;
  TUndoObjList cgchanges; // kept for COG changes; nothing records into it yet
  TUndoObjList scvchanges;
  TUndoObjList scgchanges;
  int deletions = 0; // the deletions recorded so far
  // The record's identity: no two records of the run share one.
  const std::uint64_t serial;
  int holds = 0; // the TUndoHandles that hold it
};

// The records, oldest first, and the one snapshots go into (the newest, or none).
extern std::vector<std::unique_ptr<TUndoRec>> UndoStack;
extern TUndoRec* CurUndoRec;

// Opens a record named for the command; with UndoEnabled off it only empties the buffer. The
// newest record, when it holds nothing, is dropped first: a record opened without a TUndoScope
// ends here. Raises EMoxError while a TUndoScope is open, since a command's record is still being
// filled.
void StartUndo(const std::string& name);
void SaveUndoForSector(TJKSector* sector, int kind, int what);
void SaveUndoForThing(TThing* thing, int kind);
void SaveUndoForLight(TMoxLight* light, int kind);
// Records a change of another kind: when there is a current record and `list` of it holds no
// change for that ID, appends make()'s change. `list` names one of TUndoRec's lists.
void SaveUndoChange(TUndoObjList TUndoRec::*list, int id,
                    const std::function<std::unique_ptr<TUndoChange>()>& make);
// Undoes the current record (geometry, values, lights, things, then the COG list that later
// commands fill, each in recording order, the deletions with a position last and in reverse)
// and drops it; its predecessor becomes current. Raises EMoxError while a TUndoScope is open.
void ApplyUndo();
void ClearUndoBuffer();
// After the level's layers were renumbered (old layer i is now layerMap[i], -1: dropped), the
// layer numbers the records hold follow, so undoing an older edit puts items back on their own
// layers; numbers outside the map stay. When a record holds an item on a dropped layer, the
// buffer is emptied instead and the answer is false.
bool RemapUndoLayers(const std::vector<int>& layerMap);
// The current record's name, or empty.
std::string GetUndoName();

// Opens a record for the lifetime of a command: StartUndo in the constructor, closed in the
// destructor. Opening a second one while one is open raises EMoxError, so a command that calls
// another command, or an Undo inside a command, fails loudly instead of mixing records. A record
// that ends holding nothing (the command was refused or changed nothing) is dropped, so it takes
// none of the buffer's places and Undo goes on with the command before.
class TUndoScope {
public:
  explicit TUndoScope(const std::string& name);
  ~TUndoScope();
  TUndoScope(const TUndoScope&) = delete;
  TUndoScope& operator=(const TUndoScope&) = delete;

private:
  TUndoRec* rec_ = nullptr; // the record opened, none with undo off
};
// Whether a TUndoScope is open.
bool UndoScopeOpen();

// A record that its opener goes on filling while other records open after it: a mouse drag's,
// which lasts until the mouse is let go, and a plug-in's, which lasts until its next StartUndo.
// While held, the record is not dropped for holding nothing, and TUndoInto makes it the one its
// opener's changes go into, whichever record is current then; released holding nothing, it goes.
class TUndoHandle {
public:
  TUndoHandle() = default;
  ~TUndoHandle() { Release(); }
  TUndoHandle(const TUndoHandle&) = delete;
  TUndoHandle& operator=(const TUndoHandle&) = delete;

  // Releases the record held so far, then opens one as StartUndo does and holds it (none with
  // undo off).
  void Start(const std::string& name);
  // Gives the record up.
  void Release();
  // The record held, while it is in the buffer (undone, emptied or pushed out: none).
  TUndoRec* Record() const;

private:
  std::uint64_t serial_ = 0; // the record held, 0: none
};

// Makes the record a handle holds current for its lifetime, so that the changes recorded
// meanwhile go into it; without a handle, or with one holding no record in the buffer, the
// current record stays. The current record of before comes back at the end.
class TUndoInto {
public:
  explicit TUndoInto(const TUndoHandle* handle);
  ~TUndoInto();
  TUndoInto(const TUndoInto&) = delete;
  TUndoInto& operator=(const TUndoInto&) = delete;

private:
  TUndoRec* saved_;
  bool switched_ = false;
};

// Sets CurUndoRec aside for its lifetime, so that nothing records while undo rebuilds.
class TUndoSuspend {
public:
  TUndoSuspend();
  ~TUndoSuspend();
  TUndoSuspend(const TUndoSuspend&) = delete;
  TUndoSuspend& operator=(const TUndoSuspend&) = delete;

private:
  TUndoRec* saved_;
};

// Installs the undo buffer as the level's Undo hook; Uninstall removes it when it is installed.
void InstallUndoHook();
void UninstallUndoHook();

} // namespace mox
