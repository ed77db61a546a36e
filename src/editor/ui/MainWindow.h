#pragma once
// The Qt main window: owns the main window's logic (TMoxMain) and implements its view: the map
// area, the menu bar shown from the logic's menu tree, the status panels, the key preview that
// hands every key of the window to the logic, placement, and the other windows it shows.

#include "editor/main/MainView.h"
#include "level/base/Messages.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mox {

class IItemEditorView;
class TFileCommandsUI;
class TModeButtons;
class TSelectionViewUI;
class TMoxMain;
class TMapWidget;
class TPanelLabel;
class TQtClipboard;

class TMoxMainWindow : public QMainWindow, public IMainView, public IStatusPanel {
  Q_OBJECT
public:
  explicit TMoxMainWindow(QWidget* parent = nullptr);
  ~TMoxMainWindow() override;

  TMoxMain& Main() { return *main_; }
  // The file commands' dialogs and autosave timer.
  TFileCommandsUI* FileCommands() const { return fileCommands_; }
  TMapWidget* MapArea() const { return map_; }
  // The edit-mode buttons of the tool bar.
  TModeButtons* ModeButtons() const { return modeButtons_; }
  // Registers a window of the program that the commands show; referred to, not owned.
  void SetWindow(TMoxWindow id, QWidget* window);
  // The QAction shown for a menu item, or none.
  QAction* ActionOf(const std::string& name) const;
  // How many key presses the key preview took (for tests).
  int KeysTaken() const { return keysTaken_; }
  // Stores the placement in the settings (once; the destructor does it when this was not
  // called), while the window still has its geometry.
  void DestroyForm();
  // The command line whose file the first showing opens; the program's own by default.
  void SetStartupArguments(std::vector<std::string> args);

  // ---- Item editor ----
  // The item editor that the current item is handed to (not owned; none: removed).
  void SetItemEditor(IItemEditorView* editor);
  // ---- end of the item editor ----

  // IMainView
  void Invalidate() override;
  void InvalidateOverlay() override;
  void SetCaption(const std::string& caption) override;
  void SetPanelText(TMainPanel panel, const std::string& text) override;
  std::string PanelText(TMainPanel panel) const override;
  void SetPanelHint(TMainPanel panel, const std::string& hint) override;
  void MenuBuilt(TMenuItem& root) override;
  void MenuChanged(TMenuItem& item) override;
  bool InputQuery(const std::string& caption, const std::string& prompt,
                  std::string& value) override;
  void GetCursorClientPos(int& x, int& y) const override;
  void ClientSize(int& width, int& height) const override;
  void SetMapCursor(int cursor) override;
  void SetPlacement(const TFormPos& pos) override;
  void GetPlacement(TFormPos& pos) const override;
  bool IsMaximized() const override;
  void Maximize() override;
  bool HasWindow(TMoxWindow window) const override;
  bool ShowWindow(TMoxWindow window) override;
  std::string
  StartProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment) override;
  void OpenHelp(const std::string& file, int context) override;
  void Quit() override;

  // IStatusPanel: the message panel PMsg, red for warnings.
  void ShowStatus(const std::string& text, bool warning) override;

  TPanelLabel* PXYZ;
  TPanelLabel* PMsg;
  TPanelLabel* PMsel;
  TPanelLabel* PNProjType;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void FillMenu(QMenu* menu, TMenuItem& item);
  void UpdateAction(QAction* action, TMenuItem& item);
  TPanelLabel* Panel(TMainPanel panel) const;
  // The control of this window that had the focus before the menu bar or a menu took it.
  void FocusChanged(QWidget* old, QWidget* now);
  // After Escape in a menu: when the menus are closed and the menu bar kept the focus (its
  // keyboard mode), the focus goes back to the control that had it, so that the map's keys work
  // at once.
  void FocusBackFromMenus();

  std::unique_ptr<TMoxMain> main_;
  TMapWidget* map_;
  TFileCommandsUI* fileCommands_ = nullptr; // a child of this window
  TModeButtons* modeButtons_ = nullptr;     // a child of this window
  std::unique_ptr<TSelectionViewUI> selectionView_;
  std::map<TMoxWindow, QWidget*> windows_;
  std::map<const TMenuItem*, QPointer<QAction>> actions_;
  std::map<const TMenuItem*, QPointer<QMenu>> menus_;
  QPointer<QWidget> focusBeforeMenus_;
  bool shown_ = false;
  bool quitting_ = false;
  bool destroyed_ = false;
  int keysTaken_ = 0;
  std::optional<std::vector<std::string>> startArgs_;
  // ---- Clipboard ----
  std::unique_ptr<TQtClipboard> clipboard_;
  // ---- end of the clipboard ----
};

} // namespace mox
