#pragma once
// The Placed Cogs window: the list of the level's COG scripts with their values, the value grid
// of the selected one and the buttons below. The list, the grid and the commands are
// TPlacedCogs'; this is the thin Qt form over them.

#include "windows/cogs/PlacedCogs.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace mox {

class TFieldGrid;
class TMoxMain;

class TCogForm : public QWidget, public ICogView {
  Q_OBJECT
public:
  // Installs the window's logic as the main window's Placed COGs operations; the main window
  // must outlive the form.
  explicit TCogForm(TMoxMain& main, QWidget* parent = nullptr);
  ~TCogForm() override;

  TPlacedCogs& Logic() { return *logic_; }

  // ICogView
  void ShowRows(const std::vector<TCogRow>& rows) override;
  void SetRow(int i, const TCogRow& row) override;
  int RowCount() const override;
  int SelectedRow() const override;
  void SelectRow(int i) override;
  void SetCaption(const std::string& caption) override;
  void ShowAndFocusList() override;

  QTreeWidget* LVCOGs;
  TFieldGrid* SGVals;
  QPushButton* BNAdd;
  QPushButton* BNDelete;
  QPushButton* BNRefresh;
  QPushButton* BNEdit;
  QPushButton* BNGetSel;

protected:
  // The first showing puts the window in the bottom right corner of the main window's map,
  // clear of its menu bar and tool bar.
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<TPlacedCogs> logic_;
  bool placed_ = false;
};

} // namespace mox
