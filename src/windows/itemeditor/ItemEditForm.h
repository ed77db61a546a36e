#pragma once
// The item editor window: a tool window over TItemEdit with "Stay OnTop" and the summary line at
// the top, the property grid, the "Used in Cogs" list and the button row. It forwards every
// event to the logic and shows what the logic writes; its placement and stay-on-top state are
// kept in the settings.

#include "windows/itemeditor/ItemEdit.h"
#include "windows/itemeditor/ItemEditView.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QColorDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace mox {

class TFieldGrid;
class TMoxMain;

class TItemEditForm : public QWidget, public IItemEditView {
  Q_OBJECT
public:
  // Builds the window (hidden), restores its placement and stay-on-top state.
  TItemEditForm(TMoxMain& main, QWidget* parent = nullptr);
  // Stores the placement when FormDestroy was not called.
  ~TItemEditForm() override;
  // Stores the placement in the settings (once), while the window still has its geometry.
  void FormDestroy();

  TItemEdit& Logic() { return *logic_; }

  // IItemEditView
  void SetCaption(const std::string& caption) override;
  void SetSummary(const std::string& text) override;
  void ShowButtons(const TItemEditButtons& buttons) override;
  void SetCogRefs(const std::vector<std::string>& lines) override;
  bool IsShown() const override;
  void ShowForm() override;
  void HideForm() override;
  void BeginDialog() override;
  void EndDialog() override;
  bool PickColor(int& r, int& g, int& b) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  std::string& fault) override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

  QWidget* Panel2;
  QCheckBox* CBOnTop;
  QLabel* LBText;
  TFieldGrid* SGFields;
  QLabel* Panel3;
  QListWidget* LBCogs;
  QWidget* PNButtons;
  QPushButton* BNAdd;
  QPushButton* BNRemove;
  QPushButton* BNAsFrame;
  QPushButton* BNPaste;
  QColorDialog* ColorDlg;

protected:
  void changeEvent(QEvent* event) override;
  // The first showing without a stored placement puts the window in the top left corner of the
  // main window's map, clear of its menu bar and tool bar.
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<TItemEdit> logic_;
  bool destroyed_ = false;
  bool activeBeforeDialog_ = false;
  bool placed_ = false; // a stored placement was applied, or the default one
};

} // namespace mox
