// The program block: starts the editor's globals and windows in order, runs the message loop,
// and stops in the reverse order, writing the settings of the exit group last.

#include "automation/AutomationStartup.h"
#include "editor/main/MoxMain.h"
#include "editor/ui/FileCommandsUI.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/MoxApplication.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/files/ContainerCache.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Shapes.h"
#include "level/model/Templates.h"
#include "level/resources/ModelCache.h"
#include "level/resources/Settings.h"
#include "platform/GuiThreadQueue.h"
#include "platform/MessageBoxes.h"
#include "platform/QtSettingsFolder.h"
#include "platform/WavePlayer.h"
#include "preview/PreviewWindow.h"
#include "windows/MessagesWindow.h"
#include "windows/ProgressWindow.h"
#include "windows/about/MoxAbout.h"
#include "windows/cogs/CogForm.h"
#include "windows/consistency/ConsistencyWindow.h"
#include "windows/episode/EpisodeEdit.h"
#include "windows/errors/ErrForm.h"
#include "windows/find/FindDialogs.h"
#include "windows/itemeditor/ItemEditForm.h"
#include "windows/levelheader/LHEdit.h"
#include "windows/mapsettings/Toolbar.h"
#include "windows/mapsettings/ToolbarForm.h"
#include "windows/options/OptionsForm.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPicker.h"
#include "windows/pickers/ResPreviewer.h"
#include "windows/templates/TPLCreator.h"
#include "windows/tools/ToolForm.h"

