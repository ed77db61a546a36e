// Reads arbitrary bytes line by line, as every text format is read.
#include "level/files/Files.h"
#include "level/files/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A TFile over the fuzzer's bytes, so no disk is involved.
class TMemoryFile : public mox::TFile {
public:
  TMemoryFile(const uint8_t* data, size_t size)
      : data_(reinterpret_cast<const char*>(data), size) {}
  std::string GetFullName() const override { return "fuzz"; }
  int32_t Fread(void* buffer, int32_t count) override {
    const int32_t n = std::max(0, std::min(count, Fsize() - pos_));
    std::memcpy(buffer, data_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  int32_t Fsize() const override { return static_cast<int32_t>(data_.size()); }
  int32_t Fpos() const override { return pos_; }
  void Fseek(int32_t p) override { pos_ = std::clamp(p, 0, Fsize()); }
  void FClose() override {}

private:
  std::string data_;
  int32_t pos_ = 0;
};

// The lines of the bytes as a text file gives them: ended by LF, CR LF or a CR alone, cut at the
// longest length, no empty line after the last line end.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
      ++end;
    lines.emplace_back(bytes.substr(at, std::min<size_t>(end - at, mox::TTextFile::MaxLineLength)));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    at = end + 1;
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::vector<std::string> expected =
      ExpectedLines(std::string_view(reinterpret_cast<const char*>(data), size));
  // Read as lines, with the comment cut, and as views: each the same lines.
  mox::TLECTextFile text(std::make_unique<TMemoryFile>(data, size));
  mox::TTextFile views(std::make_unique<TMemoryFile>(data, size));
  std::string spill;
  size_t n = 0;
  while (!text.Eof()) {
    const std::string line = text.Readln();
    if (n >= expected.size()) __builtin_trap();
    if (line != expected[n].substr(0, expected[n].find('#'))) __builtin_trap();
    if (views.Eof() || views.ReadlnView(spill) != expected[n]) __builtin_trap();
    ++n;
    (void)text.Progress(200);
  }
  if (n != expected.size() || !views.Eof()) __builtin_trap();
  return 0;
}
