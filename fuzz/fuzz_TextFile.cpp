// Reads arbitrary bytes line by line, as every text format is read.
#include "level/files/Files.h"
#include "level/files/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  mox::TLECTextFile text(std::make_unique<TMemoryFile>(data, size));
  int64_t total = 0;
  while (!text.Eof()) {
    const std::string line = text.Readln();
    if (line.size() > static_cast<size_t>(mox::TTextFile::MaxLineLength)) __builtin_trap();
    total += static_cast<int64_t>(line.size());
    (void)text.Progress(200);
  }
  if (total > static_cast<int64_t>(size)) __builtin_trap();
  return 0;
}
