// The editor tests' level fixtures, compiled into the automation service tests too.
#include "../editor/EditorFixtures.cpp"
