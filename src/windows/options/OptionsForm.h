#pragma once
// The modal Options dialog (form "Options"): four pages of controls bound to the settings of
// the options group through TOptionsLogic, which loads them at every opening, stores them at
// every closing and puts them into effect. The main window's Options command runs it through
// exec(); its creation applies the options and runs the first-run set-up.

#include "windows/options/GameFolders.h"
#include "windows/options/OptionsLogic.h"
#include "windows/options/PreviewDevices.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace mox {

class TMoxMain;
class TValInput;

class TOptions : public QDialog {
  Q_OBJECT
public:
  // The pages, in their order; PNone opens the page shown last.
  enum TPage { PNone = -1, PJK = 0, PPreview = 1, PEnvironment = 2, PMisc = 3 };

  // The main window's logic: its autosave timer and its Options command.
  explicit TOptions(TMoxMain& main, QWidget* parent = nullptr);
  ~TOptions() override;

  // The window's creation in the program's start-up: on the first run the game folders of the
  // Wine prefixes are taken and the dialog is shown on the "Jedi Knight" page; false when that
  // was cancelled (the program is to end without saving its settings, and Qt's own settings,
  // such as its file dialogs' state, go to a folder that goes with the program). Otherwise the
  // options are applied.
  bool FormCreate();
  // Shows the dialog modally on the page (PNone: the page shown last); see TOptionsLogic.
  bool SetOptions(TPage page);
  // The main window's Options command on the preview page (the 3D preview's "&Options"); true
  // when confirmed.
  bool PreviewOptions();
  // The dialog's run as the main window shows it: SetOptions on the page asked for last.
  int exec() override;

  bool IsChanged(const void* var) const { return logic_.IsChanged(var); }
  void ApplyOptions() { logic_.ApplyOptions(); }
  const TOptionsLogic& Logic() const { return logic_; }
  // Where the game folders are looked for (the user's Wine prefixes by default).
  void SetGameFolderSearch(std::function<TGameFolders()> search);

  QTabWidget* Pages;
  // "Jedi Knight"
  QComboBox* DirList;
  QPushButton* BNBrowseJK;
  QLineEdit* CBCD;
  QPushButton* BNBrowseCD;
  QComboBox* Motsdirs;
  QPushButton* BNBrowseMOTS;
  QLineEdit* CBMOTSCD;
  QPushButton* BNBrowseMOTSCD;
  QLineEdit* EBLauncher;
  // "3D Preview"
  QListWidget* LBDevices;
  QPlainTextEdit* MMDevDesc;
  QGroupBox* RGWSize;
  QCheckBox* CBP3DOnTop;
  QCheckBox* CBFullLight;
  QLineEdit* EBGamma;
  QCheckBox* CB3DLayers;
  QCheckBox* CBShowThings;
  QCheckBox* CBColored;
  QGroupBox* RGAPI;
  // "Environment"
  QListWidget* LBColors;
  QFrame* SColor;
  QPushButton* BNEditColor;
  QGroupBox* RGWireframe;
  QGroupBox* RGMapRot;
  QCheckBox* CBDbuf;
  QCheckBox* CBAutoSave;
  QSpinBox* EBSaveInt;
  QCheckBox* CBUndo;
  // "Misc. Options"
  QCheckBox* CBThingsOnFloor;
  QCheckBox* CBMoveFrames;
  QCheckBox* CBGobSmart;
  QPushButton* BNOK;
  QPushButton* BNCancel;
  QToolButton* SBHelp;

public slots:
  void LBDevicesClick();
  void LBColorsClick();
  void BNEditColorClick();
  void CBAutoSaveClick();

private:
  QGroupBox* RadioGroup(const char* name, const char* caption,
                        const std::vector<const char*>& items);
  void Bind();
  // The first opening fills the device list and offers the game folders found.
  void FillOnce();
  // The game folders, looked for once.
  const TGameFolders& Found();
  void Browse(QComboBox* combo);
  void BrowseMount(QLineEdit* edit);

  TMoxMain& main_;
  TOptionsLogic logic_;
  std::vector<std::unique_ptr<IOptControl>> controls_;
  std::vector<QButtonGroup*> groups_;
  std::unique_ptr<TValInput> gamma_;
  std::vector<TPreviewDevice> devices_;
  std::function<TGameFolders()> search_;
  std::optional<TGameFolders> found_;
  bool filled_ = false;
  TPage nextPage_ = PNone;
};

} // namespace mox
