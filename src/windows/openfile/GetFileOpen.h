#pragma once
// The container-aware open dialog: first the platform's file-open dialog; when the chosen file
// is a GOB/GOO container, a browser over the container's folders and files, whose result names
// the file inside it as the container path, '>', the folder inside it, '\' and the file name.
// Cancel in the browser shows the file-open dialog again. The level file commands open and
// import through it; OpenFileByName understands both forms of the result.

#include "windows/openfile/ContainerBrowser.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace mox {

class TMaskedDirectoryControl;

class TGetFileOpen : public QDialog {
public:
  explicit TGetFileOpen(QWidget* parent = nullptr);
  ~TGetFileOpen() override;

  // The filters ("Text|*.A;*.B|Text|*.C") of the file-open dialog, its first one chosen, and of
  // the browser's file types. Callers set them before each use.
  void SetFilter(const std::string& filter);
  // Runs the file-open dialog and, for a container, the browser; true with FileName set when a
  // file was chosen, false when the file-open dialog was cancelled. A container that cannot be
  // opened is reported as an Error and the file-open dialog shows again.
  bool Execute();
  // Opens the container of a disk path in the browser at its root, listed through the chosen
  // file type (raises when it cannot be opened).
  void SetContainer(const std::string& path);

  // The chosen file: a disk path or a container path.
  std::string FileName;

  // The browser's commands: a click on a line, "&Open" (also a double click and Enter), the
  // parent folder (also Backspace anywhere in the browser), typing a name, choosing a file type.
  // A name the user typed that is no line of the list is looked up in the container as a path
  // from the shown folder (TContainerBrowser::Find): Open opens the file or shows the folder it
  // names, or says that the container has no such file.
  void DirListClick();
  void BNOpenClick();
  void DirUp();
  void EBFnameChange();
  void CBFilterChange();

  const TContainerBrowser& Browser() const { return browser_; }

  QLabel* Label4;
  QLabel* LBContainer;
  QLabel* Label3;
  QLabel* LBFileSize;
  QListWidget* DirList;
  QLabel* Label1;
  QLineEdit* EBFname;
  QLabel* Label2;
  QComboBox* CBFilter;
  QPushButton* BNOpen;
  QPushButton* BNCancel;
  QToolButton* BNDirUp;
  // The platform's file-open dialog ("Open File").
  QFileDialog* OpenDialog;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Lists the shown folder through the chosen file type's masks: folders first, then files,
  // each sorted without regard to case.
  void FillList();
  // The file type chosen in the file-open dialog, as an index of CBFilter.
  int ChosenFilter() const;
  // Ends browsing: the lister detached, the container freed, the list emptied.
  void CloseContainer();
  // Open for a typed name that is no line of the list.
  void OpenTyped(const std::string& name);
  // The browser closes with the file of that container path chosen.
  void Choose(std::string path);

  TContainerBrowser browser_;
  std::unique_ptr<TMaskedDirectoryControl> lister_;
  std::vector<TFileFilter> filters_;
  bool selecting_ = false; // a line is being selected for the typed name
  bool nameTyped_ = false; // the name was typed since a line was last chosen
  std::string chosen_;     // the chosen file's container path
  QPointer<QFileDialog> openDialog_;
};

} // namespace mox
