/*
 * Checks the wildcard matching used for file masks: WildcardMatch compares one mask with one name,
 * SplitMasks cuts a semicolon list into upper-cased masks, and TWildCardMask puts both together,
 * upper-casing the name and accepting it if any of its masks matches.
 */
#include "level/base/WildcardMask.h"

#include <gtest/gtest.h>

using namespace mox;

// The table fixes how '*' retries later occurrences of the literal after it and how '?' behaves
// after a star or at the end of a name.
TEST(WildcardMatch, MatchesStarsAndQuestionMarks) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.MAT", "DFLT.MAT", true},
      {"*.MAT", "A.B.MAT", true},
      {"*.MAT", "DFLT.MATX", false},
      {"*.MAT", "X.MAT.MAT", true}, // a later occurrence of the literal is tried
      {"*.MAT", "A.MATS.MAT", true},
      {"*A", "BA", true},
      {"*A", "ABA", true},
      {"A?", "AB", true},
      {"A?", "A", true}, // '?' at the end of the name consumes nothing
      {"A?", "ABC", false},
      {"*?", "X", true},
      {"*?", "", true},
      {"*?", "XY", false}, // a star before '?' does nothing
      {"**?", "XY", false},
      {"*?*", "XYZ", true},
      {"A*?C", "ABC", true},
      {"A*?C", "ABBC", false},
      {"**", "ANYTHING", true},
      {"**", "", true},
      {"", "", true},
      {"", "A", false},
      {"DFLT.MAT", "DFLT.MAT", true},
      {"DFLT.MAT", "dflt.mat", false}, // case-sensitive; callers upper-case both sides
      {"?3DO*.3DO", "X3DOFOO.3DO", true},
      {"*.*", "NODOT", false},
      {"A*B*C", "AXBYBZC", true},
      {"A*B*C", "AXBYBZ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.mask, c.name), c.match) << c.mask << " vs '" << c.name << "'";
}

// An empty list still gives one empty mask, and a trailing semicolon adds no mask, so "a;" gives
// only "A".
TEST(SplitMasks, CutsAtSemicolonsAndUpperCases) {
  struct Case {
    const char* list;
    std::vector<std::string> masks;
  } cases[] = {
      {"*.jkl;*.mox", {"*.JKL", "*.MOX"}},
      {"", {""}},
      {";", {""}},
      {"a;;b", {"A", "", "B"}},
      {";a", {"", "A"}},
      {"a;", {"A"}},
  };
  for (const auto& c : cases) {
    auto l = SplitMasks(c.list);
    std::vector<std::string> got;
    for (const auto& e : *l)
      got.push_back(e.str);
    EXPECT_EQ(got, c.masks) << c.list;
  }
}

TEST(WildCardMask, UpperCasesTheNameAndTriesEveryMask) {
  TWildCardMask m;
  m.SetMask("*.jkl;*.mox");
  EXPECT_TRUE(m.Matches("level.JKL"));
  EXPECT_TRUE(m.Matches("Project.mox"));
  EXPECT_FALSE(m.Matches("dflt.mat"));
  // The single empty mask left by ";" matches only an empty name.
  m.SetMask(";");
  EXPECT_FALSE(m.Matches("a"));
  EXPECT_EQ(m.Masks.Count(), 1);
}
