#pragma once
// The frames of a thing: its values named "frame", each a position and three angles that a
// moving thing (a door, an elevator) passes through, counted by its value "numframes".

#include "level/geometry/VectorMath.h"

#include <string>

namespace mox {

class TThing;

// The frame text of a position and three angles: "(x/y/z:pitch/yaw/roll)" with at most that many
// decimals (1 to 6) and no trailing zeros. Frame values are written with six; the texts put on
// the clipboard for pasting as a frame (the item editor's, the 3D preview camera's) with five.
std::string FrameText(double x, double y, double z, double pch, double yaw, double rol,
                      int decimals = 6);
// "numframes" := the thing's frame count, inserted as its first value when it has none; with no
// frame left it is removed instead.
void SetNumFrames(TThing& thing);
// A frame at p with the thing's own angles, inserted after the value at afterValue, or appended
// for -1 (or a position past the values); "numframes" follows. Records nothing and notifies
// nothing. The result is the new frame's position among the values.
int InsertFrame(TThing& thing, int afterValue, const TVector& p);
// InsertFrame, the thing recorded first and notified.
int AddFrame(TThing& thing, int afterValue, const TVector& p);
// Deletes the value at i when it is a frame (its name "frame" in any case); "numframes"
// follows. Records the thing first and notifies it. False (nothing changed) for any other i.
bool DeleteFrame(TThing& thing, int i);

} // namespace mox
