#pragma once
// A resource picker for the tests of the windows that pick names: each kind answers the name set
// for it (none set: cancelled, the current name back), and every pick is recorded.

#include "windows/pickers/Pickers.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace moxtest {

class TScriptedPickers : public mox::IPickers {
public:
  std::map<mox::TResKind, std::string> answers;
  std::vector<std::pair<mox::TResKind, std::string>> picks; // kind and current name

  TScriptedPickers() { mox::SetPickers(this); }
  ~TScriptedPickers() override { mox::SetPickers(nullptr); }
  TScriptedPickers(const TScriptedPickers&) = delete;
  TScriptedPickers& operator=(const TScriptedPickers&) = delete;

  mox::TPicked<int32_t> EditFlags(mox::TFlagKind, int32_t flags) override { return {flags, false}; }
  mox::TPicked<int> PickMode(mox::TSurfaceMode, int mode) override { return {mode, false}; }
  mox::TPicked<std::string> PickResource(mox::TResKind kind, const std::string& current) override {
    picks.emplace_back(kind, current);
    const auto it = answers.find(kind);
    if (it == answers.end()) return {current, false};
    return {it->second, true};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

} // namespace moxtest
