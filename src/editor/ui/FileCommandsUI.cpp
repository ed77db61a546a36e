#include "editor/ui/FileCommandsUI.h"

#include "editor/files/FileCommandHelpers.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "platform/QtText.h"
#include "windows/dfimport/DFImport.h"
#include "windows/openfile/GetFileOpen.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace mox {

namespace {

// The folder the dialogs start in: the project folder, else the current folder.
QString StartFolder() {
  return ProjectDir.empty() ? QDir::currentPath() : ToQPath(ProjectDir);
}

// A save dialog that, when asked, accepts only a file whose folder exists.
class TSaveFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  bool PathMustExist = false;

  void accept() override {
    const QStringList files = selectedFiles();
    if (PathMustExist && !files.isEmpty()) {
      const QDir folder = QFileInfo(files.front()).absoluteDir();
      if (!folder.exists()) {
        QMessageBox::warning(this, windowTitle(),
                             "The folder " + folder.path() + " does not exist.");
        return;
      }
    }
    QFileDialog::accept();
  }
};

} // namespace

TFileCommandsUI::TFileCommandsUI(QWidget* parent, TMoxMain& main)
    : QObject(parent), parent_(parent), main_(main), fileOpen_(new TGetFileOpen(parent)),
      saveTimer_(new QTimer(this)), modalWait_(new QTimer(this)), dfImport_(new TDFImport(parent)) {
  saveTimer_->setInterval(60000);
  connect(saveTimer_, &QTimer::timeout, this, [this] { Autosave(); });
  // While a modal dialog is open, the autosave is tried again twice a second.
  modalWait_->setInterval(500);
  connect(modalWait_, &QTimer::timeout, this, [this] { Autosave(); });
}

TFileCommandsUI::~TFileCommandsUI() {
  // Without a parent window the open dialog has no owner but this.
  if (!fileOpen_->parent()) delete fileOpen_;
}

void TFileCommandsUI::Autosave() {
  // A modal dialog (a question, a file dialog) runs the timers in its own event loop while the
  // command that opened it waits; the autosave waits until the dialog is closed.
  if (QApplication::activeModalWidget()) {
    if (!modalWait_->isActive()) modalWait_->start();
    return;
  }
  modalWait_->stop();
  // No exception leaves the event loop: the autosave reports its own failures.
  try {
    main_.SaveTimerTimer();
  } catch (const std::exception& e) {
    PanMessage(mkWarning, std::string("Autosave failed: ") + e.what());
  }
}

bool TFileCommandsUI::OpenDialog(const std::string& filter, std::string& fileName) {
  fileOpen_->SetFilter(filter);
  if (fileName.empty()) {
    fileOpen_->OpenDialog->setDirectory(StartFolder());
  } else {
    const QFileInfo preset(ToQPath(fileName));
    fileOpen_->OpenDialog->setDirectory(preset.absolutePath());
    fileOpen_->OpenDialog->selectFile(preset.fileName());
  }
  if (!fileOpen_->Execute()) return false;
  fileName = fileOpen_->FileName;
  return true;
}

bool TFileCommandsUI::SaveDialog(const std::string& title, const std::string& filter,
                                 const std::string& defaultExt, std::string& fileName) {
  TSaveDialogSpec spec;
  spec.Title = title;
  spec.Filter = filter;
  spec.DefaultExt = defaultExt;
  return SaveFileDialog(spec, fileName);
}

bool TFileCommandsUI::SaveFileDialog(const TSaveDialogSpec& spec, std::string& fileName) {
  TSaveFileDialog dialog(parent_, ToQPath(spec.Title), StartFolder(), ToQPath(DialogFilter(spec.Filter)));
  dialog.setObjectName("SaveDialog");
  dialog.PathMustExist = spec.PathMustExist;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(ToQPath(spec.DefaultExt));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList filters = ToQPath(DialogFilter(spec.Filter)).split(";;");
  if (spec.FilterIndex >= 1 && spec.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[spec.FilterIndex - 1]);
  // A preset with a folder opens the dialog in that folder.
  dialog.selectFile(ToQPath(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = FromQPath(dialog.selectedFiles().front());
  return true;
}

bool TFileCommandsUI::DFImportOptions(int& textureMode, double& scale) {
  return dfImport_->Execute(textureMode, scale);
}

void TFileCommandsUI::ClearMessages() {
  if (OnClearMessages) OnClearMessages();
}

void TFileCommandsUI::SetSaveTimer(bool enabled, int intervalMs) {
  saveTimer_->stop();
  modalWait_->stop();
  if (!enabled || intervalMs <= 0) return;
  saveTimer_->setInterval(intervalMs);
  saveTimer_->start();
}

} // namespace mox
