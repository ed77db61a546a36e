#pragma once
// The words the level's files give a meaning where a name could stand, in one table: the JKL's
// readers (the game's loader and the editor's own) and the project file's reader look for them,
// the JKL writer's lists and templates take "none" for no name, and the write rule refuses a name
// exactly where a reader would take it as one of these words (WriteGuards.h). The JKL reader
// upper-cases its lines first; the game's loader compares without regard to case.
//
// | word       | where                                  | what it means there                  |
// |------------|----------------------------------------|--------------------------------------|
// | "end"      | first word of a line of the JKL        | the game ends the list; the editor's |
// |            |                                        | reader ends the section at the word  |
// |            |                                        | alone on its line                    |
// | "SECTION:" | start of a line of the JKL             | the game starts a section at a first |
// |            |                                        | word that begins with it; the        |
// |            |                                        | editor's reader at the word itself,  |
// |            |                                        | named by the next word               |
// | "none"     | a template, a parent, a resource name  | no name: the JKL's lists leave it    |
// |            | of the JKL's lists                     | out, a parent "none" ends the chain  |
// | "end"      | a line of the project file             | ends the section                     |
// | "SEC:"     | first word of a line of the project    | opens the section named by the next  |
// |            | file                                   | word (exact case)                    |
// | "-"        | a name the project file writes as a    | the empty name                       |
// |            | word                                   |                                      |

#include <span>
#include <string>
#include <string_view>

namespace mox {

// Where a word of the table has its meaning.
enum class TWordPlace {
  JklLineStart, // the first word of a line of the JKL, where a list's name stands
  LevelName,    // a template, a parent or a name the JKL's resource lists take
  MoxLine,      // a line of the project file
  MoxLineStart, // the first word of a line of the project file
  MoxWord,      // a name the project file writes as one word
};

struct TFormatWord {
  std::string_view word;
  TWordPlace place;
  bool prefix;    // a text that begins with the word has its meaning (else the word itself)
  bool exactCase; // compared with regard to case
  // Why a name cannot be it, for messages: "is the word \"end\", which ends a list in the JKL".
  const char* fault;
};

// The whole table, in the order above.
std::span<const TFormatWord> FormatWords();

// The project file's text of an empty name.
inline constexpr std::string_view kMoxNoName = "-";
// The name that stands for none: a template's parent of a root, a template or resource not given.
inline constexpr std::string_view kNoName = "none";

// ---- the readers' questions ----

// The JKL reader's, on an upper-cased line trimmed of its comment and blanks: whether the line
// ends its section ("END" alone); whether it opens one (a first word "SECTION:"), with the name
// it gives (its second word).
bool IsJklEndLine(std::string_view line);
bool IsJklSectionLine(std::string_view line, std::string& section);
// The game's loader's, on the first word of a line (any case): whether it ends the list the line
// stands in, and whether it starts a section.
bool GameEndsListAt(std::string_view firstWord);
bool GameStartsSectionAt(std::string_view firstWord);
// The project reader's: whether a line (its comment cut) ends a section; whether a first word
// opens one; whether a word is the empty name.
bool IsMoxEndLine(std::string_view line);
bool IsMoxSectionWord(std::string_view word);
bool IsMoxNoName(std::string_view word);
// Whether a template, parent or resource name is "none" (any case).
bool IsNoName(std::string_view name);

// ---- the write rule's questions ----

// Why a name cannot stand first on a line of a list of the JKL (a sound, a template), or empty
// when it can: "is the word \"end\", which ends a list in the JKL", "begins with \"SECTION:\",
// which starts a section of the JKL".
std::string JklLineStartFault(std::string_view name);
// Why a name cannot be a template or a resource of the JKL's lists, or empty when it can: "is the
// word \"none\", which the JKL's lists take as no name".
std::string NoNameFault(std::string_view name);
// Why a word cannot be a name the project file writes as a word: "is \"-\", which the project
// file reads as no name".
std::string MoxWordFault(std::string_view name);

} // namespace mox
