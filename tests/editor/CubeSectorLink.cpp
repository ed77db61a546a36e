// The level tests' box-sector builder, compiled into the editor tests too.
#include "../level/CubeSector.cpp"
