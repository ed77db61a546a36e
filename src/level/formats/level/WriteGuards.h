#pragma once
// What neither the game nor the editor can read back from a level file, as one rule shared by the
// writers and the setters: a value is accepted exactly when both files (the JKL and the project
// file) can hold it and their readers give it back, and the JKL stays within the game loader's
// own limits.
// - A number must be one the game holds: its loader reads every number of a JKL as a single, so
//   one beyond the largest single would load as infinity (and the project reader, which reads
//   doubles, gives it back as written).
// - A name or value is one word: no blank (the files separate their words by blanks), no control
//   character (a line break ends the line), no '#' (both readers cut a line there), and not
//   longer than the readers take. A name the files need as a word (a template, a COG script, a
//   sector's colormap in the JKL) is never empty, nor is a value where it is set; the project
//   file writes an empty name as "-", so a name "-" would read back empty; a value's name holds
//   no '=' (nor, for a COG, ':'), which ends it in the files.
// - A name is none of the words the files' readers give a meaning where it stands (FormatWords.h):
//   a sound (a sector's or a COG's) or a template, which the JKL writes first on a line of a list,
//   is not "end" nor begins with "SECTION:"; a template or a material is not "none", which the
//   JKL's lists take for no name.
// - A typed value is one its type's reader gives back (TypedValueFault): a whole number of 32
//   bits, a vector or frame of its numbers.
// - The game's loader reads a sector's sound into a buffer of 31 characters, at most 128 fields
//   on one line (256 in MOTS) and surfaces of 3 to 24 corners.
// The JKL and project writers refuse a level that holds what their file cannot, naming the item
// and the field, before the old file is touched; the editor's setters refuse such a value with
// the same checks (TextFault, NumberFault, SetValueFault, and JklLineFault of the
// line a thing or a COG would get), also a value text longer than the game takes.

#include "level/base/TextUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// The longest sound name of a sector that the game's loader takes (its buffer holds 32 bytes).
inline constexpr int MaxSectorSoundLength = 31;
// The most fields (blank-separated words) the game's loader takes on one line of a JKL.
constexpr int MaxJklLineFields(bool mots) {
  return mots ? 256 : 128;
}
// The fields of a thing's JKL line before its values ("N:", the template twice, the position,
// the orientation and the sector; MOTS adds one), and of a COG's line ("N:" and the script).
constexpr int ThingLineFields(bool mots) {
  return mots ? 11 : 10;
}
inline constexpr int CogLineFields = 2;
// The most values a thing and a COG can have, so that their JKL line stays within the fields the
// game takes.
constexpr int MaxThingValues(bool mots) {
  return MaxJklLineFields(mots) - ThingLineFields(mots);
}
constexpr int MaxCogValues(bool mots) {
  return MaxJklLineFields(mots) - CogLineFields;
}
// The largest magnitude of a number of the level: the game reads the numbers of a JKL as singles.
// This is the single below the largest one, so that a number within it stays within it as a
// single, and its text of 15 significant digits (which the writers give a number of 1e18 and
// more) reads back within it from either file.
inline constexpr double MaxWritableNumber = 3.4028232635611926e38;
static_assert(static_cast<double>(static_cast<float>(MaxWritableNumber)) == MaxWritableNumber);
// Whether the game and the editor read the number back from its written text as a finite number
// (false for NaN and infinities); a single holds every such number.
inline bool IsWritableNumber(double value) {
  return std::fabs(value) <= MaxWritableNumber;
}

// The text fields of a level, each with what its files need of it.
enum class TTextField {
  Material,       // a surface's: may be empty (no material)
  ColorMap,       // a sector's: never empty, the JKL lists it
  Sound,          // a sector's: may be empty (no sound), at most MaxSectorSoundLength in the JKL
  MasterColormap, // the header's: may be empty
  Template,       // a thing's
  CogScript,      // a COG's file name
  ThingValueName, // the name of a thing's value: no '='
  CogValueName,   // the name of a COG's value, which the project file keeps: no ':' or '='
  LayerName,      // a line of its own in the project file: blanks are kept
  Parent,         // a template's parent: "none" for a root
};

class TCOG;
class TJKLevel;
class TJKSector;
class TThing;

