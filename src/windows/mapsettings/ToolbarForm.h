#pragma once
// The Map Settings window: a tool window over TToolbar with the step boxes on their pages, the
// shape list, "Stay On Top", "Set as default" and the layer list with its buttons. It forwards
// every event to the logic and shows what the logic writes; its placement and stay-on-top
// state are kept in the settings.

#include "windows/mapsettings/Toolbar.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace mox {

class TToolbarForm : public QWidget, public IToolbarView {
  Q_OBJECT
public:
  // Builds the window, restores its placement and stay-on-top state, attaches it to the logic
  // and lists the prefab shapes.
  explicit TToolbarForm(TToolbar& toolbar, QWidget* parent = nullptr);
  // Detaches from the logic; stores the placement when FormDestroy was not called.
  ~TToolbarForm() override;
  // Stores the placement and the stay-on-top state in the settings (once), while the window
  // still has its geometry.
  void FormDestroy();

  QComboBox* StepCombo(TStepBox box) const { return steps_[static_cast<size_t>(box)]; }
  // The drop of the selected rows onto a row (the row count: below the last row).
  void DropOnRow(int row);

  // IToolbarView
  std::string StepText(TStepBox box) const override;
  void SetStepText(TStepBox box, const std::string& text) override;
  void SetSnapToGrid(bool checked) override;
  void SetGridStepEnabled(bool enabled) override;
  void SetShapeNames(const std::vector<std::string>& names) override;
  int ShapeIndex() const override;
  void SetShapeIndex(int index) override;
  std::string ShapeText() const override;
  void ShowLayers(const std::vector<TLayerRow>& rows) override;
  void AddLayerRow(const TLayerRow& row) override;
  void SetLayerMark(int row, bool visible) override;
  void SetLayerName(int row, const std::string& name) override;
  std::vector<int> SelectedLayers() const override;
  void FocusLayers() override;

  QWidget* Panel2;
  QTabWidget* PGStuff;
  QCheckBox* CBGrid;
  QComboBox* CBShapes;
  QCheckBox* CBOnTop;
  QPushButton* BNSave;
  QTreeWidget* LVLayers;
  QWidget* Panel1;
  QPushButton* BNShow;
  QPushButton* BNHide;
  QPushButton* BNDel;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first showing without a stored placement puts the window beside the main window's
  // right edge, or at the right of its map, clear of its menu bar and tool bar.
  void showEvent(QShowEvent* event) override;

private:
  QComboBox* MakeStepCombo(const TStepBoxRow& row);
  QWidget* MakePage(const char* page);
  QTreeWidgetItem* MakeLayerItem(const TLayerRow& row);

  TToolbar& toolbar_;
  std::array<QComboBox*, 10> steps_{};
  bool destroyed_ = false;
  bool placed_ = false; // a stored placement was applied, or the default one
};

} // namespace mox
