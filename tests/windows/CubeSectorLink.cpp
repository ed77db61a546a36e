// The level tests' box-sector builder, compiled into the window tests too.
#include "../level/CubeSector.cpp"
