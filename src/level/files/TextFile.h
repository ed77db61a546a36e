#pragma once
// Buffered line reading over any TFile, so that every text format is read the same way from a
// folder or from inside a container. Lines end with LF, CR LF or a CR alone and are cut at 4096
// characters (a reader may ask for a longer limit).

#include "level/files/Files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

class TTextFile {
public:
  // The largest read; a smaller file gets a buffer of its own size.
  static constexpr int BufferSize = 64 * 1024;
  static constexpr int MaxLineLength = 4096;

  // Takes ownership of the file, seeks it to 0 and fills the buffer. Lines are cut at maxLine
  // characters.
  explicit TTextFile(std::unique_ptr<TFile> file, int maxLine = MaxLineLength);
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;
  virtual ~TTextFile() = default;

  // Closes the underlying file (reporting a failure to close).
  void FClose();
  std::string GetFullName() const;
  int32_t FSize() const;
  // Position in the file of the next unread character.
  int32_t FPos() const;
  // FPos scaled to 0..total (loaders step their progress bars with Progress(200)); computed in
  // 64 bits, and 0 for an empty file.
  int32_t Progress(int32_t total) const;

  // The next line; past the end the empty string. Every call counts in LineNo.
  std::string Readln();
  // The same into `line`, whose storage is reused: readers of large files read every line
  // into one string.
  virtual void ReadlnTo(std::string& line);
  // The next line as a view, for readers that look at a line before they keep any of it: into
  // the file's own buffer when the line lies in it, else into `spill`. The view stays valid
  // until the next read. Lines and LineNo as ReadlnTo gives them.
  std::string_view ReadlnView(std::string& spill);
  // True as soon as the last line has been read: every byte of the buffer is taken and the file
  // has no more (or its last read gave nothing).
  bool Eof() const { return BufPos == BufLen && FileLeft == 0; }

  // The number of Readln calls so far (readers quote it as the current line number).
  int32_t LineNo = 0;

protected:
  void FillBuffer();
  // Passes over the rest of the line and its line end.
  void SkipEol();
  // Passes over the line end at BufPos: a LF, a CR, or a CR and its LF.
  void PassEol();
  // Index of the first line end (LF or CR) at or after from, or -1.
  int FindEol(int from);
  // Index of the first byte c at or after from, or -1; `known` keeps the last answer for the
  // buffer (-2 while there is none), so that each byte is searched once for each kind.
  int FindByte(char c, int from, int& known);

  std::unique_ptr<TFile> f;
  int32_t BufPos = 0;
  int32_t BufLen = 0;
  int64_t FileLeft = 0;            // bytes of the file after the buffer
  int64_t ReadPos = 0;             // bytes read from the file (its position, as it is read from 0)
  int64_t OpenSize = 0;            // the file's size when it was opened
  int32_t Capacity = 0;            // bytes a fill reads at most
  int32_t MaxLine = MaxLineLength; // characters of a line kept; the rest of it is passed over
  std::unique_ptr<char[]> Buffer;  // Capacity bytes and a terminating NUL
  int NextLF = -2;                 // the last search's answer for a LF, for a CR
  int NextCR = -2;
};

// A TTextFile whose lines lose their '#' comment: each line is cut before its first '#'.
// Leading and trailing blanks are left for the caller.
class TLECTextFile : public TTextFile {
public:
  using TTextFile::TTextFile;
  void ReadlnTo(std::string& line) override;
};

} // namespace mox
