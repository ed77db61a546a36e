#pragma once
// Turning a thing into a door: two frames, the lower one where the thing stands and the upper
// one its height above it, and a placed "00_door.cog" that moves it.

namespace mox {

class TJKLevel;
class TThing;

// Whether the thing can become a door; a thing that is a door already (it has "numframes") or
// whose bounding box has no height is refused with a message box.
bool CanMakeDoor(const TThing& thing);
// The thing at th is recorded, its values become "thingflags" 0x408, "numframes" 2 and the two
// frames, and it is notified; a COG "00_door.cog" is appended whose first symbol names the thing
// and whose others keep their defaults (a script the search cannot find leaves the COG without
// values). Undo takes the COG away again.
void MakeDoor(TJKLevel& level, int th);

} // namespace mox
