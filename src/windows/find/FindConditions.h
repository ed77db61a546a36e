#pragma once
// The conditions of the find dialogs: one per property row, a value and an operator, with the
// operator taken from the text of the row's operator combo, the value from the text of its edit,
// and the comparison of an item's property against it. Plain C++: the dialogs are Qt forms over
// these.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

// Operator codes. 0 is no condition: it holds for every item.
enum TFindOperator : uint8_t {
  foNone = 0,
  foEqual = 1,
  foNotEqual = 2,
  foGreater = 3,
  foLess = 4,
  foContains = 5,    // text: contains; integers and flags: any bit in common
  foNotContains = 6, // text: does not contain; integers and flags: no bit in common
};

// The value types of the rows.
enum class TValueType { Int = 1, Text = 2, Double = 3, Flags = 4 };

// The condition records; zero-filled, so each starts without a condition.
struct TIntCondition {
  int32_t Value = 0;
  uint8_t Op = foNone;
};
struct TTextCondition {
  std::string Value;
  uint8_t Op = foNone;
};
struct TDoubleCondition {
  double Value = 0.0;
  uint8_t Op = foNone;
};
struct TFlagsCondition {
  uint32_t Value = 0;
  uint8_t Op = foNone;
};

// The operator of an operator combo's text (compared in upper case): "" 0, "=" and "IS" 1, "<>"
// and "IS NOT" 2, ">" 3, "<" 4, any other text beginning with C or S 5, with D or N 6, anything
// else 0.
uint8_t OperatorOfText(std::string_view text);

// The entries of a row's operator combo: an empty one first, then "Is", "Is not", ">", "<" for
// numbers, the same and "Set", "No set" for flags, "=", "<>", "Contains", "Doesn't contain" for
// texts.
std::vector<std::string> OperatorEntries(TValueType type);

// Whether an item's value satisfies a condition (the item's value first). Integers and flags
// compare as signed and unsigned 32-bit numbers, 5 and 6 testing for common bits; doubles
// compare exactly and know no 5 or 6; texts compare without regard to case and know no 3 or 4.
// An unknown operator holds for no item.
bool Holds(const TIntCondition& c, int32_t item);
bool Holds(const TFlagsCondition& c, uint32_t item);
bool Holds(const TDoubleCondition& c, double item);
bool Holds(const TTextCondition& c, std::string_view item);

// What typing a text into a row's value edit does to its condition.
enum class TValueEntry {
  Stored,  // the value was stored
  Ignored, // the text is on its way to a number ("-" for an integer): nothing changes
  Refused, // not a number of the row's type: the edit goes back to the stored value
};
// Integers through ValInt, doubles through StrToDoubleLax, flags through ValDword (decimal);
// texts are stored as they are.
TValueEntry EnterValue(TIntCondition& c, std::string_view text);
TValueEntry EnterValue(TDoubleCondition& c, std::string_view text);
TValueEntry EnterValue(TFlagsCondition& c, std::string_view text);
TValueEntry EnterValue(TTextCondition& c, std::string_view text);

// The stored value as the edit shows it when it is set back.
std::string ValueText(const TIntCondition& c);
std::string ValueText(const TDoubleCondition& c);
std::string ValueText(const TFlagsCondition& c);

// The message of a refused text: the text and " is not a valid integer" (double, dword).
std::string InvalidValueMessage(TValueType type, std::string_view text);

} // namespace mox
