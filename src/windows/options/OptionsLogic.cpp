#include "windows/options/OptionsLogic.h"

#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/resources/GameMode.h"
#include "level/resources/Settings.h"

#include <exception>

namespace mox {

std::string GameFolderWithSeparator(const std::string& dir) {
  if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
  return dir + (dir.find('/') != std::string::npos ? '/' : '\\');
}

bool TOptionsLogic::SetOptions(const std::function<bool()>& runModal) {
  std::string folder;
  try {
    folder = GetCurDir();
  } catch (const std::exception&) {
  }
  bindings_.Load();
  const bool ok = runModal();
  bindings_.Store();
  // The autosave timers are left alone when neither of their settings changed: a restart would
  // drop an autosave that fell due while the dialog was open and begin the interval again.
  Apply(IsChanged(&AutoSave) || IsChanged(&SaveInterval));
  if (!folder.empty()) {
    try {
      SetCurDir(folder);
    } catch (const std::exception& e) {
      PanMessage(mkWarning, e.what());
    }
  }
  if (ok) {
    try {
      SaveRegSettings(sgOptions);
    } catch (const std::exception& e) {
      PanMessage(mkError, e.what());
    }
  }
  return ok;
}

void TOptionsLogic::ApplyOptions() {
  Apply(true);
}

void TOptionsLogic::Apply(bool saveTimer) {
  CDDir = CDDataFolder(CDDir);
  MOTSCDDir = CDDataFolder(MOTSCDDir);
  JKDir = GameFolderWithSeparator(JKDir);
  MOTSDir = GameFolderWithSeparator(MOTSDir);
  SetMotsMode(IsMOTS);
  if (saveTimer && OnSaveTimer) OnSaveTimer();
}

bool TOptionsLogic::Start(const std::function<bool()>& firstRunDialog) {
  if (!FirstRun) {
    ApplyOptions();
    return true;
  }
  // The dialog has applied the options whichever way it was closed.
  if (firstRunDialog()) return true;
  SaveOnExit = false;
  return false;
}

} // namespace mox
