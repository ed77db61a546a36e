/*
 * Checks TMultisel, an ordered list of distinct int keys, and the typed lists built on it that
 * pack sector, surface, vertex, edge, thing, frame and light numbers into keys. AddItem appends
 * and returns the new index. For a key already present it returns a value flagged as present that
 * still carries the existing index, which WasPresent and AddedIndex read back.
 */
#include "editor/selection/Multisel.h"

#include "level/base/Exceptions.h"
#include "level/model/SelectionCodes.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

TEST(Multisel, KeysAreStoredOnceInTheOrderAdded) {
  TMultisel m;
  EXPECT_EQ(m.AddItem(30), 0);
  EXPECT_EQ(m.AddItem(-5), 1);
  EXPECT_EQ(m.AddItem(10), 2);
  const int again = m.AddItem(-5);
  EXPECT_TRUE(WasPresent(again));
  // A repeat sets the top bit and keeps index 1 below it, so as an int it is negative.
  EXPECT_EQ(static_cast<uint32_t>(again), 0x80000001u);
  EXPECT_EQ(AddedIndex(again), 1);
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.FindKey(10), 2);
  EXPECT_EQ(m.FindKey(11), -1);
  // DeleteN ignores anything outside the list, AddItem's negative results included.
  m.DeleteN(again);
  m.DeleteN(3);
  m.DeleteN(-1);
  EXPECT_EQ(m.Count(), 3);
  m.Sort(); // signed order
  EXPECT_EQ(m.GetKey(0), -5);
  EXPECT_EQ(m.GetKey(2), 30);
  m.DeleteN(1);
  EXPECT_EQ(m.GetKey(1), 30);
  // Indexes past the end or below zero throw EListError.
  EXPECT_THROW(m.GetKey(2), EListError);
  EXPECT_THROW(m.GetKey(-1), EListError);
}

TEST(Multisel, TypedListsEncodeAndDecodeTheirItems) {
  TSFMultiSel sf;
  sf.AddSF(3, 7);
  int sc = -1, s = -1, e = -1;
  sf.GetSCSF(0, sc, s);
  EXPECT_EQ(sc, 3);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(sf.FindSF(3, 7), 0);
  // The pair is ordered, so (7,3) is a different key.
  EXPECT_EQ(sf.FindSF(7, 3), -1);

  TVXMultiSel vx;
  vx.AddVX(65535, 2);
  vx.GetSCVX(0, sc, s);
  // Sector 65535 survives the vertex key unchanged.
  EXPECT_EQ(sc, 65535);
  EXPECT_EQ(s, 2);

  TEDMultiSel ed;
  // The edge key holds 16383, 1023 and 255 and gives them back intact, while an edge number of 256
  // throws EListError.
  ed.AddED(16383, 1023, 255);
  ed.GetSCSFED(0, sc, s, e);
  EXPECT_EQ(sc, 16383);
  EXPECT_EQ(s, 1023);
  EXPECT_EQ(e, 255);
  EXPECT_THROW(ed.AddED(0, 0, 256), EListError);

  TFRMultiSel fr;
  // A frame of −1 stands for the thing itself and is refused: AddFR returns −1 and adds nothing.
  EXPECT_EQ(fr.AddFR(4, -1), -1);
  EXPECT_EQ(fr.Count(), 0);
  EXPECT_EQ(fr.AddFR(4, 2), 0);
  fr.GetTHFR(0, sc, s);
  EXPECT_EQ(sc, 4);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(fr.FindFR(4, 2), 0);

  TSCMultiSel scs;
  TTHMultiSel ths;
  TLTMultiSel lts;
  scs.AddSC(2);
  ths.AddTH(3);
  lts.AddLT(4);
  EXPECT_EQ(scs.GetSC(0) + ths.GetTH(0) + lts.GetLT(0), 9);
  EXPECT_EQ(scs.FindSC(2) + ths.FindTH(3) + lts.FindLT(4), 0);
}

} // namespace
} // namespace mox
