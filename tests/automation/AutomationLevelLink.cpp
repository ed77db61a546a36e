// The automation objects' test level, compiled into the automation service tests too.
#include "core/AutomationLevel.cpp"
