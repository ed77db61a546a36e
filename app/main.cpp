// The program block: starts the editor's globals and windows in order, runs the message loop,
// and stops in the reverse order, writing the settings of the exit group last.

#include "editor/undo/Undo.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MoxApplication.h"
#include "level/files/ContainerCache.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/base/Messages.h"
#include "level/resources/ModelCache.h"
#include "level/base/Progress.h"
#include "level/resources/Settings.h"
#include "level/model/Shapes.h"
#include "level/model/Templates.h"
#include "platform/GuiThreadQueue.h"
#include "platform/MessageBoxes.h"
#include "windows/MessagesWindow.h"
#include "windows/ProgressWindow.h"

#include <QTimer>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace mox;

int main(int argc, char** argv) {
  // The application object first: every window and message box needs it. It sets the locale
  // from the environment, so the numeric part goes back to "C" at once.
  TMoxApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  TMoxApplication::setApplicationName("Mox");
  // Closing the main window ends the program, however many tool windows stay open.
  TMoxApplication::setQuitOnLastWindowClosed(false);
  InstallGuiThreadQueue();

  // The globals, in the order the editor's units start them.
  InitContainerCache();
  InitTemplateLib();
  InitShapes();
  LoadRegSettings();
  InitModelCache();
  CreateLevel();
  InitProgramGlobals();
  InstallUndoHook();

  int result = 0;
  {
    // The windows, each once, in their order; the main window first.
    auto mainWindow = std::make_unique<TMoxMainWindow>();
    auto progress = std::make_unique<TProgress>();
    auto messages = std::make_unique<TMsgForm>();
    TQtMessageBox messageBox(mainWindow.get());

    // What was reported before the Messages window existed is shown in it.
    const std::vector<std::string> early = RecordedMessages().lines;
    SetMessageBox(&messageBox);
    SetMessageLines(messages.get());
    Progress.Install(progress.get());
    for (const std::string& line : early)
      messages->AddMessage(line);

    mainWindow->SetWindow(TMoxWindow::Messages, messages.get());
    mainWindow->FileCommands()->OnClearMessages = [m = messages.get()] { m->Clear1Click(); };
    mainWindow->SetWindow(TMoxWindow::Progress, progress.get());
    messages->show();

    // The message loop, showing the main window first.
    mainWindow->show();
    // ---- operations still missing ----
    // What no part of the program provides yet is listed once at start-up, so a command that
    // looks wired but is not shows at once to whoever starts the program from a terminal.
    if (const std::vector<std::string> missing = mainWindow->Main().MissingOperations();
        !missing.empty()) {
      std::string list;
      for (const std::string& name : missing)
        list += (list.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "Mox: operations not part of this program yet: %s\n", list.c_str());
    }
    // ---- end of the operations still missing ----
    // The Messages window, visible from the start, stays in front of the main window.
    QTimer::singleShot(0, messages.get(), [w = messages.get()] { w->raise(); });
    result = TMoxApplication::exec();

    // Stop: the windows go first, the main window storing its placement while it still has it.
    mainWindow->DestroyForm();
    Progress.Install(nullptr);
    SetMessageLines(nullptr);
    SetMessageBox(nullptr);
    messages.reset();
    progress.reset();
    mainWindow.reset();
  }

  // Then the globals in reverse order; the exit group of the settings is written here.
  UninstallUndoHook();
  ClearUndoBuffer();
  ResetLevelHooks();
  FreeLevel();
  FreeModelCache();
  SaveSettingsAtExit();
  FreeShapes();
  DoneTemplateLib();
  FreeContainerCache();
  RemoveGuiThreadQueue();
  return result;
}
