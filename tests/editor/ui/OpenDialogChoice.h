#pragma once
// Test support of the main-window tests: a file chosen in the file-open dialog as the user
// chooses one, by typing its name in its folder.

#include "../../windows/pickers/PickerFixtures.h"
#include "platform/QtText.h"
#include "windows/openfile/GetFileOpen.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QString>

#include <string>

namespace mox::test {

// When the file-open dialog shows, path is chosen in it: the dialog shows the file's folder
// (and the file type whose name begins with `type`, when one is given), no line is selected,
// the file's name is typed and the dialog accepted.
inline void ChooseWhenShown(TGetFileOpen& open, const std::string& path,
                            const QString& type = {}) {
  QFileDialog* dialog = open.OpenDialog;
  moxtest::WhenShown(*dialog, [dialog, path, type] {
    if (!type.isEmpty())
      for (const QString& filter : dialog->nameFilters())
        if (filter.startsWith(type)) dialog->selectNameFilter(filter);
    const QFileInfo file(ToQPath(path));
    dialog->setDirectory(file.absolutePath());
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file.fileName());
    static_cast<QDialog*>(dialog)->accept();
  });
}

} // namespace mox::test
