#pragma once
// The wrapper cache of a level object: one wrapper per level item, known by the item's identity
// (a sector's, thing's or light's ID, a surface's or COG's serial), which the editor's deletes,
// undo and re-creation never give to another item. The cache holds one reference on every
// wrapper in it. A wrapper dropped from the cache is marked dead and lives on until the
// references its clients hold are given back.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mox {

class TAutoObject;

// The identity of a level item within its kind.
using TItemKey = std::uint64_t;

class TOleObjList {
public:
  TOleObjList() = default;
  TOleObjList(const TOleObjList&) = delete;
  TOleObjList& operator=(const TOleObjList&) = delete;
  ~TOleObjList() { DeleteAll(); }

  // Appends the pair; the cache takes over the wrapper's first reference.
  void AddObj(TItemKey item, TAutoObject* wrapper);
  // The cached wrapper of item with one reference added, or none.
  TAutoObject* GetObj(TItemKey item);
  // The cached wrapper of item, no reference added, or none.
  TAutoObject* Find(TItemKey item) const;
  // Drops one reference of item's wrapper; when that was the last, the wrapper is freed and the
  // pair removed. Nothing when item is not cached.
  void ReleaseObj(TItemKey item);
  // Removes the pair, marks the wrapper dead and drops the cache's reference (a wrapper a client
  // still holds stays until the client gives it back). Nothing when item is not cached.
  void DeleteObj(TItemKey item);
  // DeleteObj of every pair.
  void DeleteAll();
  int Count() const { return static_cast<int>(Objs.size()); }

  // Parallel lists: entry i of idxObjs is the identity of the item whose wrapper is entry i of
  // Objs.
  std::vector<TItemKey> idxObjs;
  std::vector<TAutoObject*> Objs;

private:
  // Removes pair i, keeping the lists parallel, and returns its wrapper.
  TAutoObject* RemoveAt(std::size_t i);

  std::unordered_map<TItemKey, std::size_t> index_;
};

} // namespace mox
