#pragma once
// Which sector a thing stands in, kept in step when things or sectors change.

namespace mox {

class TJKLevel;
class TJKSector;

// The thing at position th gets the first sector in level order that holds its position, or
// none, and is notified as changed; true when a sector holds it. Records nothing.
bool AssignThingToSector(TJKLevel& level, int th);
// Every thing whose sector is this one gets the sector that now holds it, or none; the things
// whose sector changes are recorded for undo first.
void ReassignThingsOfSector(TJKSector* sector);

} // namespace mox
