/*
 * Checks texts typed for episode.jk and cogstrings.uni against what their readers give back. Each
 * check answers a fault phrase, or an empty string when the text passes, and TextRefusal turns a
 * non-empty fault into the message that refuses the text.
 */
#include "level/formats/episode/EpisodeTexts.h"

#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/formats/level/WriteGuards.h"

namespace mox {

namespace {
constexpr char kHash[] = "holds a '#'";
} // namespace

std::string QuotedTextFault(std::string_view text) {
  // QuotedFault is asked first, so a text holding both a double quote and a '#' reports the quote.
  if (std::string fault = QuotedFault(text); !fault.empty()) return fault;
  if (text.find('#') != std::string_view::npos) return kHash;
  return {};
}

std::string SequenceWordFault(std::string_view text) {
  if (text.empty()) return "is empty";
  // A '#' starts the comment the reader cuts; the rest is a word as the level's files need one.
  if (text.find('#') != std::string_view::npos) return kHash;
  if (std::string fault = WordFault(text); !fault.empty()) return fault;
  // The length check comes last, so a long word that also holds a blank reports the blank.
  return LengthFault(text, static_cast<int>(kScanTokenCut));
}

std::string QuotedLengthFault(std::string_view text, size_t restOfLine) {
  const size_t max = static_cast<size_t>(TTextFile::MaxLineLength);
  // The room is MaxLineLength minus what the rest of the line takes; a rest at or past the maximum
  // gives room 0 instead of letting the unsigned subtraction wrap round to a huge limit.
  return LengthFault(text, restOfLine >= max ? 0 : static_cast<int>(max - restOfLine));
}

std::string TextRefusal(std::string_view what, std::string_view fault, std::string_view file) {
  // Any check's result can be passed straight in: no fault, no message.
  if (fault.empty()) return {};
  return std::string(what) + " " + std::string(fault) + ", which " + std::string(file) +
         " cannot store";
}

} // namespace mox
