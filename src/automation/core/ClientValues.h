#pragma once
// The checks of values a client sets: a level file holds only finite numbers, and names and
// value texts as words without blanks or control characters, of at most MaxNameLength and
// MaxValueLength characters. A refused value raises EMoxError before anything changes.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace mox {

// EMoxError "Not a finite number" unless every value is finite.
void CheckFinite(std::initializer_list<double> values);
// EMoxError "Not a valid name: " + the quoted text + why, for a text with a blank or a control
// character, or longer than MaxNameLength (an empty text is taken).
void CheckWord(const std::string& text);
// The same for a text that stands on a line of its own (a layer name): control characters and
// the length only.
void CheckLine(const std::string& text);
// The text of a value of that value type: EMoxError "Not a finite number" for a number that is
// not finite, else "Not a valid name: " + the quoted text + why (a blank, a control character,
// longer than MaxValueLength), as for a name.
void CheckValueText(uint8_t vtype, const std::string& text);

} // namespace mox
