#pragma once
// Buffered output of a text file whose lines end with CR LF. The text goes to a temporary file
// beside the target (TReplacingFile); Commit puts it in the target's place, and a writer
// destroyed without Commit removes the temporary file, so a failed write never leaves the target
// half-written.
//
// The writers of the large formats build their lines in place: Int, Hex, Decimals, Str and Char
// append one field each through the formatter's own number writers (the conversions %d, %x,
// %.Nf and %s of SPrintF), straight into the buffer.

#include "level/base/FloatText.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/files/ReplacingFile.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace mox {

class TTextWriter {
public:
  // Creates the temporary file in the target's folder (the path goes through the disk mapping
  // of the file layer). Raises EInOutError when it cannot be created. With a backup, Commit
  // keeps the file it replaces under the backup's name (TReplacingFile).
  explicit TTextWriter(const std::string& path, TReplacingBackup backup = {});
  // The same for the disk file that path names as it stands.
  explicit TTextWriter(const TDiskName& path, TReplacingBackup backup = {});
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;
  ~TTextWriter();

  // Writes text and then CR LF.
  void WriteLine(std::string_view text) {
    Str(text);
    EndLine();
  }
  // Writes text as it is.
  void Write(std::string_view text) { Str(text); }
  // Writes a line formatted by SPrintF, with no text of its own in between.
  template <class... A> void WriteLineF(std::string_view format, const A&... args) {
    line_.clear();
    SPrintFTo(line_, format, args...);
    WriteLine(line_);
  }

  // One field of a line built in place: as SPrintF writes %d, %x and %.Nf (decimals 1 to 6)
  // and as %s or literal text writes a string.
  TTextWriter& Int(long long v) {
    size_ = static_cast<size_t>(WriteInt(Room(kFieldRoom), v) - buf_.get());
    return *this;
  }
  TTextWriter& Hex(long long v) {
    size_ = static_cast<size_t>(WriteHex(Room(kFieldRoom), v) - buf_.get());
    return *this;
  }
  TTextWriter& Decimals(double v, int decimals) {
    size_ = static_cast<size_t>(WriteDecimals(Room(kFieldRoom), v, decimals) - buf_.get());
    return *this;
  }
  TTextWriter& Str(std::string_view s) {
    if (s.size() > kSlack) return Long(s);
    char* p = Room(s.size());
    // Most pieces are a blank, a tab or a short word: a loop beats a call for them.
    for (char c : s)
      *p++ = c;
    size_ += s.size();
    return *this;
  }
  TTextWriter& Char(char c) {
    *Room(1) = c;
    ++size_;
    return *this;
  }
  // Writes CR LF.
  TTextWriter& EndLine() {
    char* p = Room(2);
    p[0] = '\r';
    p[1] = '\n';
    size_ += 2;
    lineStart_ = written_ + size_;
    if (size_ >= kFlushSize) Flush();
    return *this;
  }
  // The characters of the line being written: those since the last EndLine (a text written with
  // Write counts whole, its own line ends included).
  size_t LineLength() const { return written_ + size_ - lineStart_; }

  // Writes out the rest, closes the file and renames it over the target. Raises EInOutError on
  // failure, or ESaveStopped when the backup's OnFail said no (the target is then left as it
  // was).
  void Commit();

  // The target as mapped for the disk.
  const std::string& TargetPath() const { return out_.Target(); }

private:
  // The buffer is written out once it holds this much; a field never needs more than the slack
  // beyond it.
  static constexpr size_t kFlushSize = 1 << 20;
  static constexpr size_t kSlack = 1 << 12;
  static constexpr size_t kFieldRoom = 48; // the most a number conversion writes

  // The end of the text, with room for n more characters.
  char* Room(size_t n) {
    if (kFlushSize + kSlack - size_ < n) Flush();
    return buf_.get() + size_;
  }
  TTextWriter& Long(std::string_view s);
  void Flush();

  TReplacingFile out_;
  std::unique_ptr<char[]> buf_;
  size_t size_ = 0;
  size_t written_ = 0;   // the characters written out before the buffer's
  size_t lineStart_ = 0; // where the line being written starts, counted as written_
  std::string line_;     // the text of WriteLineF
};

// Writes a whole text (its lines already ended by CR LF) into path through a TTextWriter; raises
// EInOutError when it cannot be written, and the old file is then left as it was.
void WriteTextFile(const std::string& path, std::string_view text);

} // namespace mox