// Why a value cannot be written, or empty when it can: "is not a finite number", or "is too large
// for the level's files" for one beyond MaxWritableNumber.
std::string NumberFault(double value);
// Why a text cannot stand as one word of a file (an empty text can): "holds a blank", "holds a
// control character" or "holds a '#', which starts a comment in the level's files".
std::string WordFault(std::string_view text);
// Why a text cannot stand as a line of a file of its own (a layer name, which the project reader
// takes whole, a '#' included): "holds a control character".
std::string LineFault(std::string_view text);
// Why a text is too long for its field: "is longer than <max> characters"; empty when it is not.
std::string LengthFault(std::string_view text, int max);
// Why a text cannot be a name of the level (a word of at most MaxNameLength characters).
std::string NameFault(std::string_view text);

// The file a level goes to; the project file keeps more of the level than the JKL.
enum class TLevelFileKind { Jkl, Mox };

// Why the text cannot be that field of the level, or empty when it can: what either file cannot
// hold (the setters' check; the writers check what their own file cannot).
std::string TextFault(TTextField field, std::string_view text);
// The field's name in messages: "Material", "ColorMap", "Sound", "MasterCMP", "Template",
// "FileName", "value name", "value name", "name" (of a layer), "Parent".
const char* TextFieldName(TTextField field);

// Why a text cannot stand between the double quotes of a line of a file (the names and texts of
// the episode and COG string files, which no escape can hold), or empty when it can: "holds a
// double quote" or "holds a line break".
std::string QuotedFault(std::string_view text);

// Why a value of that value type cannot take the text as it would be written, or empty when it
// can: the text must be one word, and a number (of a float, a vector or a frame) writable. The
// writers check values so (the JKL writer also refuses an empty COG value before a given one, which
// would take its place); the setters also refuse an empty text and one longer than MaxValueLength
// (SetValueFault).
std::string ValueTextFault(uint8_t vtype, std::string_view text);
// ValueTextFault, "is empty", for a text longer than MaxValueLength the length fault, and a text
// its type's reader would not give back (TypedValueFault): what a value is refused for where it
// is set.
std::string SetValueFault(uint8_t vtype, std::string_view text);
// Why a text cannot be the value of a COG symbol of that COG type (Values.h) for a word the
// JKL's readers give a meaning where the JKL writes it, or empty when it can: a sound, which the
// JKL's list of sounds holds first on a line of its own, is not "end" nor begins with "SECTION:"
// ("is the word \"end\", which ends a list in the JKL").
std::string CogValueWordFault(uint8_t cogtype, std::string_view text);
// SetValueFault of the value type, then CogValueWordFault of the COG type: what a COG's value is
// refused for where it is set.
std::string CogValueFault(uint8_t cogtype, uint8_t vtype, std::string_view text);
// Why a word cannot be a parameter of a template, which things take into their values in the
// level's files, or empty when it can: "is not of the form name=value", or the fault of its name
// (as a thing value's name, never empty) or of its value (SetValueFault of its value type).
std::string TemplateParameterFault(std::string_view word);
// The longest description of a template: the template file gives it the rest of a line of its
// own after "# DESC: ", and its reader reads lines of TTextFile::MaxLineLength characters.
inline constexpr int MaxTemplateDescriptionLength = 4096 - 8;
class TCOG;
// Why the JKL cannot hold the COG's values, or empty when it can: the game gives a symbol it
// finds no value for its default, which is what an empty value (a symbol without a default that
// was never given one) means at the end of the line; one before a given value would let that
// value take its place: "value 5 (dir) is empty, and value 6 would take its place".
std::string CogValuesFault(const TCOG& cog);
// The CogValuesFault that a change of the COG's values brings: its fault after the change, when
// `before`, its CogValuesFault before the change, is empty; else empty, so that a COG whose script
// gave it such values can be mended one value at a time. What the setters of a COG's values
// refuse a change for.
std::string NewCogValuesFault(const TCOG& cog, const std::string& before);
// The text in double quotes, each control character shown as \xNN; a long text is cut after
// its first 40 characters, marked by "...".
std::string QuotedText(std::string_view text);

