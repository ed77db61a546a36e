#pragma once
// How the application object's commands reach the running editor: its main window's logic and
// the global level, each an automation error when it does not exist.

namespace mox {

class TJKLevel;
class TMoxMain;

TMoxMain& EditorMain();
TJKLevel& EditorLevel();

} // namespace mox
