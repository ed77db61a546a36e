#pragma once
// The pickers of the running editor: the flag editor, the surface mode picker and the resource
// picker, created once at start-up and reused, behind the call API of IPickers.

#include "windows/pickers/Pickers.h"

#include <memory>

class QWidget;

namespace mox {

class TFlagEdit;
class TResPicker;
class TSCFieldPicker;

class TPickerDialogs : public IPickers {
public:
  // The dialogs are centred on parent (not owned; may be none). They are owned here, so this
  // must go before parent does.
  explicit TPickerDialogs(QWidget* parent = nullptr);
  ~TPickerDialogs() override;

  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t flags) override;
  TPicked<int> PickMode(TSurfaceMode kind, int mode) override;
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override;
  bool PickCOGValue(int& cogIndex, int& valueIndex, int cogType) override;
  void SetCMP(const std::string& name) override;

  TFlagEdit& FlagEdit() { return *flagEdit_; }
  TSCFieldPicker& FieldPicker() { return *fieldPicker_; }
  TResPicker& ResPicker() { return *resPicker_; }

private:
  std::unique_ptr<TFlagEdit> flagEdit_;
  std::unique_ptr<TSCFieldPicker> fieldPicker_;
  std::unique_ptr<TResPicker> resPicker_;
};

} // namespace mox
