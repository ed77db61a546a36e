#pragma once
// The surface mode picker: a modal dialog offering the geometry, lighting or texturing modes of
// a surface as a radio group; called with the current mode, it returns the chosen one.

#include "windows/pickers/ModeTables.h"

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace mox {

class TSCFieldPicker : public QDialog {
public:
  explicit TSCFieldPicker(QWidget* parent = nullptr);

  // Each offers its modes with the given one (limited to the last index) selected: on OK the
  // index of the selected item, else the limited mode.
  int PickGeo(int mode) { return PickMode(TSurfaceMode::Geo, mode).Value; }
  int PickLightMode(int mode) { return PickMode(TSurfaceMode::Light, mode).Value; }
  int PickTex(int mode) { return PickMode(TSurfaceMode::Tex, mode).Value; }
  TPicked<int> PickMode(TSurfaceMode kind, int mode);

  // The form's and the radio group's caption.
  void SetCaptions(const std::string& text);
  void ClearItems();
  void AddItem(const std::string& text);
  // Selects the item at index; an index outside the items selects none.
  void SelectItem(int index);
  // The index of the selected item, or -1.
  int ItemIndex() const;
  int ItemCount() const { return static_cast<int>(items_.size()); }
  QRadioButton* Item(int index) const { return items_.at(static_cast<size_t>(index)); }

  QGroupBox* RGItems;
  QPushButton* BNOK;
  QPushButton* BNCancel;

private:
  QButtonGroup* group_;
  QVBoxLayout* itemLayout_;
  std::vector<QRadioButton*> items_;
};

} // namespace mox
