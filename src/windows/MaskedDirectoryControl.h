#pragma once
// Fills a list widget with the folders ("[name]") and the mask-matching files of a container's
// current folder. A folder item carries no data; a file item carries its TFileInfo* under
// Qt::UserRole (as a void*), which is how the open dialog tells them apart.

#include "level/files/ContainerFile.h"

#include <string>
#include <string_view>

class QListWidget;

namespace mox {

class TMaskedDirectoryControl {
public:
  // Attaches the list widget (not owned); Dir is none.
  explicit TMaskedDirectoryControl(QListWidget* listBox);

  // Sets the shown container (not owned) or none. With a container, the widget gets
  // width div (GetColWidth(0) x font size) columns (one when that is 0).
  void SetDir(TContainerFile* dir);
  // Refills the widget from Dir through the mask list; nothing happens without a container.
  void SetMask(std::string_view maskList);
  // The number of columns the widget is laid out in.
  int Columns() const { return columns_; }

  // The TFileInfo of an item, or nullptr for a folder.
  static TFileInfo* ItemInfo(const QListWidget* listBox, int row);

  TContainerFile* Dir = nullptr;
  QListWidget* LBDir = nullptr;

private:
  void ApplyColumns();
  int columns_ = 1;
};

} // namespace mox
