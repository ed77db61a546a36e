#pragma once
// The Qt grid of the property grid (see FieldEdit.h): two columns, no headers, labels in column
// 0, values in column 1 with an in-place editor always open on the current value cell. Every
// cell move, double click and key goes to the TFieldEdit installed on it, which may refuse the
// move; what is typed is in the cell at once. A double click on a row, on its label or its value,
// enters the row's value cell and then opens the row's picker, once.

#include "windows/common/FieldEdit.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

namespace mox {

class TFieldGrid : public QTableWidget, public IFieldGrid {
  Q_OBJECT
public:
  explicit TFieldGrid(QWidget* parent = nullptr);
  ~TFieldGrid() override;

  // IFieldGrid
  std::string Cell(int col, int row) const override;
  std::string CellFault(int col, int row) const override;
  void SetCell(int col, int row, const std::string& text) override;
  int RowCount() const override { return rowCount(); }
  void SetRowCount(int count) override;
  int Row() const override { return currentRow(); }
  int Col() const override { return currentColumn(); }
  void Refresh() override;
  void SetEvents(IFieldGridEvents* events) override { events_ = events; }

  // The in-place editor of the current value cell, or none.
  QLineEdit* Editor() const { return editor_; }
  // Whether the grid may move to the cell (asks the installed rules; the grid's own moves, such
  // as Refresh, are not asked).
  bool MayEnter(int col, int row);

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OpenEditor();
  void CloseEditor();
  bool HandleKey(QKeyEvent& event);
  QTableWidgetItem* ItemAt(int col, int row);
  // A double click on the row, on its label or its value: the rules hear of it on the row's
  // value cell. True when they took it.
  bool DoubleClicked(int row);

  IFieldGridEvents* events_ = nullptr;
  QPointer<QLineEdit> editor_;
  int editorRow_ = -1;
  bool ownMove_ = false;
};

} // namespace mox
