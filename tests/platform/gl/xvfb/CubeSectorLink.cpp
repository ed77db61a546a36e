// The level tests' box-sector builder, compiled into the OpenGL drawing tests too.
#include "../../../level/CubeSector.cpp"
