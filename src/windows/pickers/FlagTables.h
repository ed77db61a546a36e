#pragma once
// The meaning of each bit of the six kinds of flag word, and the 32 labelled boxes of the flag
// editor as plain state: captions, hints and check marks, to and from a flag word.

#include "windows/pickers/Pickers.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace mox {

// A named bit: its caption and its hint (empty when the bit has none).
struct TFlagName {
  int Bit;
  const char* Caption;
  const char* Hint;
};

// The named bits of a kind of flag word, by rising bit number.
std::span<const TFlagName> FlagTable(TFlagKind kind);

// The caption of a bit that has no name: "Unknown/Unused (Flag %d)" with its number.
std::string UnknownFlagCaption(int bit);

// The flag editor's 32 boxes; box i stands for bit i.
class TFlagBoxes {
public:
  static constexpr int kBits = 32;

  // Every box gets the caption of an unnamed bit and an empty hint.
  void ResetCaptions();
  // Names a bit: caption and hint. Bits outside 0..31 are ignored.
  void SetFlagName(int bit, const std::string& caption, const std::string& hint);
  // Names a bit with a caption; the hint stays empty.
  void SetFlagCaption(int bit, const std::string& caption);
  // ResetCaptions, then the names of the kind's table.
  void NameFlags(TFlagKind kind);
  // Box i is checked exactly when bit i of flags is set.
  void SetFlags(int32_t flags);
  // The word whose bit i is set exactly when box i is checked.
  int32_t GetFlags() const;

  std::array<std::string, kBits> Captions;
  std::array<std::string, kBits> Hints;
  std::array<bool, kBits> Checked{};
};

} // namespace mox
