/*
 * Turns the range faults of surface modes and layers into EMoxError; an empty fault text means the
 * value is accepted.
 */
#include "automation/core/ClientRanges.h"

#include "level/base/Exceptions.h"
#include "level/model/ValueRanges.h"

namespace mox {

void CheckModes(int geo, int light, int tex) {
  if (const std::string fault = ModesFault(geo, light, tex); !fault.empty())
    throw EMoxError("Not a valid surface mode: " + fault);
}

void CheckLayer(const TJKLevel& level, int layer) {
  if (const std::string fault = LayerFault(level, layer); !fault.empty())
    throw EMoxError("Not a valid layer: " + fault);
}

} // namespace mox
