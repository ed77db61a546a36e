#pragma once
// A queue of changes of one kind of level object (sectors or things) waiting for the 3D preview's
// next paint: "A" added, "C" changed, "D" deleted, each with its object.

#include <algorithm>
#include <utility>
#include <vector>

namespace mox {

template <class T> class TChangeQueue {
public:
  struct TEntry {
    char Letter;
    T* Object;
    bool operator==(const TEntry&) const = default;
  };

  void Added(T* object) { entries_.push_back({'A', object}); }
  // Nothing when the first entry of the object is a change already.
  void Changed(T* object) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [object](const TEntry& e) { return e.Object == object; });
    if (it != entries_.end() && it->Letter == 'C') return;
    entries_.push_back({'C', object});
  }
  // Every pending addition and change of the object goes (the object is about to be freed, and
  // its address may be given to a new one); earlier deletions stay, as they remove what the
  // preview still shows of an older object at that address.
  void Deleted(T* object) {
    std::erase_if(entries_,
                  [object](const TEntry& e) { return e.Object == object && e.Letter != 'D'; });
    entries_.push_back({'D', object});
  }

  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<TEntry>& Entries() const { return entries_; }
  // The entries, in order; the queue is left empty.
  std::vector<TEntry> Take() { return std::exchange(entries_, {}); }

private:
  std::vector<TEntry> entries_;
};

} // namespace mox
