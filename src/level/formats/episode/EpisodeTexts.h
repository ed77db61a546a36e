#pragma once
// What the episode file "episode.jk" and the string table "cogstrings.uni" can hold, as one rule
// for their writers and for the windows where the texts are typed: a text is accepted exactly
// when the file's reader gives it back.
// - A text between double quotes (the episode's name, a string's key and text) holds no double
//   quote and no line break, which nothing escapes, and no '#', where both readers cut a line;
//   its line fits the TTextFile::MaxLineLength characters the readers take.
// - A word of a sequence line (its type and file name) is one word of at most kScanTokenCut
//   characters, as the reader scans it: never empty, no blank, no control character, no '#'.

#include <string>
#include <string_view>

namespace mox {

// Why the text cannot stand between the double quotes of a line of either file, or empty when it
// can: "holds a double quote", "holds a line break" or "holds a '#'".
std::string QuotedTextFault(std::string_view text);
// Why the text cannot be a word of a sequence line, or empty when it can: "is empty", "holds a
// blank", "holds a control character", "holds a '#'" or "is longer than 98 characters".
std::string SequenceWordFault(std::string_view text);
// Why a line of that many characters cannot be written, or empty when it can: "is longer than
// <max> characters" with the room the rest of the line leaves it.
std::string QuotedLengthFault(std::string_view text, size_t restOfLine);

// The message that refuses a text typed for a file: "<what> <fault>, which <file> cannot store"
// ("The level name holds a '#', which cogstrings.uni cannot store"), or empty without a fault.
std::string TextRefusal(std::string_view what, std::string_view fault, std::string_view file);

} // namespace mox
