/*
 * Evaluates the find dialogs' conditions. An operator is chosen from the texts OperatorEntries
 * offers, and OperatorOfText turns it into a code. EnterValue parses the typed value, ValueText
 * shows it back, and Holds tests an item against the operator and value. foNone matches every
 * item, so a condition with an empty operator does not narrow a search. An unknown operator code
 * matches nothing.
 */
#include "windows/find/FindConditions.h"

#include "level/base/FloatText.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"

namespace mox {

uint8_t OperatorOfText(std::string_view text) {
  // Upper-casing makes "Is", "is" and "IS" the same; an empty text gives foNone.
  const std::string op = UpperCase(text);
  if (op.empty()) return foNone;
  if (op == "=" || op == "IS") return foEqual;
  if (op == "<>" || op == "IS NOT") return foNotEqual;
  if (op == ">") return foGreater;
  if (op == "<") return foLess;
  // Only the first letter is tested, after the exact matches. "Contains" and "Set" give
  // foContains; "Doesn't contain" and "No set" give foNotContains. "IS NOT" was already caught
  // above.
  if (op[0] == 'C' || op[0] == 'S') return foContains;
  if (op[0] == 'D' || op[0] == 'N') return foNotContains;
  return foNone;
}

std::vector<std::string> OperatorEntries(TValueType type) {
  switch (type) {
  case TValueType::Text:
    return {"", "=", "<>", "Contains", "Doesn't contain"};
  case TValueType::Flags:
    return {"", "Is", "Is not", ">", "<", "Set", "No set"};
  case TValueType::Int:
  case TValueType::Double:
    break;
  }
  // Int and Double share the list without the bit tests; Double's Holds has no Contains case
  // anyway.
  return {"", "Is", "Is not", ">", "<"};
}

namespace {

// The integer and flag comparisons, on either signedness.
template <class T> bool HoldsNumber(uint8_t op, T item, T value) {
  switch (op) {
  case foNone:
    return true;
  case foEqual:
    return item == value;
  case foNotEqual:
    return item != value;
  case foGreater:
    return item > value;
  case foLess:
    return item < value;
  case foContains:
    // These cases test for shared bits. Item 6 with value 2 gives 6 & 2 = 2, so Contains holds and
    // No set fails. A signed item is cast first, so -1 shares every bit.
    return (static_cast<uint32_t>(item) & static_cast<uint32_t>(value)) != 0;
  case foNotContains:
    return (static_cast<uint32_t>(item) & static_cast<uint32_t>(value)) == 0;
  default:
    return false;
  }
}

} // namespace

bool Holds(const TIntCondition& c, int32_t item) {
  return HoldsNumber<int32_t>(c.Op, item, c.Value);
}

bool Holds(const TFlagsCondition& c, uint32_t item) {
  return HoldsNumber<uint32_t>(c.Op, item, c.Value);
}

bool Holds(const TDoubleCondition& c, double item) {
  switch (c.Op) {
  case foNone:
    return true;
  case foEqual:
    return item == c.Value;
  case foNotEqual:
    return item != c.Value;
  case foGreater:
    return item > c.Value;
  case foLess:
    return item < c.Value;
  default:
    return false;
  }
}

bool Holds(const TTextCondition& c, std::string_view item) {
  switch (c.Op) {
  case foNone:
    return true;
  case foEqual:
    return SameText(item, c.Value);
  case foNotEqual:
    return !SameText(item, c.Value);
  case foContains:
  case foNotContains: {
    // Upper-casing both sides makes the search ignore case. An empty value is found in every item,
    // so Contains then holds and Doesn't contain fails for all items.
    const bool contains = UpperCase(item).find(UpperCase(c.Value)) != std::string::npos;
    // One branch serves both operators. For item "Door1" and value "door", contains is true:
    // foContains gives true and foNotContains gives false.
    return contains == (c.Op == foContains);
  }
  default:
    return false;
  }
}

TValueEntry EnterValue(TIntCondition& c, std::string_view text) {
  // A lone minus is a negative number being typed.
  if (text == "-") return TValueEntry::Ignored;
  int32_t v = 0;
  if (!ValInt(text, v)) return TValueEntry::Refused;
  c.Value = v;
  return TValueEntry::Stored;
}

TValueEntry EnterValue(TDoubleCondition& c, std::string_view text) {
  double v = 0.0;
  // A refused text leaves the previous value in place.
  if (!StrToDoubleLax(text, v)) return TValueEntry::Refused;
  c.Value = v;
  return TValueEntry::Stored;
}

TValueEntry EnterValue(TFlagsCondition& c, std::string_view text) {
  uint32_t v = 0;
  if (!ValDword(text, v)) return TValueEntry::Refused;
  c.Value = v;
  return TValueEntry::Stored;
}

TValueEntry EnterValue(TTextCondition& c, std::string_view text) {
  // Any text is stored, including an empty one; a text condition never refuses.
  c.Value.assign(text);
  return TValueEntry::Stored;
}

std::string ValueText(const TIntCondition& c) {
  return IntText(c.Value);
}

std::string ValueText(const TDoubleCondition& c) {
  return GeneralText(c.Value, 15);
}

std::string ValueText(const TFlagsCondition& c) {
  return DwordToStr(c.Value);
}

// "abc" for an Int gives "abc is not a valid integer". Every type other than Double and Flags gets
// the integer wording.
std::string InvalidValueMessage(TValueType type, std::string_view text) {
  const char* kind = type == TValueType::Double  ? " is not a valid double"
                     : type == TValueType::Flags ? " is not a valid dword"
                                                 : " is not a valid integer";
  return std::string(text) + kind;
}

} // namespace mox
