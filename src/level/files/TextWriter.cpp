#include "level/files/TextWriter.h"

#include "level/files/Files.h"

namespace mox {

namespace {

constexpr size_t kFlushSize = 64 * 1024;

} // namespace

TTextWriter::TTextWriter(const std::string& path) : out_(ResolveDiskPath(path)) {}

TTextWriter::~TTextWriter() = default;

void TTextWriter::Write(std::string_view text) {
  buf_.append(text);
  if (buf_.size() >= kFlushSize) Flush();
}

void TTextWriter::WriteLine(std::string_view text) {
  buf_.append(text);
  buf_.append("\r\n");
  if (buf_.size() >= kFlushSize) Flush();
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
