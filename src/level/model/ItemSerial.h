#pragma once
// Serial numbers of the level's surfaces and placed COGs, which carry no ID: each made item
// takes the next one, and no number is given twice while the program runs. Undo gives a
// re-created item its old serial back, so that whoever names an item by its serial finds it
// again, and never finds another item in its place.

#include <cstdint>

namespace mox {

using TItemSerial = std::uint64_t;

// The next serial, never 0.
TItemSerial NewItemSerial();

} // namespace mox
