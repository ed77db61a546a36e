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
  ApplyOptions();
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
  CDDir = CDDataFolder(CDDir);
  MOTSCDDir = CDDataFolder(MOTSCDDir);
  JKDir = GameFolderWithSeparator(JKDir);
  MOTSDir = GameFolderWithSeparator(MOTSDir);
  SetMotsMode(IsMOTS);
  if (OnSaveTimer) OnSaveTimer();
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
