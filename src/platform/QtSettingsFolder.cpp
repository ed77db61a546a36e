/*
 * Points Qt's user-scope settings, in both the native and the INI format, at the folder of the
 * program's settings file.
 */
#include "platform/QtSettingsFolder.h"

#include "level/resources/Settings.h"
#include "platform/QtText.h"

#include <QSettings>

#include <string>

namespace mox {

void SetQtSettingsFolder(const QString& folder) {
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, folder);
}

void KeepQtSettingsInSettingsFolder() {
  const std::string file = SettingsFilePath();
  // With no slash this is the current folder; "a/b/Mox.conf" gives "a/b".
  const size_t slash = file.rfind('/');
  SetQtSettingsFolder(
      ToQPath(slash == std::string::npos ? std::string(".") : file.substr(0, slash)));
}

} // namespace mox
