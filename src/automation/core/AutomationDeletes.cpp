#include "automation/core/AutomationDeletes.h"

#include "level/base/Exceptions.h"

namespace mox::automation {

// The editor's delete operations are not part of this build yet.
[[noreturn]] static void NotAvailable() {
  throw EMoxError("Deleting is not available in this version of the editor");
}

void DeleteSector(TJKLevel&, int) {
  NotAvailable();
}
void DeleteThing(TJKLevel&, int) {
  NotAvailable();
}
void DeleteLight(TJKLevel&, int) {
  NotAvailable();
}
void ClearSurfaceRefs(TJKLevel&, TJKSurface*) {
  NotAvailable();
}

} // namespace mox::automation
