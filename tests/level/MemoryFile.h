#pragma once
// A file of bytes in memory for the tests of readers: it reads what it holds, and may claim a
// size other than that (as a file that shrank after it was opened).

#include "level/files/Files.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace moxtest {

class TMemoryFile : public mox::TFile {
public:
  explicit TMemoryFile(std::string bytes, std::string name = "memory", int32_t claimedSize = -1)
      : bytes_(std::move(bytes)), name_(std::move(name)),
        size_(claimedSize >= 0 ? claimedSize : static_cast<int32_t>(bytes_.size())) {}

  std::string GetFullName() const override { return name_; }
  std::string GetShortName() const override { return name_; }
  int32_t Fread(void* buffer, int32_t count) override {
    const int32_t left = std::max<int32_t>(0, static_cast<int32_t>(bytes_.size()) - pos_);
    const int32_t n = std::clamp(count, 0, left);
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  int32_t Fsize() const override { return size_; }
  int32_t Fpos() const override { return pos_; }
  void Fseek(int32_t position) override { pos_ = position; }
  void FClose() override {}

private:
  std::string bytes_;
  std::string name_;
  int32_t size_;
  int32_t pos_ = 0;
};

} // namespace moxtest
