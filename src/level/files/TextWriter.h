#pragma once
// Buffered output of a text file whose lines end with CR LF. The text goes to a temporary file
// beside the target (TReplacingFile); Commit puts it in the target's place, and a writer
// destroyed without Commit removes the temporary file, so a failed write never leaves the target
// half-written.

#include "level/base/TextUtils.h"
#include "level/files/ReplacingFile.h"

#include <string>
#include <string_view>

namespace mox {

class TTextWriter {
public:
  // Creates the temporary file in the target's folder (the path goes through the disk mapping
  // of the file layer). Raises EInOutError when it cannot be created.
  explicit TTextWriter(const std::string& path);
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;
  ~TTextWriter();

  // Writes text and then CR LF.
  void WriteLine(std::string_view text);
  // Writes text as it is.
  void Write(std::string_view text);
  // Writes a line formatted by SPrintF, with no text of its own in between.
  template <class... A> void WriteLineF(std::string_view format, const A&... args) {
    SPrintFTo(buf_, format, args...);
    EndLine();
  }
  // The text not yet written, for a writer that builds a line in place; EndLine ends it.
  std::string& Pending() { return buf_; }
  // Writes CR LF.
  void EndLine() {
    buf_.append("\r\n", 2);
    if (buf_.size() >= kFlushSize) Flush();
  }
  // Writes out the rest, closes the file and renames it over the target. Raises EInOutError on
  // failure (the target is then left as it was).
  void Commit();

  // The target as mapped for the disk.
  const std::string& TargetPath() const { return out_.Target(); }

private:
  static constexpr size_t kFlushSize = 1 << 20;

  void Flush();

  TReplacingFile out_;
  std::string buf_;
};

} // namespace mox
