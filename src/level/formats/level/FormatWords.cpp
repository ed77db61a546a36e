/*
 * Answers the readers' and writer's questions about reserved words from one table. Each entry says
 * where a word counts, whether a text merely beginning with it counts, and whether case matters.
 * The named references below pick entries by position, so reordering kWords changes which word
 * each question uses, and FaultAt reports the first matching entry of a place.
 */
#include "level/formats/level/FormatWords.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"

#include <array>

namespace mox {

namespace {

constexpr std::array<TFormatWord, 6> kWords = {{
    {"end", TWordPlace::JklLineStart, false, false,
     "is the word \"end\", which ends a list in the JKL"},
    {"SECTION:", TWordPlace::JklLineStart, true, false,
     "begins with \"SECTION:\", which starts a section of the JKL"},
    {kNoName, TWordPlace::LevelName, false, false,
     "is the word \"none\", which the JKL's lists take as no name"},
    {"end", TWordPlace::MoxLine, false, false, "is the word \"end\", which ends a section"},
    {"SEC:", TWordPlace::MoxLineStart, false, true, "is the word \"SEC:\", which opens a section"},
    {kMoxNoName, TWordPlace::MoxWord, false, true,
     "is \"-\", which the project file reads as no name"},
}};

bool Matches(const TFormatWord& w, std::string_view text) {
  if (w.prefix) {
    if (text.size() < w.word.size()) return false;
    // Only the word's length is compared, so "SECTION:FOO" matches "SECTION:", while a text
    // shorter than the word never matches.
    text = text.substr(0, w.word.size());
  }
  return w.exactCase ? text == w.word : SameText(text, w.word);
}

constexpr const TFormatWord& kJklEnd = kWords[0];
constexpr const TFormatWord& kJklSection = kWords[1];
constexpr const TFormatWord& kNone = kWords[2];
constexpr const TFormatWord& kMoxEnd = kWords[3];
constexpr const TFormatWord& kMoxSection = kWords[4];
constexpr const TFormatWord& kMoxDash = kWords[5];

// The first fault of the words of that place that the name is, or empty.
std::string FaultAt(TWordPlace place, std::string_view name) {
  // For JklLineStart two entries apply, and "end" is checked before "SECTION:".
  for (const TFormatWord& w : kWords)
    if (w.place == place && Matches(w, name)) return w.fault;
  return {};
}

} // namespace

std::span<const TFormatWord> FormatWords() {
  return kWords;
}

bool IsJklEndLine(std::string_view line) {
  // The editor's reader takes the word alone on its line (which it has upper-cased).
  return SameText(line, kJklEnd.word);
}

bool IsJklSectionLine(std::string_view line, std::string& section) {
  const std::string_view word = kJklSection.word;
  // Unlike GameStartsSectionAt, this needs the first word itself to equal "SECTION:", case
  // included, since the reader has upper-cased the line. A first word such as "SECTION:FOO" passes
  // the game's prefix test but not this one.
  if (!line.starts_with(word) || GetWord(line, 1) != word) return false;
  section = GetWord(line, 2);
  return true;
}

bool GameEndsListAt(std::string_view firstWord) {
  return Matches(kJklEnd, firstWord);
}

bool GameStartsSectionAt(std::string_view firstWord) {
  return Matches(kJklSection, firstWord);
}

bool IsMoxEndLine(std::string_view line) {
  return Matches(kMoxEnd, line);
}

bool IsMoxSectionWord(std::string_view word) {
  return Matches(kMoxSection, word);
}

bool IsMoxNoName(std::string_view word) {
  return Matches(kMoxDash, word);
}

bool IsNoName(std::string_view name) {
  return Matches(kNone, name);
}

std::string JklLineStartFault(std::string_view name) {
  return FaultAt(TWordPlace::JklLineStart, name);
}

std::string NoNameFault(std::string_view name) {
  return FaultAt(TWordPlace::LevelName, name);
}

std::string MoxWordFault(std::string_view name) {
  return FaultAt(TWordPlace::MoxWord, name);
}

} // namespace mox
