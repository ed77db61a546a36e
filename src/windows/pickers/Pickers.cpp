/*
 * Keeps a process-wide pointer to the installed IPickers and falls back to a static TNoPickers
 * that answers every call as cancelled.
 */
#include "windows/pickers/Pickers.h"

#include "windows/pickers/ModeTables.h"

namespace mox {

namespace {

// Answers every call as a cancelled dialog would.
class TNoPickers : public IPickers {
public:
  TPicked<int32_t> EditFlags(TFlagKind, int32_t flags) override { return {flags, false}; }
  TPicked<int> PickMode(TSurfaceMode kind, int mode) override {
    // Even cancelled, a mode comes back limited to the picker's range, as TPicked states for
    // modes.
    return {LimitMode(kind, mode), false};
  }
  TPicked<std::string> PickResource(TResKind, const std::string& current) override {
    return {current, false};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

TNoPickers noPickers;
IPickers* installed = nullptr;

} // namespace

void SetPickers(IPickers* pickers) {
  installed = pickers;
}

IPickers& Pickers() {
  return installed ? *installed : noPickers;
}

} // namespace mox
