#pragma once
// The platform side of the level file commands: the container-aware open dialog and Qt's save
// dialog with filters that match extensions in any case, the Messages window's clearing, and the
// autosave timer whose ticks run the main window's autosave (a tick while a modal dialog is open
// waits until it closes).

#include "editor/files/FileCommandsView.h"

#include <QObject>

#include <functional>
#include <string>

class QTimer;
class QWidget;

namespace mox {

class TDFImport;
class TGetFileOpen;
class TMoxMain;

class TFileCommandsUI : public QObject, public IFileCommandsView {
  Q_OBJECT
public:
  // The dialogs are shown over parent; the timer ticks into main. Both are referred to.
  TFileCommandsUI(QWidget* parent, TMoxMain& main);
  ~TFileCommandsUI() override;

  // The container open dialog: a disk path, or a file inside a GOB/GOO as a container path.
  bool OpenDialog(const std::string& filter, std::string& fileName) override;
  bool OpensContainers() const override { return true; }
  bool SaveDialog(const std::string& title, const std::string& filter,
                  const std::string& defaultExt, std::string& fileName) override;
  bool SaveFileDialog(const TSaveDialogSpec& spec, std::string& fileName) override;
  // The DF Import dialog, created with this and reused.
  bool DFImportOptions(int& textureMode, double& scale) override;
  void ClearMessages() override;
  void SetSaveTimer(bool enabled, int intervalMs) override;

  // Empties the Messages window; installed once that window exists.
  std::function<void()> OnClearMessages;
  QTimer* SaveTimer() const { return saveTimer_; }
  // The open dialog of Open and Import (a child of the parent window).
  TGetFileOpen* FileOpen() const { return fileOpen_; }
  // Ticks while an autosave waits for a modal dialog to close.
  QTimer* ModalWaitTimer() const { return modalWait_; }
  TDFImport* DFImportDialog() const { return dfImport_; }

private:
  void Autosave();

  QWidget* parent_;
  TMoxMain& main_;
  TGetFileOpen* fileOpen_;
  QTimer* saveTimer_;
  QTimer* modalWait_;
  TDFImport* dfImport_;
};

} // namespace mox
