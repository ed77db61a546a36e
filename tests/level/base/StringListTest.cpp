/*
 * Tests case folding that changes only ASCII letters, and TStringList in both its sorted and its
 * unsorted form. The sorted list checks insertion order, case-blind finding, and duplicate
 * policies. The unsorted list checks file order, index bounds errors, and what switching to sorted
 * allows.
 */
#include "level/base/Exceptions.h"
#include "level/base/StringList.h"

#include <gtest/gtest.h>

using namespace mox;

TEST(CaseFolding, IsAsciiOnlyAndLocaleFree) {
  // Bytes above 127 are left as they are, whatever the locale.
  EXPECT_EQ(UpperCase("abc\xe9Z1"), "ABC\xe9Z1");
  EXPECT_EQ(LowerCase("ABC\xc9z1"), "abc\xc9z1");
  EXPECT_TRUE(SameText("Master.TPL", "master.tpl"));
  EXPECT_FALSE(SameText("master.tp", "master.tpl"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  EXPECT_EQ(CompareText("", ""), 0);
}

TEST(StringList, SortedKeepsOrderAndFindsWithoutCase) {
  TStringList l(true);
  int a = 1, b = 2;
  l.AddObject("walkplayer", &a);
  l.AddObject("Actor", &b);
  l.Add("_Decor");
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l[0], "Actor");
  EXPECT_EQ(l[1], "walkplayer");
  // Compared upper-cased, '_' (0x5F) comes after 'Z' (0x5A).
  EXPECT_EQ(l[2], "_Decor"); // '_' sorts after the letters once they are upper-cased
  int pos = -1;
  EXPECT_TRUE(l.Find("ACTOR", pos));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(l.ObjectAs<int>(pos), &b);
  // A failed Find still sets pos, to where the text would be inserted: "b" falls between "Actor"
  // and "walkplayer", at 1.
  EXPECT_FALSE(l.Find("b", pos));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(l.IndexOf("WALKPLAYER"), 1);
  EXPECT_EQ(l.IndexOf("none"), -1);
}

TEST(StringList, DuplicatesInSortedList) {
  TStringList l(true);
  EXPECT_EQ(l.Add("a"), 0);
  EXPECT_EQ(l.Add("A"), 0); // ignored by default: the existing position
  EXPECT_EQ(l.Count(), 1);
  l.Duplicates = TDuplicates::dupAccept;
  EXPECT_EQ(l.Add("A"), 1);
  EXPECT_EQ(l.Count(), 2);
  l.Duplicates = TDuplicates::dupError;
  EXPECT_THROW(l.Add("a"), EListError);
}

TEST(StringList, UnsortedKeepsFileOrderAndChecksIndices) {
  TStringList l;
  l.Add("b");
  l.Add("a");
  l.Add("b");
  EXPECT_EQ(l.Count(), 3);
  // In an unsorted list IndexOf finds the first match, ignoring case.
  EXPECT_EQ(l.IndexOf("B"), 0);
  l.Insert(0, "z");
  EXPECT_EQ(l[0], "z");
  l.Delete(0);
  EXPECT_EQ(l[0], "b");
  EXPECT_THROW(l.Strings(3), EListError);
  EXPECT_THROW(l.Strings(-1), EListError);
  try {
    l.Delete(7);
    FAIL();
  } catch (const EListError& e) {
    // The message carries the bad index.
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
  l.SetSorted(true);
  EXPECT_EQ(l[0], "a");
  // Inserting at a chosen position would break a sorted list's order, so it throws.
  EXPECT_THROW(l.Insert(0, "q"), EListError);
}
