// The find dialogs' conditions: the operator of each combo text, the operators each combo offers,
// every comparison of every value type, and what typing a value does to a condition.

#include "windows/find/FindConditions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mox {
namespace {

// Case is ignored ("IS NOT"), but the spacing must match exactly ("Is  not" fails). ">=" and any
// other unknown text give foNone. The single letters "s" and "d" also map to Contains and Doesn't
// contain.
TEST(FindConditionsTest, TheComboTextGivesTheOperator) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", foNone},
      {"=", foEqual},
      {"Is", foEqual},
      {"is", foEqual},
      {"<>", foNotEqual},
      {"Is not", foNotEqual},
      {"IS NOT", foNotEqual},
      {">", foGreater},
      {"<", foLess},
      {"Contains", foContains},
      {"Set", foContains},
      {"s", foContains},
      {"Doesn't contain", foNotContains},
      {"No set", foNotContains},
      {"d", foNotContains},
      {"Is  not", foNone},
      {"Isnot", foNone},
      {">=", foNone},
      {"x", foNone},
  };
  // The text is put in quotes so that a failing empty text can still be seen in the output.
  for (const auto& [text, op] : cases)
    EXPECT_EQ(OperatorOfText(text), op) << '"' << text << '"';
}

TEST(FindConditionsTest, EachComboOffersTheOperatorsOfItsType) {
  // The lambda maps each entry of a combo back through OperatorOfText, so every offered text must
  // resolve to its operator.
  const auto ops = [](TValueType type) {
    std::vector<int> out;
    for (const std::string& entry : OperatorEntries(type))
      out.push_back(OperatorOfText(entry));
    return out;
  };
  // Int offers the equality and order comparisons, Flags adds the bit tests "Set" and "No set",
  // and Text has "=" and "<>" and the contains tests but no order.
  EXPECT_EQ(OperatorEntries(TValueType::Int),
            (std::vector<std::string>{"", "Is", "Is not", ">", "<"}));
  EXPECT_EQ(OperatorEntries(TValueType::Flags),
            (std::vector<std::string>{"", "Is", "Is not", ">", "<", "Set", "No set"}));
  EXPECT_EQ(OperatorEntries(TValueType::Text),
            (std::vector<std::string>{"", "=", "<>", "Contains", "Doesn't contain"}));
  // These codes show the numbering: foNone 0, foEqual 1, foNotEqual 2, foGreater 3, foLess 4,
  // foContains 5 and foNotContains 6. Double offers the same entries as Int.
  EXPECT_EQ(ops(TValueType::Double), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ops(TValueType::Flags), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ops(TValueType::Text), (std::vector<int>{0, 1, 2, 5, 6}));
}

// Holds compares the item with the condition's value in that order, so {foGreater, 6, 5} asks
// whether 6 > 5.
TEST(FindConditionsTest, ComparisonsPutTheItemFirst) {
  // Each case is checked twice: asInt is the result for an int condition, and asFlags for the same
  // bits read as a uint32_t flag word.
  struct TCase {
    uint8_t op;
    int32_t item, value;
    bool asInt, asFlags;
  };
  // Flags compare unsigned: 0x80000000 is greater than 1 as a flag word, less as an integer.
  const std::vector<TCase> numbers = {
      {foNone, 5, 9, true, true},
      {foEqual, 5, 5, true, true},
      {foEqual, 5, 6, false, false},
      {foNotEqual, 5, 6, true, true},
      {foNotEqual, 5, 5, false, false},
      {foGreater, 6, 5, true, true},
      {foGreater, 5, 5, false, false},
      {foLess, 4, 5, true, true},
      {foLess, 5, 5, false, false},
      {foGreater, INT32_MIN, 1, false, true},
      {foLess, INT32_MIN, 1, true, false},
      {foContains, 0x0C, 0x08, true, true},
      {foContains, 0x04, 0x08, false, false},
      {foNotContains, 0x04, 0x08, true, true},
      {foNotContains, 0x0C, 0x08, false, false},
      {foContains, INT32_MIN, INT32_MIN, true, true},
      {7, 5, 5, false, false},
  };
  // An int condition still answers the bit tests: 0x0C has bit 0x08 set and 0x04 does not.
  // Operator code 7 is past foNotContains and holds for neither type, while foNone holds for any
  // pair.
  for (const TCase& c : numbers) {
    EXPECT_EQ(Holds(TIntCondition{c.value, c.op}, c.item), c.asInt)
        << int(c.op) << ' ' << c.item << ' ' << c.value;
    EXPECT_EQ(Holds(TFlagsCondition{static_cast<uint32_t>(c.value), c.op},
                    static_cast<uint32_t>(c.item)),
              c.asFlags)
        << int(c.op) << ' ' << c.item << ' ' << c.value;
  }

  struct TDoubleCase {
    uint8_t op;
    double item, value;
    bool holds;
  };
  // Doubles compare exactly and know no bit tests.
  const std::vector<TDoubleCase> doubles = {
      {foNone, 1, 2, true},         {foEqual, 0.5, 0.5, true},   {foEqual, 0.5, 0.50001, false},
      {foNotEqual, 0.5, 0.6, true}, {foGreater, 0.6, 0.5, true}, {foGreater, 0.5, 0.5, false},
      {foLess, -1, 0, true},        {foContains, 1, 1, false},   {foNotContains, 1, 2, false},
  };
  // For doubles, foNone always holds, and Contains and Doesn't contain never hold whatever the
  // numbers.
  for (const TDoubleCase& c : doubles)
    EXPECT_EQ(Holds(TDoubleCondition{c.value, c.op}, c.item), c.holds)
        << int(c.op) << ' ' << c.item << ' ' << c.value;

  // Text cases: "Wall" inside "00T_Wall.MAT" matches "WALL", an empty value is contained in any
  // text, and foGreater and foLess never hold.
  struct TTextCase {
    uint8_t op;
    std::string item, value;
    bool holds;
  };
  // Texts compare without regard to case and know no order.
  const std::vector<TTextCase> texts = {
      {foNone, "a", "b", true},
      {foEqual, "DFLT.MAT", "dflt.mat", true},
      {foEqual, "dflt.mat", "dflt", false},
      {foNotEqual, "dflt.mat", "DFLT.MAT", false},
      {foNotEqual, "dflt.mat", "wall.mat", true},
      {foContains, "00T_Wall.MAT", "wall", true},
      {foContains, "dflt.mat", "wall", false},
      {foContains, "dflt.mat", "", true},
      {foNotContains, "00T_Wall.MAT", "WALL", false},
      {foNotContains, "dflt.mat", "wall", true},
      {foGreater, "b", "a", false},
      {foLess, "a", "b", false},
  };
  for (const TTextCase& c : texts)
    EXPECT_EQ(Holds(TTextCondition{c.value, c.op}, c.item), c.holds)
        << int(c.op) << ' ' << c.item << ' ' << c.value;
}

