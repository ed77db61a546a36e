#pragma once
// Qt's own user settings (the file dialogs' state, kept as "QtProject.conf") in the program's
// settings folder beside Mox.conf, so that the settings folder holds every state the program
// keeps and nothing goes to the user's other configuration.

#include <QString>

namespace mox {

// Qt's user settings of every format go into folder from now on.
void SetQtSettingsFolder(const QString& folder);
// Qt's user settings go into the folder of the settings file (SettingsFilePath, which follows
// MOX_CONFIG_DIR). Called once the application object exists, before any window.
void KeepQtSettingsInSettingsFolder();

} // namespace mox
