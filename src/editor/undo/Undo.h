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

// How the record a TUndoHandle holds takes its opener's changes once another record is newer
// than it. Undo takes the newer record back first, so a change recorded in the older one would
// come back from a snapshot that the newer record's own undo no longer matches.
enum class TUndoHeld {
  // None of them: a plug-in's record. The opener's changes go into a record of its own above the
  // others, of the same name, which the handle holds from then on.
  NewestOnly,
  // All of them while no newer record holds an object that the record holds: a mouse drag's,
  // whose every move records again the objects its first move recorded, so that a drag stays one
  // record while a plug-in records other objects. Once a newer record holds one of them, the
  // opener's next changes go into a record of its own above the others, as for NewestOnly.
  Repeats,
};

// A record that its opener goes on filling while other records open after it: a mouse drag's,
// which lasts until the mouse is let go, and a plug-in's, which lasts until its next StartUndo.
// The record opens with the first change its opener records through TUndoInto, above the
// records in the buffer then, so a Start that records nothing is no undo step. When the record
// is undone, emptied or pushed out of the buffer, or when another record is newer (TUndoHeld),
// the opener's next change opens a record of its own again, of the same name.
class TUndoHandle {
public:
  explicit TUndoHandle(TUndoHeld held = TUndoHeld::NewestOnly) : held_(held) {}
  ~TUndoHandle() = default;
  TUndoHandle(const TUndoHandle&) = delete;
  TUndoHandle& operator=(const TUndoHandle&) = delete;

  // Gives up the record held so far and names the next one, which opens with its first change.
  // With UndoEnabled off it empties the buffer and holds nothing, as StartUndo does. Raises
  // EMoxError while a TUndoScope is open, as StartUndo does.
  void Start(const std::string& name);
  // Gives the record up: the opener's changes go into the current record again.
  void Release();
  // The record held, while it is in the buffer (undone, emptied or pushed out: none).
  TUndoRec* Record() const;
  // Whether a Start was made and not released.
  bool Started() const { return started_; }
  TUndoHeld Held() const { return held_; }
  // Opens a record of the name of the last Start above the others and holds it (none with undo
  // off); nothing before a Start.
  void Open();

private:
  friend class TUndoInto;
  TUndoHeld held_;
  bool started_ = false;
  std::string name_;
  std::uint64_t serial_ = 0; // the record held, 0: none
};

// For its lifetime, the changes recorded go into the record the handle holds (TUndoHandle says
// when they go into a new one instead); without a handle, or before its Start, they go into the
// current record. The newest record is current again at the end, and a record opened meanwhile
// that holds nothing is dropped.
class TUndoInto {
public:
  explicit TUndoInto(TUndoHandle* handle);
  ~TUndoInto();
  TUndoInto(const TUndoInto&) = delete;
  TUndoInto& operator=(const TUndoInto&) = delete;

private:
  TUndoRec* saved_;
  TUndoHandle* handle_ = nullptr; // set when the handle was started
  TUndoHandle* outer_;            // the opener of an enclosing TUndoInto
  std::uint64_t before_ = 0;      // the record the handle held at the start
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
