#include "automation/core/OleObjList.h"

#include "automation/core/AutoObject.h"

namespace mox {

void TOleObjList::AddObj(TItemKey item, TAutoObject* wrapper) {
  // A second wrapper for the same item replaces the first, which goes as DeleteObj makes it go.
  DeleteObj(item);
  index_[item] = Objs.size();
  idxObjs.push_back(item);
  Objs.push_back(wrapper);
}

TAutoObject* TOleObjList::GetObj(TItemKey item) {
  TAutoObject* wrapper = Find(item);
  if (wrapper) wrapper->AddRef();
  return wrapper;
}

TAutoObject* TOleObjList::Find(TItemKey item) const {
  const auto it = index_.find(item);
  return it == index_.end() ? nullptr : Objs[it->second];
}

void TOleObjList::ReleaseObj(TItemKey item) {
  const auto it = index_.find(item);
  if (it == index_.end()) return;
  TAutoObject* wrapper = Objs[it->second];
  if (wrapper->RefCount() <= 1) {
    RemoveAt(it->second);
    wrapper->MarkDead();
  }
  wrapper->DropRef();
}

void TOleObjList::DeleteObj(TItemKey item) {
  const auto it = index_.find(item);
  if (it == index_.end()) return;
  TAutoObject* wrapper = RemoveAt(it->second);
  wrapper->MarkDead();
  wrapper->DropRef();
}

void TOleObjList::DeleteAll() {
  // The lists are emptied first: freeing a wrapper may free its level object and this cache.
  std::vector<TAutoObject*> objs;
  objs.swap(Objs);
  idxObjs.clear();
  index_.clear();
  for (TAutoObject* wrapper : objs)
    wrapper->MarkDead();
  for (TAutoObject* wrapper : objs)
    wrapper->DropRef();
}

TAutoObject* TOleObjList::RemoveAt(std::size_t i) {
  TAutoObject* wrapper = Objs[i];
  index_.erase(idxObjs[i]);
  const std::size_t last = Objs.size() - 1;
  if (i != last) {
    Objs[i] = Objs[last];
    idxObjs[i] = idxObjs[last];
    index_[idxObjs[i]] = i;
  }
  Objs.pop_back();
  idxObjs.pop_back();
  return wrapper;
}

} // namespace mox
