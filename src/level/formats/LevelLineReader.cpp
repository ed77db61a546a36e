#include "level/formats/LevelLineReader.h"

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mox {

namespace {

// Blanks and control characters are trimmed from both ends of a level file line.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Upper-cases the ASCII letters of p[0, n), eight characters at a time: a byte's high bit marks
// whether it lies from 'a' to 'z' (bytes of 0x80 and above are left alone), and 0x20 is taken
// from the bytes so marked. No sum carries into the next byte.
void UpCaseAscii(char* p, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t low7 = w & ~kHigh;
    const uint64_t fromA = low7 + (0x80 - 'a') * kOnes;     // high bit: at least 'a'
    const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: beyond 'z'
    const uint64_t letters = fromA & ~pastZ & ~w & kHigh;
    w -= letters >> 2;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i)
    p[i] = UpCaseChar(p[i]);
}

} // namespace

bool TJKLLineReader::Eof() const {
  return f_.Eof();
}

const std::string& TJKLLineReader::ReadLine() {
  while (true) {
    if (f_.Eof()) {
      Line.clear();
      SectionEnded = true;
      return Line;
    }
    // The line is read into a string kept from line to line and cut, trimmed and upper-cased in
    // place, so that reading a level costs no allocation per line.
    f_.ReadlnTo(Line);
    ++LineNo;
    size_t end = Line.find('#');
    if (end == std::string::npos) end = Line.size();
    size_t start = 0;
    while (start < end && IsTrimmed(Line[start]))
      ++start;
    while (end > start && IsTrimmed(Line[end - 1]))
      --end;
    if (start == end) continue;
    Line.resize(end);
    if (start > 0) Line.erase(0, start);
    UpCaseAscii(Line.data(), Line.size());
    break;
  }
  if (Line == "END") {
    SectionEnded = true;
    Section.clear();
  } else if (Line.starts_with("SECTION:") && GetWord(Line, 1) == "SECTION:") {
    SectionEnded = true;
    Section = GetWord(Line, 2);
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
