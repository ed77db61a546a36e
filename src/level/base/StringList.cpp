/*
 * Keeps strings with attached pointers in one vector of entries, compared either by ASCII case
 * folding or, when CaseSensitive is set, byte by byte. In a sorted list, Find runs a lower-bound
 * binary search, and both AddObject and IndexOf depend on it. An unsorted list appends and
 * searches linearly. The index accessors route every position through CheckIndex before touching
 * the vector.
 */
#include "level/base/StringList.h"

#include "level/base/Exceptions.h"

#include <algorithm>

namespace mox {

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    c = UpCaseChar(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    c = LowCaseChar(c);
  return r;
}

// Bytes are compared as unsigned after upcasing, so characters above 127 sort after ASCII; "abc"
// against "ABD" gives -1 at 'C' < 'D'. When one string is a prefix of the other, the shorter comes
// first.
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(UpCaseChar(a[i]));
    const auto cb = static_cast<unsigned char>(UpCaseChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  // The length test settles unequal lengths without running the loop.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  // Both branches return only -1, 0 or 1.
  if (!CaseSensitive) return CompareText(a, b);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TStringList::CheckIndex(int i) const {
  if (i < 0 || i >= Count()) RaiseListError(kListIndexError, i);
}

const std::string& TStringList::Strings(int i) const {
  CheckIndex(i);
  return items_[static_cast<size_t>(i)].str;
}

void TStringList::SetString(int i, std::string s) {
  CheckIndex(i);
  items_[static_cast<size_t>(i)].str = std::move(s);
}

void* TStringList::Objects(int i) const {
  CheckIndex(i);
  return items_[static_cast<size_t>(i)].obj;
}

void TStringList::SetObject(int i, void* obj) {
  CheckIndex(i);
  items_[static_cast<size_t>(i)].obj = obj;
}

int TStringList::Add(std::string s) {
  return AddObject(std::move(s), nullptr);
}

int TStringList::AddObject(std::string s, void* obj) {
  if (!sorted_) {
    items_.push_back({std::move(s), obj});
    return Count() - 1;
  }
  int pos = 0;
  // Find leaves pos at the first entry not less than s, which is the insertion point when s is
  // absent.
  if (Find(s, pos)) {
    if (Duplicates == TDuplicates::dupIgnore) return pos;
    if (Duplicates == TDuplicates::dupError)
      throw EListError("String list does not allow duplicates");
    // Accepted duplicates go after the equal entries, keeping insertion order among them.
    while (pos < Count() && Compare(items_[static_cast<size_t>(pos)].str, s) == 0)
      ++pos;
  }
  // With ["A","B","B","C"] and a third "B" accepted, Find gives 1, the skip loop moves pos to 3,
  // and the new entry lands before "C".
  items_.insert(items_.begin() + pos, Entry{std::move(s), obj});
  return pos;
}

void TStringList::Insert(int i, std::string s, void* obj) {
  if (sorted_) throw EListError("Operation not allowed on sorted string list");
  if (i < 0 || i > Count()) RaiseListError(kListIndexError, i);
  items_.insert(items_.begin() + i, Entry{std::move(s), obj});
}

void TStringList::Delete(int i) {
  CheckIndex(i);
  items_.erase(items_.begin() + i);
}

void TStringList::Clear() {
  items_.clear();
}

void TStringList::Exchange(int i, int j) {
  CheckIndex(i);
  CheckIndex(j);
  std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
}

int TStringList::IndexOf(std::string_view s) const {
  if (sorted_) {
    int pos = 0;
    return Find(s, pos) ? pos : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(items_[static_cast<size_t>(i)].str, s) == 0) return i;
  return -1;
}

int TStringList::IndexOfObject(const void* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].obj == obj) return i;
  return -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
  if (!sorted_) {
    // An unsorted miss reports Count() as the position, the append point.
    index = IndexOf(s);
    if (index >= 0) return true;
    index = Count();
    return false;
  }
  // Lower bound: the first entry not less than s.
  int lo = 0, hi = Count();
  while (lo < hi) {
    // For s = "B" in ["A","B","B","C"], mid goes 2, 1, 0, and lo ends at 1, the first "B".
    const int mid = (lo + hi) / 2;
    if (Compare(items_[static_cast<size_t>(mid)].str, s) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  // The range check covers the case where s is greater than every entry, so lo equals Count().
  return lo < Count() && Compare(items_[static_cast<size_t>(lo)].str, s) == 0;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    sorted_ = true;
    Sort();
  }
  sorted_ = sorted;
}

void TStringList::Sort() {
  // The stable sort keeps entries that compare equal in their former order, matching how AddObject
  // places duplicates.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Entry& a, const Entry& b) { return Compare(a.str, b.str) < 0; });
}

} // namespace mox
