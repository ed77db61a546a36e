/*
 * Gives the application object the editor's pickers and a foreground window it can restore, with
 * the main window raised meanwhile.
 */
#include "automation/AutomationWindows.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "platform/ForegroundWindow.h"

#include <QApplication>

namespace mox {

namespace {

class TSavedForeground : public IForegroundWindow {
public:
  explicit TSavedForeground(TForegroundWindow window) : window_(window) {}
  void Restore() override { window_.Restore(); }

private:
  TForegroundWindow window_;
};

// The Qt window of the editor's main window logic, or none.
QWidget* MainWindowWidget() {
  // The top-level window whose Main is the global MoxMain; null when none matches.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<TMoxMainWindow*>(w); main && &main->Main() == MoxMain)
      return main;
  return nullptr;
}

} // namespace

IPickers& TAutomationWindows::Pickers() {
  return mox::Pickers();
}

std::unique_ptr<IForegroundWindow> TAutomationWindows::SaveForeground() {
  // Captured before the main window is raised, so Restore returns to the window that was in front.
  auto saved = std::make_unique<TSavedForeground>(TForegroundWindow::Current());
  TForegroundWindow::BringToFront(MainWindowWidget());
  return saved;
}

} // namespace mox