// Raises EMoxError "<item>: <field> <fault>: the JKL was not written" (or "the project file")
// for the first value of the sector at position `index` (its values, its vertices, its
// surfaces and their corners) that the file cannot hold, and for a surface that the file's
// reader would drop (fewer than 3 corners, a corner on another sector's vertex) or, in the JKL,
// one of more corners than the game takes.
void CheckSectorWritable(const TJKSector& sector, int index, TLevelFileKind kind);
// Why the level's files cannot hold the geometry of the sector at position `index`, as an
// operation made it, or empty when they can: what CheckSectorWritable refuses of either file but
// the names, and what the JKL writer works out of it (a surface's normal, the sector's box,
// centre and radius, an adjoin's distance) and two of its vertices, apart, that the JKL would
// write as one (FindJoinedVertices). Named as the writers name it, without what they add:
// "Sector 5 surface 2: U, V is not a finite number".
std::string SectorGeometryFault(const TJKSector& sector, int index);
// The same with the sector's colormap, sound and materials: what a sector that comes from
// outside (the clipboard, an import) is checked for.
std::string SectorFault(const TJKSector& sector, int index);
// The first SectorFault of the level's sectors from position `first` on, or empty.
std::string SectorsFault(const TJKLevel& level, int first);
// A sector of a level that the level's files cannot hold: its position and why.
struct TUnwritableSector {
  int Sector = 0;
  std::string Fault;
};
// Every sector of the level that the level's files cannot hold, in order: its SectorFault, or
// else two of its vertices that lie apart but that the JKL writer pools as one through a vertex
// of another sector ("Sector 4 vertices 0 and 2 would be written as one vertex, as the JKL
// joins vertices within 0.0001 of each other"), as Save JKL finds them (JklPooledJoins). What a
// level that comes from outside (an import) is checked for before it takes the open level's
// place.
std::vector<TUnwritableSector> UnwritableSectors(const TJKLevel& level);
// The same for the header, the things and their values, the COGs and their values and the
// lights, and for the project file also the layer names and the layer-visibility line.
void CheckLevelValuesWritable(const TJKLevel& level, TLevelFileKind kind);
class TMoxLight;
// Why the level's files cannot hold the thing at position `index`, in the sector of number
// `sector` (-1: none), or empty when they can: what CheckLevelValuesWritable refuses of a thing
// in either file, and a line the game cannot read (JklLineFault). What a thing that comes from
// outside (the clipboard) is checked for: "Thing 5: X, Y, Z is not a finite number".
std::string ThingFault(const TThing& thing, int index, int sector, bool mots);
// The same for the light at position `index`.
std::string LightFault(const TMoxLight& light, int index);
// Raises EMoxError "<kind> \"<name>\" <fault>: the JKL was not written" for a name the JKL
// writes first on a line of a list (a sound, a template) that its readers would take as a word of
// the format: "end", a word beginning "SECTION:", and for a template "none".
void CheckJklListEntry(std::string_view kind, std::string_view name, bool isTemplate);
// Raises EMoxError "<item>: its line is longer than <N> characters: the JKL was not written" (or
// "the project file") when a line of that length is longer than the file's reader reads:
// MaxJklLineLength for the JKL, MaxMoxLineLength for the project file.
void CheckLineLength(std::string_view item, size_t length, TLevelFileKind kind);
// Raises EMoxError "<item>: its line has <N> fields, more than the <M> the game reads: the JKL
// was not written" for a JKL line of more fields than MaxJklLineFields.
void CheckLineFields(std::string_view item, int fields, bool mots);
// The blank-separated words of a line.
int CountFields(std::string_view line);

// The line the JKL writer gives a thing at position n of the level, in the sector of that
// number (-1: none): "n:", its template twice (in lower case), its position and orientation,
// the sector (MOTS adds -1), and its values as name=text, the names in lower case.
std::string JklThingLine(const TThing& thing, int n, int sector, bool mots);
// The line the JKL writer gives a COG at position n: "n:", its script and the texts of its
// values, an empty one left out.
std::string JklCogLine(const TCOG& cog, int n);
// Why the COG at position n cannot have its value at index k refer to obj (a sector, surface or
// thing of the value's COG type; none for null), or empty when it can: the line the JKL would give
// it then is one the game cannot read ("its line in the JKL would be unreadable: it holds 1023
// characters, more than the 1022 the game reads").
std::string CogReferenceFault(const TCOG& cog, int n, int k, void* obj, bool mots);
// Why the game cannot read the line of a JKL, or empty when it can: "holds <N> characters, more
// than the 1022 the game reads" or "holds <N> fields, more than the <M> the game reads". The
// setters refuse a change that would leave a thing's, a COG's or a template's line so.
std::string JklLineFault(std::string_view line, bool mots);

} // namespace mox
