// The level tests' box-sector builder, compiled into the automation tests too.
#include "../../level/CubeSector.cpp"
