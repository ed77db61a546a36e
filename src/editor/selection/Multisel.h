#pragma once
// The multiselections: lists of packed integer keys of selected items, one list per edit mode.
// A key is stored once; entries keep the order in which they were added until Sort.

#include <cstdint>
#include <vector>

namespace mox {

class TMultisel {
public:
  virtual ~TMultisel() = default;

  int Count() const { return static_cast<int>(keys_.size()); }
  void Clear() { keys_.clear(); }
  // Ascending, as signed 32-bit integers.
  void Sort();

  // The index of the first entry equal to key, or −1.
  int FindKey(int32_t key) const;
  // Entry n; raises EListError when n is outside the list.
  int32_t GetKey(int n) const;
  // When the key is present: its index with bit 31 set (a negative number); else appends it and
  // returns its new index.
  int AddItem(int32_t key);
  // Deletes entry n when 0 <= n < Count; any other n does nothing.
  void DeleteN(int n);

private:
  std::vector<int32_t> keys_;
};

// The result of AddItem for a key that was already present.
inline bool WasPresent(int addResult) {
  return addResult < 0;
}
// The index an AddItem result names, whether the key was added or already present.
inline int AddedIndex(int addResult) {
  return static_cast<int>(static_cast<uint32_t>(addResult) & 0x7FFFFFFFu);
}

// Undoes an AddItem when it goes out of scope: the entry it appended is deleted again, and a key
// that was there already stays. A command adds the current item to the selection for its own
// duration with it, and the entry goes even when the command fails. The selection must not be
// changed otherwise meanwhile.
class TAddedEntry {
public:
  TAddedEntry(TMultisel& sel, int addResult) : sel_(sel), added_(addResult) {}
  ~TAddedEntry() { sel_.DeleteN(added_); }
  TAddedEntry(const TAddedEntry&) = delete;
  TAddedEntry& operator=(const TAddedEntry&) = delete;

private:
  TMultisel& sel_;
  int added_;
};

class TSCMultiSel : public TMultisel {
public:
  int FindSC(int sc) const { return FindKey(sc); }
  int AddSC(int sc) { return AddItem(sc); }
  int GetSC(int n) const { return GetKey(n); }
};

class TSFMultiSel : public TMultisel {
public:
  int FindSF(int sc, int sf) const;
  int AddSF(int sc, int sf);
  void GetSCSF(int n, int& sc, int& sf) const;
};

class TVXMultiSel : public TMultisel {
public:
  int FindVX(int sc, int vx) const;
  int AddVX(int sc, int vx);
  void GetSCVX(int n, int& sc, int& vx) const;
};

class TTHMultiSel : public TMultisel {
public:
  int FindTH(int th) const { return FindKey(th); }
  int AddTH(int th) { return AddItem(th); }
  int GetTH(int n) const { return GetKey(n); }
};

class TLTMultiSel : public TMultisel {
public:
  int FindLT(int lt) const { return FindKey(lt); }
  int AddLT(int lt) { return AddItem(lt); }
  int GetLT(int n) const { return GetKey(n); }
};

class TEDMultiSel : public TMultisel {
public:
  int FindED(int sc, int sf, int ed) const;
  int AddED(int sc, int sf, int ed);
  void GetSCSFED(int n, int& sc, int& sf, int& ed) const;
};

class TFRMultiSel : public TMultisel {
public:
  int FindFR(int th, int fr) const;
  // Frame −1 (the thing itself) adds nothing and returns −1.
  int AddFR(int th, int fr);
  void GetTHFR(int n, int& th, int& fr) const;
};

} // namespace mox
