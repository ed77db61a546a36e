#pragma once
// What neither the game nor the editor can read back from a level file: a number that is not
// finite, a name or value with a blank (the files separate their words by blanks) or a control
// character (a line break ends the line), a name longer than the readers take, and a line longer
// than the game or the project reader reads. The JKL and project writers refuse a level that
// holds one, naming the item and the field, before the old file is touched; the editor's setters
// refuse such a value with the same checks, and also a value text longer than the game takes.

#include "level/base/TextUtils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

// The longest name of a level: a resource's file name (material, colormap, sound, COG script),
// a template, a value's name, the master colormap, a layer. The level readers take a word of at
// most this many characters whole (they cut a longer one), and a container entry, whose path
// holds at most 127 characters, holds such a name with its folder.
inline constexpr int MaxNameLength = static_cast<int>(kScanTokenCut);
// The longest value text of a thing or a COG: a number, a resource's name (whose path a
// container entry holds in 127 characters), a vector, or a frame's six numbers with room to
// spare. Several such values still fit one line of the game.
inline constexpr int MaxValueLength = 127;
// The longest line the game reads from a JKL: its line buffer holds 1,022 characters and the
// line's end.
inline constexpr int MaxJklLineLength = 1022;
// The longest line of a project file: the project reader reads lines of this length whole, and
// the project writer writes none longer. A surface of hundreds of corners or a thing of hundreds
// of frames fits.
inline constexpr int MaxMoxLineLength = 1 << 16;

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
// Why a text is too long for its field: "is longer than <max> characters"; empty when it is not.
std::string LengthFault(std::string_view text, int max);
// Why a text cannot be a name of the level (a word of at most MaxNameLength characters).
std::string NameFault(std::string_view text);
// Why a text cannot be a layer's name (a line of its own of at most MaxNameLength characters).
std::string LayerNameFault(std::string_view text);

// Why a text cannot stand between the double quotes of a line of a file (the names and texts of
// the episode and COG string files, which no escape can hold), or empty when it can: "holds a
// double quote" or "holds a line break".
std::string QuotedFault(std::string_view text);

// Why a value of that value type cannot take the text as it would be written, or empty when it
// can: the text must be one word, and a number (of a float, or in a frame) finite. The writers
// check values so; the setters also refuse a text longer than MaxValueLength (SetValueFault).
std::string ValueTextFault(uint8_t vtype, std::string_view text);
// ValueTextFault, and for a text longer than MaxValueLength the length fault: what a value is
// refused for where it is set.
std::string SetValueFault(uint8_t vtype, std::string_view text);
// The text in double quotes, each control character shown as \xNN; a long text is cut after
// its first 40 characters, marked by "...".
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
// Raises EMoxError "<item>: its line is longer than <N> characters: the JKL was not written" (or
// "the project file") when a line of that length is longer than the file's reader reads:
// MaxJklLineLength for the JKL, MaxMoxLineLength for the project file.
void CheckLineLength(std::string_view item, size_t length, TLevelFileKind kind);

} // namespace mox
