#pragma once
// Where the widget tests keep Qt's own user settings (the file dialogs' state, QtProject.conf):
// a folder of the test run's own, removed when the run ends, so that a test run never writes
// into the user's settings folder, whatever MOX_CONFIG_DIR says or does not say.

#include "platform/QtSettingsFolder.h"
#include "platform/QtText.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace mox::test {

// The test run's folder for Qt's settings, made on first use and named to the programs the test
// starts (MOX_TEST_QT_SETTINGS), which keep theirs there too, so that one killed leaves nothing.
inline const std::string& QtTestSettingsFolder() {
  static constexpr char kInherited[] = "MOX_TEST_QT_SETTINGS";
  // Never destroyed, so that the removal at exit still has its name.
  static const std::string* folder = [] {
    // The folder of the test that started this program, which removes it.
    if (const char* given = std::getenv(kInherited); given && *given) return new std::string(given);
    std::error_code ec;
    std::string name =
        (std::filesystem::temp_directory_path(ec) / "mox-qt-settings-XXXXXX").string();
    if (ec || !::mkdtemp(name.data())) {
      // Rather no test than one that writes into the user's folder.
      std::fprintf(stderr, "Cannot make a folder for Qt's settings: %s\n", name.c_str());
      std::abort();
    }
    ::setenv(kInherited, name.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(QtTestSettingsFolder(), ignored);
    });
    return new std::string(name);
  }();
  return *folder;
}

// Qt's user settings go into the test run's folder from now on.
inline void KeepQtSettingsInTestFolder() {
  SetQtSettingsFolder(ToQPath(QtTestSettingsFolder()));
}

} // namespace mox::test
