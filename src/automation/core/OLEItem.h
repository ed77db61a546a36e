#pragma once
// What every item wrapper shares: its level object (held by a counted reference, so a wrapper a
// client keeps never outlives it), the check that its item is still in the global level, and the
// Release member that gives back the reference a Get handed out.

#include "automation/core/AutoObject.h"
#include "level/base/ObjList.h"

#include <vector>

namespace mox {

class TOLELevel;
class TOleObjList;

class TOLEItem : public TAutoObject {
public:
  // Gives back the reference that the level object's Get handed out for this wrapper: through
  // the cache while the wrapper is cached, directly once it was dropped.
  void Release();
  TOLELevel& LevelObject() const { return *level_; }

protected:
  TOLEItem(TOLELevel& level, const void* item);
  ~TOLEItem() override;

  // The item this wrapper stands for, as the cache knows it.
  const void* ItemKey() const { return key_; }
  // Marks this wrapper dead, drops it from its cache and raises EObjectGone.
  [[noreturn]] void Gone();

private:
  TOleObjList& Cache() const;

  TOLELevel* level_;
  const void* key_;
};

// A client's number stored as a single, once CheckNumbers took it (so it is within the single
// range and no conversion overflows).
inline float ToSingle(double value) {
  return static_cast<float>(value);
}

// The index of item in items, trying hint first; the hint is updated. −1 when item is not there.
// The item is compared as an address only, so it may have been freed.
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

// The wrapper of an item that carries an ID (a sector, a thing, a light): it stands for the item
// at its address that had that ID when the wrapper was made.
template <class Item> class TOLEIdItem : public TOLEItem {
public:
  // Whether this wrapper was made for that (live) item rather than for an earlier one at its
  // address.
  bool Matches(const Item* item) const { return item == item_ && item->ID == id_; }

protected:
  // hint: where the item is expected in its list, or -1.
  TOLEIdItem(TOLELevel& level, Item* item, int hint)
      : TOLEItem(level, item), item_(item), id_(item->ID), hint_(hint) {}

  // The item, checked: alive, in items (none without a level) with the same ID; else
  // EObjectGone. The address is compared before the item is looked at: it may have been freed.
  Item& Checked(const typename TObjList<Item>::TItems* items) {
    CheckAlive();
    if (!items || FindItem(*items, item_, hint_) < 0 || item_->ID != id_) Gone();
    return *item_;
  }
  // The item's position in its list as the last check found it.
  int Hint() const { return hint_; }

private:
  Item* item_;
  int id_;
  int hint_;
};

} // namespace mox
