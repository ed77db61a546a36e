#pragma once
// Test support of the main-window tests that use the item editor: the program's real main window
// (offscreen) with its item editor, made and linked as the program block does, shown at 640 x 480
// with its first events handled; and both taken down again, in reverse.

#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "windows/itemeditor/ItemEditForm.h"

#include <QCoreApplication>

#include <memory>

namespace mox::test {

inline void ShowMainWindowWithItemEditor(std::unique_ptr<TMoxMainWindow>& window,
                                         std::unique_ptr<TItemEditForm>& form) {
  window = std::make_unique<TMoxMainWindow>();
  form = std::make_unique<TItemEditForm>(window->Main(), window.get());
  window->SetWindow(TMoxWindow::ItemEditor, form.get());
  window->SetItemEditor(&form->Logic());
  window->resize(640, 480);
  window->show();
  QCoreApplication::processEvents();
}

// The level's changes are dropped, so closing the window asks nothing.
inline void FreeMainWindowWithItemEditor(std::unique_ptr<TMoxMainWindow>& window,
                                         std::unique_ptr<TItemEditForm>& form) {
  window->Main().Changed = false;
  window->SetItemEditor(nullptr);
  window->SetWindow(TMoxWindow::ItemEditor, nullptr);
  form.reset();
  window.reset();
}

} // namespace mox::test
