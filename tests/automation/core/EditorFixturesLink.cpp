// The editor tests' level fixtures, compiled into the automation tests too.
#include "../../editor/EditorFixtures.cpp"
