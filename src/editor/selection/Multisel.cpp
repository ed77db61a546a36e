/*
 * Implements the multiselection lists. Each subclass packs its coordinates into one 32-bit key
 * with the SelectionCodes encoders, hands it to the shared TMultisel operations, and unpacks it
 * with the matching decoders on the way out. Look-ups are linear scans over the key vector, so
 * entries keep the order in which they were added until Sort is called.
 */
#include "editor/selection/Multisel.h"

#include "level/base/ObjList.h"
#include "level/model/SelectionCodes.h"

#include <algorithm>

namespace mox {

void TMultisel::Sort() {
  std::sort(keys_.begin(), keys_.end());
}

int TMultisel::FindKey(int32_t key) const {
  const auto it = std::find(keys_.begin(), keys_.end(), key);
  return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

int32_t TMultisel::GetKey(int n) const {
  if (n < 0 || n >= Count()) RaiseListError(kListIndexError, n);
  return keys_[static_cast<std::size_t>(n)];
}

int TMultisel::AddItem(int32_t key) {
  const int i = FindKey(key);
  // Bit 31 marks a key that is already present. For example, a match at index 2 returns
  // 0x80000002, which is negative, and AddedIndex turns it back into 2.
  if (i >= 0) return static_cast<int>(static_cast<uint32_t>(i) | 0x80000000u);
  keys_.push_back(key);
  return Count() - 1;
}

void TMultisel::DeleteN(int n) {
  // Ignoring an out-of-range n lets callers pass a FindKey result straight in, since the −1 for a
  // missing key deletes nothing.
  if (n < 0 || n >= Count()) return;
  keys_.erase(keys_.begin() + n);
}

int TSFMultiSel::FindSF(int sc, int sf) const {
  return FindKey(EncodeSCSF(sc, sf));
}
int TSFMultiSel::AddSF(int sc, int sf) {
  return AddItem(EncodeSCSF(sc, sf));
}
void TSFMultiSel::GetSCSF(int n, int& sc, int& sf) const {
  const int32_t k = GetKey(n);
  sc = SectorOfSCSF(k);
  sf = SurfaceOfSCSF(k);
}

int TVXMultiSel::FindVX(int sc, int vx) const {
  return FindKey(EncodeSCVX(sc, vx));
}
int TVXMultiSel::AddVX(int sc, int vx) {
  return AddItem(EncodeSCVX(sc, vx));
}
void TVXMultiSel::GetSCVX(int n, int& sc, int& vx) const {
  const int32_t k = GetKey(n);
  sc = SectorOfSCVX(k);
  vx = VertexOfSCVX(k);
}

int TEDMultiSel::FindED(int sc, int sf, int ed) const {
  return FindKey(EncodeSCSFED(sc, sf, ed));
}
int TEDMultiSel::AddED(int sc, int sf, int ed) {
  return AddItem(EncodeSCSFED(sc, sf, ed));
}
void TEDMultiSel::GetSCSFED(int n, int& sc, int& sf, int& ed) const {
  const int32_t k = GetKey(n);
  sc = SectorOfSCSFED(k);
  sf = SurfaceOfSCSFED(k);
  ed = EdgeOfSCSFED(k);
}

int TFRMultiSel::FindFR(int th, int fr) const {
  // Frames below 0 are never stored, so they are reported absent without encoding a key.
  if (fr < 0) return -1;
  return FindKey(EncodeTHFR(th, fr));
}
int TFRMultiSel::AddFR(int th, int fr) {
  if (fr == -1) return -1;
  return AddItem(EncodeTHFR(th, fr));
}
void TFRMultiSel::GetTHFR(int n, int& th, int& fr) const {
  const int32_t k = GetKey(n);
  th = ThingOfTHFR(k);
  fr = FrameOfTHFR(k);
}

} // namespace mox
