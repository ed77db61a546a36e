// The level tests' box-sector builder, compiled into the automation service tests too.
#include "../level/CubeSector.cpp"
