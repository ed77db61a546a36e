#pragma once
// The line rules of the game's level file (JKL): every line is cut at its first '#', trimmed of
// blanks and control characters, upper-cased, and skipped when empty; "END" ends a section and
// "SECTION:" ends one and names the next (the words of FormatWords.h). Shared by every reader of
// level files.

#include <string>

namespace mox {

class TTextFile;

class TJKLLineReader {
public:
  // Reads from f, which the caller owns and keeps open while the reader is used.
  explicit TJKLLineReader(TTextFile& f) : f_(f) {}

  // The next non-empty line by the rules above. At the end of the file: an empty line, with
  // SectionEnded raised. An "END" line raises SectionEnded and clears Section; a line whose first
  // word is "SECTION:" raises SectionEnded and sets Section to its second word.
  const std::string& ReadLine();

  // True when the file has no more lines.
  bool Eof() const;

  // Reads lines until a section is named, then takes that section: `name` gets it, Section is
  // cleared and SectionEnded lowered, ready for the section's lines. False at the end of the
  // file (a "SECTION:" line that is the file's last line opens nothing).
  bool NextSection(std::string& name);

  // Reads the lines of the current section until it ends.
  void SkipSection();

  TTextFile& File() const { return f_; }

  std::string Section;       // the section named by the last "SECTION:" line, or empty
  bool SectionEnded = false; // raised by "END", "SECTION:" and the end of the file
  int LineNo = 0;            // lines read from the file, empty ones included
  std::string Line;          // the line last returned
  // While KeepCase is raised, Raw holds the line last returned in the case the file held it
  // (cut, trimmed, but not upper-cased): the names of the file's resource lists are kept so.
  bool KeepCase = false;
  std::string Raw;

private:
  TTextFile& f_;
  std::string spill_; // a line that runs past the end of the file's buffer
};

} // namespace mox
