#pragma once
// The flag editor: a modal dialog that shows the 32 bits of a flag word as 32 check boxes
// labelled with the meaning of each bit for one kind of flag word, bits 0 to 15 in the left
// column and 16 to 31 in the right one; each box's hint is its tool tip.

#include "windows/pickers/FlagTables.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QPushButton;

namespace mox {

class TFlagEdit : public QDialog {
public:
  explicit TFlagEdit(QWidget* parent = nullptr);

  // Each names the bits of its kind, checks the boxes of the set bits and runs the dialog: on OK
  // the word of the checked boxes, else the flags given, bit for bit.
  int32_t EditSectorFlags(int32_t flags) { return EditFlags(TFlagKind::Sector, flags).Value; }
  int32_t EditSurfaceFlags(int32_t flags) { return EditFlags(TFlagKind::Surface, flags).Value; }
  int32_t EditAdjoinFlags(int32_t flags) { return EditFlags(TFlagKind::Adjoin, flags).Value; }
  int32_t EditThingFlags(int32_t flags) { return EditFlags(TFlagKind::Thing, flags).Value; }
  int32_t EditFaceFlags(int32_t flags) { return EditFlags(TFlagKind::Face, flags).Value; }
  int32_t EditLightFlags(int32_t flags) { return EditFlags(TFlagKind::Light, flags).Value; }
  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t flags);

  // Every box captioned "Unknown/Unused (Flag %d)" with its bit, without a hint.
  void ResetCaptions();
  void SetFlagName(int bit, const std::string& caption, const std::string& hint);
  void SetFlagCaption(int bit, const std::string& caption);
  // Box i checked exactly when bit i is set.
  void SetFlags(int32_t flags);
  // The word of the checked boxes.
  int32_t GetFlags() const;

  // The boxes by bit number.
  std::array<QCheckBox*, TFlagBoxes::kBits> Bits{};
  QPushButton* BNOK;
  QPushButton* BNCancel;

private:
  // Shows the captions and hints of boxes_ on the check boxes.
  void ShowNames();

  TFlagBoxes boxes_;
};

} // namespace mox
