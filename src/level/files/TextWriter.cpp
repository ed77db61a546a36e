#include "level/files/TextWriter.h"

#include "level/files/Files.h"

namespace mox {

TTextWriter::TTextWriter(const std::string& path) : out_(ResolveDiskPath(path)) {
  buf_.reserve(kFlushSize + 4096);
}

TTextWriter::~TTextWriter() = default;

void TTextWriter::Write(std::string_view text) {
  buf_.append(text);
  if (buf_.size() >= kFlushSize) Flush();
}

void TTextWriter::WriteLine(std::string_view text) {
  buf_.append(text);
  EndLine();
}

void TTextWriter::Flush() {
  out_.Write(buf_);
  buf_.clear();
}

void TTextWriter::Commit() {
  Flush();
  out_.Commit();
}

} // namespace mox
