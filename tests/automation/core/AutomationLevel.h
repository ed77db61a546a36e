#pragma once
// The small level of the automation tests.

#include "level/model/Level.h"

namespace mox::test {

// Two adjoined rooms (sector 0's surface 5 and sector 1's surface 4), a thing in sector 0
// with two values, two lights, a COG with a sector, a surface, a thing and an int value, and
// two layers.
void BuildAutomationLevel(TJKLevel& lev);

} // namespace mox::test
