/*
 * Out-of-line members of TTextWriter: the buffer of kFlushSize plus kSlack characters is allocated
 * once. Flush and Long hand text to the replacing file, and written_ counts every character sent.
 * Commit flushes before it commits.
 */
#include "level/files/TextWriter.h"

#include "level/files/Files.h"

namespace mox {

TTextWriter::TTextWriter(const std::string& path, TReplacingBackup backup)
    : TTextWriter(TDiskName{ResolveDiskPath(path)}, std::move(backup)) {}

TTextWriter::TTextWriter(const TDiskName& path, TReplacingBackup backup)
    : out_(path.Path, std::move(backup)), buf_(new char[kFlushSize + kSlack]) {}

TTextWriter::~TTextWriter() = default;

TTextWriter& TTextWriter::Long(std::string_view s) {
  // The buffered text must be flushed first so that it lands in the file ahead of s.
  Flush();
  out_.Write(s);
  written_ += s.size();
  return *this;
}

void TTextWriter::Flush() {
  out_.Write(std::string_view(buf_.get(), size_));
  written_ += size_;
  size_ = 0;
}

void TTextWriter::Commit() {
  Flush();
  out_.Commit();
}

void WriteTextFile(const std::string& path, std::string_view text) {
  TTextWriter writer(path);
  writer.Write(text);
  writer.Commit();
}

} // namespace mox
