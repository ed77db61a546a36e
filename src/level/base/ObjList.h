#pragma once
// A typed list of object pointers that either owns its items (frees them when they are deleted,
// replaced or cleared, and when the list is destroyed) or only refers to them. Every index is
// checked; an index outside the list raises EListError with the list's own text, in which "%d"
// stands for the index.

#include "level/base/Exceptions.h"
#include "level/base/SmallBlocks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace mox {

enum class ListOwnership { Refers, Owns };

template <class T> class TObjList {
public:
  // Most lists are short (a polygon's corners, a sector's surfaces): their storage comes from
  // the small blocks.
  using TItems = std::vector<T*, TSmallBlockAllocator<T*>>;
  using value_type = T*;
  using iterator = typename TItems::iterator;
  using const_iterator = typename TItems::const_iterator;

  // `getError` is raised by reads and removals, `setError` by SetItem and Insert.
  explicit TObjList(ListOwnership own = ListOwnership::Refers,
                    const char* getError = kListIndexError, const char* setError = nullptr)
      : getError_(getError), setError_(setError ? setError : getError),
        owns_(own == ListOwnership::Owns) {}
  virtual ~TObjList() { Clear(); }
  TObjList(const TObjList&) = delete;
  TObjList& operator=(const TObjList&) = delete;

  bool OwnsObjects() const { return owns_; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T* GetItem(int i) const {
    CheckIndex(i, getError_);
    return items_[static_cast<std::size_t>(i)];
  }
  // Stores item at i; an owning list frees the item it replaces.
  void SetItem(int i, T* item) {
    CheckIndex(i, setError_);
    T*& slot = items_[static_cast<std::size_t>(i)];
    if (owns_ && slot != item) delete slot;
    slot = item;
  }
  T* operator[](int i) const { return GetItem(i); }
  T* First() const { return GetItem(0); }
  T* Last() const { return GetItem(Count() - 1); }

  // Appends and returns the new item's index; an owning list takes the item over.
  int Add(T* item) {
    items_.push_back(item);
    return Count() - 1;
  }
  // Inserts at i, 0 <= i <= Count.
  void Insert(int i, T* item) {
    if (i < 0 || i > Count()) RaiseListError(setError_, i);
    items_.insert(items_.begin() + i, item);
  }
  // Removes the item at i; an owning list frees it.
  void Delete(int i) {
    T* item = Extract(i);
    if (owns_) delete item;
  }
  // Removes the item at i without freeing it and returns it; the caller then owns it when the
  // list did.
  T* Extract(int i) {
    CheckIndex(i, getError_);
    T* item = items_[static_cast<std::size_t>(i)];
    items_.erase(items_.begin() + i);
    return item;
  }
  // Appends every item of `from`, in its order, and empties `from`: the items change lists, and
  // an owning list takes them over from the owning list they leave.
  void TakeAll(TObjList& from) {
    items_.insert(items_.end(), from.items_.begin(), from.items_.end());
    from.items_.clear();
  }
  // Removes the first occurrence of item (freeing it in an owning list); its former index or -1.
  int Remove(const T* item) {
    const int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
  }
  void Exchange(int i, int j) {
    CheckIndex(i, getError_);
    CheckIndex(j, getError_);
    std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
  }
  // Empties the list; an owning list frees every item.
  void Clear() {
    TItems old;
    old.swap(items_);
    if (owns_)
      for (T* item : old)
        delete item;
  }
  int IndexOf(const T* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  void Reserve(int n) {
    if (n > 0) items_.reserve(static_cast<std::size_t>(n));
  }
  // Stable sort by a "less" predicate over item pointers.
  template <class Less> void Sort(Less less) {
    std::stable_sort(items_.begin(), items_.end(), less);
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const TItems& Items() const { return items_; }

protected:
  void CheckIndex(int i, const char* text) const {
    if (i < 0 || i >= Count()) RaiseListError(text, i);
  }

private:
  TItems items_;
  const char* getError_;
  const char* setError_;
  bool owns_;
};

} // namespace mox
