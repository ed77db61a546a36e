#pragma once
// What every item wrapper shares: its level object (held by a counted reference, so a wrapper a
// client keeps never outlives it), the identity by which it finds its item in the global level
// on every call (never the item's address, which a re-created item may take), and the Release
// member that gives back the reference a Get handed out.

#include "automation/core/AutoObject.h"
#include "automation/core/OleObjList.h"
#include "level/base/ObjList.h"

#include <cstdint>
#include <vector>

namespace mox {

class TOLELevel;

class TOLEItem : public TAutoObject {
public:
  // Gives back the reference that the level object's Get handed out for this wrapper: through
  // the cache while the wrapper is cached, directly once it was dropped.
  void Release();
  TOLELevel& LevelObject() const { return *level_; }
  // The identity of the item this wrapper stands for, as its cache knows it.
  TItemKey Key() const { return key_; }

protected:
  TOLEItem(TOLELevel& level, TItemKey key);
  ~TOLEItem() override;

  // Raises EObjectGone for an item that is not in the level now. The wrapper stays: it answers
  // for its item again when undo puts the item back.
  [[noreturn]] static void Gone() { throw EObjectGone(); }

private:
  TOleObjList& Cache() const;

  TOLELevel* level_;
  TItemKey key_;
};

// The key of an item known by its ID.
inline TItemKey IdKey(int id) {
  return static_cast<TItemKey>(static_cast<std::uint32_t>(id));
}

// A client's number stored as a single, once CheckNumbers took it (so it is within the single
// range and no conversion overflows).
inline float ToSingle(double value) {
  return static_cast<float>(value);
}

// The index of a live item in items, trying hint first; the hint is updated. −1 when item is
// not there.
template <class Items> int FindItem(const Items& items, const void* item, int& hint) {
  const int n = static_cast<int>(items.size());
  if (hint >= 0 && hint < n && items[static_cast<std::size_t>(hint)] == item) return hint;
  for (int i = 0; i < n; ++i)
    if (items[static_cast<std::size_t>(i)] == item) return hint = i;
  return hint = -1;
}

// The index of a live item that carries its own position number, checked against the list.
template <class Items> int PositionOf(const Items& items, const void* item, int num) {
  int hint = num;
  return FindItem(items, item, hint);
}

// The index of the item in items whose identity key(item) is `wanted`, trying hint first; the
// hint is updated. −1 when no item has it.
template <class Items, class Key>
int FindByKey(const Items& items, Key key, TItemKey wanted, int& hint) {
  const int n = static_cast<int>(items.size());
  if (hint >= 0 && hint < n && key(items[static_cast<std::size_t>(hint)]) == wanted) return hint;
  for (int i = 0; i < n; ++i)
    if (key(items[static_cast<std::size_t>(i)]) == wanted) return hint = i;
  return hint = -1;
}

// The wrapper of an item that carries an ID (a sector, a thing, a light): it stands for the item
// of that ID, wherever the item is in its list and whichever object holds it, so the item that
// undo re-creates with its ID is the same item again.
template <class Item> class TOLEIdItem : public TOLEItem {
public:
  static TItemKey KeyOf(const Item& item) { return IdKey(item.ID); }

protected:
  // hint: where the item is expected in its list, or -1.
  TOLEIdItem(TOLELevel& level, Item* item, int hint)
      : TOLEItem(level, KeyOf(*item)), id_(item->ID), hint_(hint) {}

  // The item of the wrapper's ID in items (none without a level); else EObjectGone.
  Item& Checked(const typename TObjList<Item>::TItems* items) {
    CheckAlive();
    if (!items) Gone();
    const int i = FindByKey(
        *items, [](const Item* item) { return IdKey(item->ID); }, IdKey(id_), hint_);
    if (i < 0) Gone();
    return *(*items)[static_cast<std::size_t>(i)];
  }
  // The item's position in its list as the last check found it.
  int Hint() const { return hint_; }

private:
  int id_;
  int hint_;
};

} // namespace mox
