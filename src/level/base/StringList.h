#pragma once
// A list of strings, each with an attached object, as the program uses for names and caches:
// case-insensitive (ASCII) comparison, optionally kept sorted with binary-search look-up.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// ASCII case folding, independent of the locale.
inline char UpCaseChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char LowCaseChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Compares without regard to ASCII case: <0, 0 or >0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

enum class TDuplicates { dupAccept, dupIgnore, dupError };

class TStringList {
public:
  struct Entry {
    std::string str;
    void* obj = nullptr;
  };

  TStringList() = default;
  explicit TStringList(bool sorted) : sorted_(sorted) {}

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  // Range-checked access; an index outside the list raises EListError.
  const std::string& Strings(int i) const;
  void SetString(int i, std::string s);
  void* Objects(int i) const;
  void SetObject(int i, void* obj);
  template <class T> T* ObjectAs(int i) const { return static_cast<T*>(Objects(i)); }
  const std::string& operator[](int i) const { return Strings(i); }

  // Appends (or, when sorted, inserts in order) and returns the position. In a sorted list a
  // duplicate is handled by Duplicates: accepted, ignored (the position of the existing entry is
  // returned) or refused with EListError.
  int Add(std::string s);
  int AddObject(std::string s, void* obj);
  // Inserts at position i (not allowed in a sorted list).
  void Insert(int i, std::string s, void* obj = nullptr);
  void Delete(int i);
  void Clear();
  void Exchange(int i, int j);

  // Position of the first entry equal to s without regard to case, or -1.
  int IndexOf(std::string_view s) const;
  int IndexOfObject(const void* obj) const;
  // Binary search in a sorted list: true and the position when found; otherwise false and the
  // position where s would be inserted. In an unsorted list it is a linear search.
  bool Find(std::string_view s, int& index) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  void Sort();
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  // When true, comparisons respect case; by default they ignore it.
  bool CaseSensitive = false;

  std::vector<Entry>::const_iterator begin() const { return items_.begin(); }
  std::vector<Entry>::const_iterator end() const { return items_.end(); }

private:
  int Compare(std::string_view a, std::string_view b) const;
  void CheckIndex(int i) const;

  std::vector<Entry> items_;
  bool sorted_ = false;
};

} // namespace mox
