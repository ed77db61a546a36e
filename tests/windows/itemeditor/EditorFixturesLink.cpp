// The editor tests' level fixtures, compiled into the window tests too.
#include "../../editor/EditorFixtures.cpp"
#include "../../editor/LevelCommandTable.cpp"