#include <QPointer>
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
  // Qt's own state (the file dialogs') is kept in the settings folder with the program's.
  KeepQtSettingsInSettingsFolder();

  // ---- automation: the registration switches write or delete the service file and end ----
  const std::vector<std::string> args(argv, argv + argc);
  const std::string program = TMoxApplication::applicationFilePath().toStdString();
  if (int code = 0; RunRegistrationSwitch(args, program, code)) return code;
  // ---- end of the registration switches ----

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

  // ---- automation: the service file and the bus name, taken before anything can show a modal
  // box, so that a start by the bus is not held up by a message of the start-up; the calls are
  // answered from the message loop once the windows exist. A start by the bus ends by itself,
  // through the main window's close request, when its last automation object is freed ----
  QPointer<QWidget> closeWhenUnused;
  auto automation =
      std::make_unique<TAutomationService>(AutomationStartMode(args), program, [&closeWhenUnused] {
        if (closeWhenUnused) closeWhenUnused->close();
      });
  // ---- end of the automation service start ----

  int result = 0;
  {
    // The windows, each once, in their order; the main window first.
    auto mainWindow = std::make_unique<TMoxMainWindow>();
    // ---- automation: the window a start by the bus closes ----
    closeWhenUnused = mainWindow.get();
    // ---- end of the automation's window ----
    // ---- Error report ----
    // Right after the main window, so that every failure from here on is reported in it.
    auto errForm = std::make_unique<TErrForm>(mainWindow.get());
    mainWindow->Main().Parts.ShowError =
        [f = errForm.get()](const std::string& className, const std::string& message,
                            const std::string& where) { f->ShowError(className, message, where); };
    // ---- end of the error report ----
    // The Map Settings window's state (steps and layer visibility) exists for every later
    // window and for the map from here on; its form comes in its place below.
    auto toolbar = std::make_unique<TToolbar>(mainWindow->Main());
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
    // It comes up on the main window's map, clear of the other windows.
    messages->SetMainWindow(mainWindow.get());
    messages->show();

    // ---- Options ----
    // Its creation applies the options: the game mode (Jedi Knight at start) with that game's
    // folders and containers located, and the autosave timer. On the first run it shows the
    // dialog first; cancelling that ends the program without saving the settings.
    auto options = std::make_unique<TOptions>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::Options, options.get());
    const bool started = options->FormCreate();
    // ---- end of the Options ----

    // ---- Placed Cogs window ----
    // Its list follows every level the file commands open; Go to on a COG selects it.
    auto cogForm = std::make_unique<TCogForm>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::PlacedCogs, cogForm.get());
    // ---- end of the Placed Cogs window ----

    // The Consistency Checker: the Tools menu's level and resource checks, with Go to.
    auto consistency = std::make_unique<TConsistencyForm>();
    consistency->Attach(mainWindow->Main());
    mainWindow->SetWindow(TMoxWindow::ConsistencyCheck, consistency.get());

    // ---- Item editor ----
    // Hidden until the main window hands it the first current item.
    auto itemEdit = std::make_unique<TItemEditForm>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::ItemEditor, itemEdit.get());
    mainWindow->SetItemEditor(&itemEdit->Logic());
    // ---- end of the item editor ----

    // The flag editor, the mode picker and the resource picker: created once, centred on the
    // main window, and opened by the item editor, the find dialogs and the automation service.
    auto pickers = std::make_unique<TPickerDialogs>(mainWindow.get());
    SetPickers(pickers.get());
    // ---- Resource picker previews ----
    // The picked file is read on a thread of its own while the picker is shown; sounds play on
    // the default audio output.
    auto resPreview = std::make_unique<TResPreviewer>(CreateQtWavePlayer());
    pickers->ResPicker().SetPreview(resPreview.get());
    // ---- end of the resource picker previews ----
    // ---- Item commands: the COG value that "Use item in COG" fills is picked here ----
    mainWindow->Main().Parts.PickCOGValue = [](int& cogIndex, int& valueIndex, int cogType) {
      return Pickers().PickCOGValue(cogIndex, valueIndex, cogType);
    };
    // ---- end of the item commands ----

    // ---- Tools window ----
    auto toolForm = std::make_unique<TToolForm>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::ToolWindow, toolForm.get());
    // ---- end of the Tools window ----

    // ---- About box ----
    auto about = std::make_unique<TMox_about>(mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::About, about.get());
    // ---- end of the about box ----

    // ---- Map Settings window ----
    auto toolbarForm = std::make_unique<TToolbarForm>(*toolbar, mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::MapSettings, toolbarForm.get());
    // ---- end of the Map Settings window ----

    // ---- 3D preview ----
    // Hidden until its menu item shows it; the main window reaches it through its preview link.
    auto preview = std::make_unique<TPreviewWindow>(mainWindow->Main());
    mainWindow->Main().SetPreview(&preview->Preview());
    // Without a stored placement it first opens on the main window's map.
    preview->SetMainWindow(mainWindow.get());
    // ---- end of the 3D preview ----

    // ---- Find dialogs ----
    // Edit > Find opens the dialog of the edit mode; Find Next goes on with its last conditions.
    auto findSectors = std::make_unique<TFindSectors>(mainWindow->Main(), mainWindow.get());
    auto findSurfs = std::make_unique<TFindSurfs>(mainWindow->Main(), mainWindow.get());
    auto findThings = std::make_unique<TFindThings>(mainWindow->Main(), mainWindow.get());
    mainWindow->Main().Parts.FindNext = [&main = mainWindow->Main(), s = findSectors.get(),
                                         f = findSurfs.get(), t = findThings.get()] {
      FindNextOfMode(main, *s, *f, *t);
    };
    // Registering a window brings the Edit menu's items up to date.
    mainWindow->SetWindow(TMoxWindow::FindSectors, findSectors.get());
    mainWindow->SetWindow(TMoxWindow::FindSurfaces, findSurfs.get());
    mainWindow->SetWindow(TMoxWindow::FindThings, findThings.get());
    // ---- end of the Find dialogs ----

    // ---- Level header ----
    auto levelHeader = std::make_unique<TLHEdit>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::LevelHeader, levelHeader.get());
    // ---- end of the level header ----

    // ---- Item editor: the 3D preview's double click picks the material or the template ----
    preview->MainLink().OnPickSurfaceMaterial = [e = itemEdit.get()] {
      e->Logic().PickSurfaceMaterial();
    };
    preview->MainLink().OnPickThingTemplate = [e = itemEdit.get()] {
      e->Logic().PickThingTemplate();
    };
    // ---- end of the item editor's preview picks ----

    // ---- Options: the 3D preview's "&Options" opens the dialog on its preview page ----
    preview->MainLink().OnShowPreviewOptions = [o = options.get()] { return o->PreviewOptions(); };
    // ---- end of the Options' preview page ----

    // ---- Episode editor ----
    // Tools > Episode Editor (F8): the project's episode.jk and its string table, with the string
    // editor and the master COG generator it opens; modal, centred on the main window.
    auto episodeEdit = std::make_unique<TEpisodeEdit>(mainWindow->Main(), mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::EpisodeEditor, episodeEdit.get());
    // ---- end of the episode editor ----

    // ---- Template creator ----
    // Tools > Template Creator: a new template added to the library and written to the project.
    auto tplCreator = std::make_unique<TTPLCreator>(mainWindow.get());
    mainWindow->SetWindow(TMoxWindow::TemplateCreator, tplCreator.get());
    // ---- end of the template creator ----

    // The message loop, showing the main window first (none after a cancelled first run).
    if (started) mainWindow->show();
    // The Map Settings window is visible from the start, floating over the main window.
    if (started) toolbarForm->show();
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

    result = started ? TMoxApplication::exec() : 0;

    // ---- automation: what the clients hold goes before the windows and the level ----
    automation.reset();
    // ---- end of the automation service stop ----

    // Stop: the windows go first, the main window storing its placement while it still has it.
    mainWindow->Main().SetPreview(nullptr);
    preview.reset();
    // ---- Item editor: it stores its placement as it goes ----
    mainWindow->SetItemEditor(nullptr);
    mainWindow->SetWindow(TMoxWindow::ItemEditor, nullptr);
    itemEdit.reset();
    // ---- end of the item editor ----
    // ---- Find dialogs ----
    mainWindow->Main().Parts.FindNext = nullptr;
    for (TMoxWindow w : {TMoxWindow::FindSectors, TMoxWindow::FindSurfaces, TMoxWindow::FindThings})
      mainWindow->SetWindow(w, nullptr);
    findThings.reset();
    findSurfs.reset();
    findSectors.reset();
    // ---- end of the Find dialogs ----
    // ---- Episode editor ----
    mainWindow->SetWindow(TMoxWindow::EpisodeEditor, nullptr);
    episodeEdit.reset();
    // ---- end of the episode editor ----
    // ---- Template creator ----
    mainWindow->SetWindow(TMoxWindow::TemplateCreator, nullptr);
    tplCreator.reset();
    // ---- end of the template creator ----
    mainWindow->DestroyForm();
    toolbarForm->FormDestroy();
    SetPickers(nullptr);
    // ---- Resource picker previews: a worker still reading ends here ----
    pickers->ResPicker().SetPreview(nullptr);
    resPreview.reset();
    // ---- end of the resource picker previews ----
    pickers.reset();
    Progress.Install(nullptr);
    SetMessageLines(nullptr);
    SetMessageBox(nullptr);
    consistency.reset();
    // ---- Placed Cogs window ----
    mainWindow->SetWindow(TMoxWindow::PlacedCogs, nullptr);
    cogForm.reset();
    // ---- end of the Placed Cogs window ----
    // ---- Options ----
    mainWindow->SetWindow(TMoxWindow::Options, nullptr);
    options.reset();
    // ---- end of the Options ----
    mainWindow->SetWindow(TMoxWindow::MapSettings, nullptr);
    toolbarForm.reset();
    // ---- Tools window ----
    mainWindow->SetWindow(TMoxWindow::ToolWindow, nullptr);
    toolForm.reset();
    // ---- end of the Tools window ----
    // ---- Level header ----
    mainWindow->SetWindow(TMoxWindow::LevelHeader, nullptr);
    levelHeader.reset();
    // ---- end of the level header ----
    // ---- About box ----
    mainWindow->SetWindow(TMoxWindow::About, nullptr);
    about.reset();
    // ---- end of the about box ----
    toolbar.reset();
    messages.reset();
    progress.reset();
    // ---- Error report ----
    mainWindow->Main().Parts.ShowError = nullptr;
    errForm.reset();
    // ---- end of the error report ----
    mainWindow.reset();
  }

  // Then the globals in reverse order; the exit group of the settings is written here.
  UninstallUndoHook();
  ClearUndoBuffer();
  ResetLevelHooks();
  FreeLevel();
  FreeModelCache();
  {
    // The windows are gone: a settings file that cannot be written is said in a box of its own.
    TQtMessageBox exitBox;
    SetMessageBox(&exitBox);
    SaveSettingsAtExit();
    SetMessageBox(nullptr);
  }
  FreeShapes();
  DoneTemplateLib();
  FreeContainerCache();
  RemoveGuiThreadQueue();
  return result;
}
