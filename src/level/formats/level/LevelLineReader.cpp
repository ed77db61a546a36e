#include "level/formats/level/LevelLineReader.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/formats/level/FormatWords.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mox {

namespace {

// Blanks and control characters are trimmed from both ends of a level file line.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Copies n characters from src to dst, upper-casing the ASCII letters, eight characters at a
// time: a byte's high bit marks whether it lies from 'a' to 'z' (bytes of 0x80 and above are left
// alone), and 0x20 is taken from the bytes so marked. No sum carries into the next byte.
void CopyUpCaseAscii(char* dst, const char* src, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    const uint64_t low7 = w & ~kHigh;
    const uint64_t fromA = low7 + (0x80 - 'a') * kOnes;     // high bit: at least 'a'
    const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: beyond 'z'
    const uint64_t letters = fromA & ~pastZ & ~w & kHigh;
    w -= letters >> 2;
    std::memcpy(dst + i, &w, 8);
  }
  for (; i < n; ++i)
    dst[i] = UpCaseChar(src[i]);
}

} // namespace

bool TJKLLineReader::Eof() const {
  return f_.Eof();
}

const std::string& TJKLLineReader::ReadLine() {
  while (true) {
    if (f_.Eof()) {
      Line.clear();
      Raw.clear();
      SectionEnded = true;
      return Line;
    }
    // The line is looked at where the file's buffer holds it, and only its part before any
    // '#', without the blanks and control characters at its ends, is copied into a string kept
    // from line to line, upper-cased on the way: reading a level costs no allocation per line.
    std::string_view raw = f_.ReadlnView(spill_);
    ++LineNo;
    const void* hash = raw.empty() ? nullptr : std::memchr(raw.data(), '#', raw.size());
    if (hash) raw = raw.substr(0, static_cast<size_t>(static_cast<const char*>(hash) - raw.data()));
    size_t start = 0, end = raw.size();
    while (start < end && IsTrimmed(raw[start]))
      ++start;
    while (end > start && IsTrimmed(raw[end - 1]))
      --end;
    if (start == end) continue;
    Line.resize(end - start);
    CopyUpCaseAscii(Line.data(), raw.data() + start, end - start);
    if (KeepCase) Raw.assign(raw.data() + start, end - start);
    break;
  }
  if (IsJklEndLine(Line)) {
    SectionEnded = true;
    Section.clear();
  } else if (IsJklSectionLine(Line, Section)) {
    SectionEnded = true;
  }
  return Line;
}

bool TJKLLineReader::NextSection(std::string& name) {
  while (Section.empty() && !f_.Eof())
    ReadLine();
  if (Section.empty() || f_.Eof()) return false;
  name = Section;
  Section.clear();
  SectionEnded = false;
  return true;
}

void TJKLLineReader::SkipSection() {
  while (!SectionEnded)
    ReadLine();
}

} // namespace mox
