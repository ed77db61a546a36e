#pragma once
// What neither the game nor the editor can read back from a level file: a number that is not
// finite, a name or value with a blank (the files separate their words by blanks) or a control
// character (a line break ends the line). The JKL and project writers refuse a level that holds
// one, naming the item and the field, before the old file is touched; the editor's setters
// refuse such a value with the same checks.

#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

class TJKLevel;
class TJKSector;

// Why a value cannot be written, or empty when it can: "is not a finite number".
std::string NumberFault(double value);
// Why a text cannot stand as one word of a file (an empty text can): "holds a blank" or "holds a
// control character".
std::string WordFault(std::string_view text);
// Why a text cannot stand as a line of a file of its own (a layer name): "holds a control
// character".
std::string LineFault(std::string_view text);

// Why a text cannot stand between the double quotes of a line of a file (the names and texts of
// the episode and COG string files, which no escape can hold), or empty when it can: "holds a
// double quote" or "holds a line break".
std::string QuotedFault(std::string_view text);

// Why a value of that value type cannot take the text as it would be written, or empty when it
// can: the text must be one word, and a number (of a float, or in a frame) finite.
std::string ValueTextFault(uint8_t vtype, std::string_view text);
// The text in double quotes, each control character shown as \xNN.
std::string QuotedText(std::string_view text);

// The file a level goes to; the project file keeps more of the level than the JKL.
enum class TLevelFileKind { Jkl, Mox };

// Raises EMoxError "<item>: <field> <fault>: the JKL was not written" (or "the project file")
// for the first value of the sector at position `index` (its values, its vertices, its
// surfaces and their corners) that the file cannot hold.
void CheckSectorWritable(const TJKSector& sector, int index, TLevelFileKind kind);
// The same for the header, the things and their values, the COGs and their values and the
// lights, and for the project file also the layer names and the layer-visibility line.
void CheckLevelValuesWritable(const TJKLevel& level, TLevelFileKind kind);

} // namespace mox
