#pragma once
// An iterator over a list of base-class pointers that yields them as pointers of a derived class
// the list is known to hold, so that `for (TJKSurface* s : sector->surfaces)` works.

#include <cstddef>
#include <iterator>

namespace mox {

template <class Derived, class BaseIt> class TCastIterator {
public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Derived*;
  using difference_type = std::ptrdiff_t;
  using pointer = Derived**;
  using reference = Derived*;

  TCastIterator() = default;
  explicit TCastIterator(BaseIt it) : it_(it) {}

  Derived* operator*() const { return static_cast<Derived*>(*it_); }
  TCastIterator& operator++() {
    ++it_;
    return *this;
  }
  TCastIterator operator++(int) {
    TCastIterator old = *this;
    ++it_;
    return old;
  }
  bool operator==(const TCastIterator& o) const { return it_ == o.it_; }
  bool operator!=(const TCastIterator& o) const { return it_ != o.it_; }

private:
  BaseIt it_{};
};

} // namespace mox
