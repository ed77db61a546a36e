#include "level/formats/LevelLineReader.h"

#include "level/base/StringList.h"
#include "level/files/TextFile.h"
#include "level/base/TextUtils.h"

#include <string_view>

namespace mox {

namespace {

// Blanks and control characters are trimmed from both ends of a level file line.
bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsTrimmed(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(s.back()))
    s.remove_suffix(1);
  return s;
}

} // namespace

bool TJKLLineReader::Eof() const {
  return f_.Eof();
}

const std::string& TJKLLineReader::ReadLine() {
  Line.clear();
  while (Line.empty()) {
    if (f_.Eof()) {
      SectionEnded = true;
      return Line;
    }
    // The line is read into a string kept from line to line and upper-cased in place, so that
    // reading a level costs no allocation per line.
    f_.ReadlnTo(raw_);
    ++LineNo;
    std::string_view kept(raw_);
    const size_t hash = kept.find('#');
    if (hash != std::string_view::npos) kept = kept.substr(0, hash);
    kept = Trim(kept);
    Line.assign(kept);
    for (char& c : Line)
      c = UpCaseChar(c);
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
