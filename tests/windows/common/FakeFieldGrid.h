#pragma once
// A property grid without widgets for the tests of the rules and of the windows that use them:
// cells in a map, the current cell moved as a user would move it.

#include "windows/common/FieldEdit.h"

#include <map>
#include <string>
#include <utility>

namespace mox::test {

class TFakeGrid : public IFieldGrid {
public:
  std::map<std::pair<int, int>, std::string> cells;
  int rows = 0, row = 0, col = 1, refreshes = 0;
  IFieldGridEvents* events = nullptr;

  std::string Cell(int c, int r) const override {
    auto it = cells.find({c, r});
    return it == cells.end() ? std::string() : it->second;
  }
  // The fault CellFault gives for a cell, as the Qt grid gives one for a character outside
  // Latin-1.
  std::map<std::pair<int, int>, std::string> faults;
  std::string CellFault(int c, int r) const override {
    auto it = faults.find({c, r});
    return it == faults.end() ? std::string() : it->second;
  }
  void SetCell(int c, int r, const std::string& text) override { cells[{c, r}] = text; }
  int RowCount() const override { return rows; }
  void SetRowCount(int n) override { rows = n; }
  int Row() const override { return row; }
  int Col() const override { return col; }
  void Refresh() override { ++refreshes; }
  void SetEvents(IFieldGridEvents* e) override { events = e; }

  // The user moves to a cell: the grid follows when the rules allow it.
  bool Move(int c, int r) {
    if (!events->GridSelectCell(c, r)) return false;
    col = c;
    row = r;
    return true;
  }
  void Type(const std::string& text) { cells[{1, row}] = text; }
};

} // namespace mox::test
