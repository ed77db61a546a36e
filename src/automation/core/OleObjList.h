#pragma once
// The wrapper cache of a level object: one wrapper per level item. The cache holds one reference
// on every wrapper in it. A wrapper dropped from the cache is marked dead and lives on until the
// references its clients hold are given back.

#include <unordered_map>
#include <vector>

namespace mox {

class TAutoObject;

class TOleObjList {
public:
  TOleObjList() = default;
  TOleObjList(const TOleObjList&) = delete;
  TOleObjList& operator=(const TOleObjList&) = delete;
  ~TOleObjList() { DeleteAll(); }

  // Appends the pair; the cache takes over the wrapper's first reference.
  void AddObj(const void* item, TAutoObject* wrapper);
  // The cached wrapper of item with one reference added, or none.
  TAutoObject* GetObj(const void* item);
  // The cached wrapper of item, no reference added, or none.
  TAutoObject* Find(const void* item) const;
  // Drops one reference of item's wrapper; when that was the last, the wrapper is freed and the
  // pair removed. Nothing when item is not cached.
  void ReleaseObj(const void* item);
  // Removes the pair, marks the wrapper dead and drops the cache's reference (a wrapper a client
  // still holds stays until the client gives it back). Nothing when item is not cached.
  void DeleteObj(const void* item);
  // DeleteObj of every pair.
  void DeleteAll();
  int Count() const { return static_cast<int>(Objs.size()); }

  // Parallel lists: entry i of idxObjs is the item whose wrapper is entry i of Objs.
  std::vector<const void*> idxObjs;
  std::vector<TAutoObject*> Objs;

private:
  // Removes pair i, keeping the lists parallel, and returns its wrapper.
  TAutoObject* RemoveAt(std::size_t i);

  std::unordered_map<const void*, std::size_t> index_;
};

} // namespace mox
