#pragma once
// The checks of values a client sets, by the level's write rule (WriteGuards.h): a value is taken
// exactly when both level files hold it and their readers give it back. A number must be one the
// game holds (NumberFault: finite, and within the largest single); a text is checked as the field
// it goes to (TextFault); a value text as its value type takes it (SetValueFault). A refused value
// raises EMoxError before anything changes.

#include "level/formats/level/WriteGuards.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace mox {

// The longest text a client hands the editor to show or to name an undo record: a message of the
// log, an undo record's name. No line of a file the editor reads is longer (TTextFile cuts its
// lines there), and the windows show such a text at once, where a text of megabytes would hold
// the window up for seconds.
inline constexpr int MaxClientTextLength = 4096;

// EMoxError "Not a finite number" unless every value is finite. For what no file holds (the map
// camera and grid, the preview camera).
void CheckFinite(std::initializer_list<double> values);
// Every value as a level file holds it: EMoxError "Not a finite number" for NaN and the
// infinities, "Not a valid number: 1.79769313486232e+308 is too large for the level's files" for
// one whose written text would read back as infinity.
void CheckNumbers(std::initializer_list<double> values);
// EMoxError "Not a valid name: " + the quoted text + why, for a text the field cannot be
// (TextFault: a blank, a '#', a control character, the empty text where a word is needed, "-"
// where the project file writes none, a '=' or ':' in a value's name, a length).
void CheckText(TTextField field, const std::string& text);
// The text of a value of that value type: EMoxError "Not a finite number" for a number that is
// not finite, "Not a valid value: " + the quoted text + why for one its type's reader would not
// give back (TypedValueFault: an integer beyond 32 bits, a vector that is not "(x/y/z)"), else
// "Not a valid name: " + the quoted text + why (empty, a blank, a '#', a control character,
// longer than MaxValueLength, a number too large), as for a name.
void CheckValueText(uint8_t vtype, const std::string& text);
// The same for the value of a COG symbol of that COG type (CogValueFault): a sound is also none
// of the words the JKL's list of sounds gives a meaning ("Not a valid name: ...").
void CheckCogValueText(uint8_t cogtype, uint8_t vtype, const std::string& text);
// EMoxError "Not a valid text: ..." for a text longer than MaxClientTextLength.
void CheckClientText(const std::string& text);
// The number as the messages show it.
std::string NumberText(double value);

} // namespace mox
