// The level tests' box-sector builder, compiled into the map widget tests too.
#include "../../level/CubeSector.cpp"