// EnterValue returns Stored, Ignored or Refused. Only Stored changes Value, and no case changes
// the operator.
TEST(FindConditionsTest, TypedValuesAreStoredIgnoredOrRefused) {
  struct TIntCase {
    std::string text;
    TValueEntry entry;
    int32_t value; // afterwards, starting from 7
  };
  // For integers, empty text stores 0, "$10" is read as hex (16), and a lone minus is Ignored so 7
  // stays. 2147483648, one past INT32_MAX, is Refused.
  const std::vector<TIntCase> ints = {
      {"12", TValueEntry::Stored, 12},   {"-3", TValueEntry::Stored, -3},
      {"", TValueEntry::Stored, 0},      {"$10", TValueEntry::Stored, 16},
      {"-", TValueEntry::Ignored, 7},    {"1x", TValueEntry::Refused, 7},
      {"1.5", TValueEntry::Refused, 7},  {"2147483648", TValueEntry::Refused, 7},
  };
  for (const TIntCase& c : ints) {
    TIntCondition cond{7, foEqual};
    EXPECT_EQ(EnterValue(cond, c.text), c.entry) << c.text;
    EXPECT_EQ(cond.Value, c.value) << c.text;
    EXPECT_EQ(cond.Op, foEqual);
  }

  struct TDoubleCase {
    std::string text;
    TValueEntry entry;
    double value;
  };
  // For doubles, a lone minus is stored as 0, while the integer case ignores it. A trailing point
  // ("3.") is accepted, but a decimal comma is refused.
  const std::vector<TDoubleCase> doubles = {
      {"0.25", TValueEntry::Stored, 0.25}, {"3.", TValueEntry::Stored, 3},
      {"-", TValueEntry::Stored, 0},       {"-.5", TValueEntry::Stored, -0.5},
      {"abc", TValueEntry::Refused, 7},    {"1,5", TValueEntry::Refused, 7},
  };
  for (const TDoubleCase& c : doubles) {
    TDoubleCondition cond{7, foEqual};
    EXPECT_EQ(EnterValue(cond, c.text), c.entry) << c.text;
    EXPECT_EQ(cond.Value, c.value) << c.text;
  }

  struct TFlagsCase {
    std::string text;
    TValueEntry entry;
    uint32_t value;
  };
  // Flag words are typed in decimal; a negative number gives its 32-bit pattern.
  const std::vector<TFlagsCase> flags = {
      {"8", TValueEntry::Stored, 8},
      {"4294967295", TValueEntry::Stored, 0xFFFFFFFFu},
      {"-1", TValueEntry::Stored, 0xFFFFFFFFu},
      {"0x8", TValueEntry::Refused, 7},
      {"4294967296", TValueEntry::Refused, 7},
  };
  // 4294967295 is the largest dword and is stored. One more (2^32) is Refused, and so is the hex
  // form "0x8".
  for (const TFlagsCase& c : flags) {
    TFlagsCondition cond{7, foContains};
    EXPECT_EQ(EnterValue(cond, c.text), c.entry) << c.text;
    EXPECT_EQ(cond.Value, c.value) << c.text;
  }

  // Text is always stored as typed, spaces included.
  TTextCondition text{"old", foEqual};
  EXPECT_EQ(EnterValue(text, "Wall 1"), TValueEntry::Stored);
  EXPECT_EQ(text.Value, "Wall 1");

  // ValueText prints a flag word as unsigned decimal, so 0x80000000 reads 2147483648 and not a
  // negative number.
  EXPECT_EQ(ValueText(TIntCondition{-12, 0}), "-12");
  EXPECT_EQ(ValueText(TDoubleCondition{0.125, 0}), "0.125");
  EXPECT_EQ(ValueText(TFlagsCondition{0x80000000u, 0}), "2147483648");
  // The message names the type, and flags are called a dword.
  EXPECT_EQ(InvalidValueMessage(TValueType::Int, "1x"), "1x is not a valid integer");
  EXPECT_EQ(InvalidValueMessage(TValueType::Double, "abc"), "abc is not a valid double");
  EXPECT_EQ(InvalidValueMessage(TValueType::Flags, "0x8"), "0x8 is not a valid dword");
}

} // namespace
} // namespace mox
