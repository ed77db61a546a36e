#pragma once
// A clipboard in memory for the copy and paste tests: one block per format, emptied by each
// write, as the system clipboard is.

#include "editor/main/ClipboardLink.h"

#include <map>
#include <string>
#include <vector>

namespace mox::test {

class TFakeClipboard : public IClipboard {
public:
  bool HasFormat(const std::string& format) override { return data.count(format) != 0; }
  bool GetData(const std::string& format, std::vector<uint8_t>& out) override {
    auto it = data.find(format);
    if (it == data.end()) return false;
    out = it->second;
    return true;
  }
  void SetData(const std::string& format, const std::vector<uint8_t>& block) override {
    data.clear();
    data[format] = block;
  }
  std::map<std::string, std::vector<uint8_t>> data;
};

} // namespace mox::test
