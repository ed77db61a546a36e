#pragma once
// An owning typed list that also takes its items as std::unique_ptr, as the level's object
// lists are filled from the level's New... calls.

#include "level/base/ObjList.h"

#include <memory>

namespace mox {

template <class T> class TOwnedList : public TObjList<T> {
public:
  explicit TOwnedList(const char* indexError)
      : TObjList<T>(ListOwnership::Owns, indexError, indexError) {}

  using TObjList<T>::Add;
  using TObjList<T>::Insert;
  // Appends the item, which the list then owns, and returns it.
  T* Add(std::unique_ptr<T> item) {
    T* p = item.get();
    TObjList<T>::Add(p);
    item.release();
    return p;
  }
  // Inserts the item before position i (0 to Count) and returns it.
  T* Insert(int i, std::unique_ptr<T> item) {
    T* p = item.get();
    TObjList<T>::Insert(i, p);
    item.release();
    return p;
  }
  // Removes the item at i and hands it to the caller.
  std::unique_ptr<T> Take(int i) { return std::unique_ptr<T>(TObjList<T>::Extract(i)); }
};

} // namespace mox
