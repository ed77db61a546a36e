/*
 * Owns one instance of each picker dialog and forwards every IPickers call to the matching one.
 * The field picker takes modes, and the resource picker takes resources, COG values and the
 * colormap preset.
 */
#include "windows/pickers/PickerDialogs.h"

#include "windows/pickers/FlagEdit.h"
#include "windows/pickers/ResPicker.h"
#include "windows/pickers/SCFieldPicker.h"

namespace mox {

// Built once, so state such as the resource picker's SetCMP preset carries over to its next Pick.
TPickerDialogs::TPickerDialogs(QWidget* parent)
    : flagEdit_(std::make_unique<TFlagEdit>(parent)),
      fieldPicker_(std::make_unique<TSCFieldPicker>(parent)),
      resPicker_(std::make_unique<TResPicker>(parent)) {}

TPickerDialogs::~TPickerDialogs() = default;

TPicked<int32_t> TPickerDialogs::EditFlags(TFlagKind kind, int32_t flags) {
  return flagEdit_->EditFlags(kind, flags);
}

TPicked<int> TPickerDialogs::PickMode(TSurfaceMode kind, int mode) {
  return fieldPicker_->PickMode(kind, mode);
}

TPicked<std::string> TPickerDialogs::PickResource(TResKind kind, const std::string& current) {
  return resPicker_->Pick(kind, current);
}

bool TPickerDialogs::PickCOGValue(int& cogIndex, int& valueIndex, int cogType) {
  return resPicker_->PickCOGValue(cogIndex, valueIndex, cogType);
}

void TPickerDialogs::SetCMP(const std::string& name) {
  resPicker_->SetCMP(name);
}

} // namespace mox
