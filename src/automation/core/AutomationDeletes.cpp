/*
 * Binds the automation delete calls to the editor's delete operations when MOX_EDITOR_DELETES is
 * set. Otherwise every call, RequireDeleteOperations included, raises EMoxError before touching
 * the level, so a caller can check availability before it changes anything.
 */
#include "automation/core/AutomationDeletes.h"

#include "level/base/Exceptions.h"

#if MOX_EDITOR_DELETES
#include "editor/ops/Delete.h"
#endif

namespace mox::automation {

#if MOX_EDITOR_DELETES

// Empty here: with the operations built in there is nothing to refuse.
void RequireDeleteOperations() {}
void DeleteSector(TJKLevel& level, int n) {
  mox::DeleteSector(level, n);
}
void DeleteSurface(TJKLevel& level, int sc, int sf) {
  mox::DeleteSurface(level, sc, sf);
}
void DeleteThing(TJKLevel& level, int n) {
  mox::DeleteThing(level, n);
}
void DeleteLight(TJKLevel& level, int n) {
  mox::DeleteLight(level, n);
}

#else

namespace {
[[noreturn]] void NotAvailable() {
  throw EMoxError("Deleting is not available in this build of the editor");
}
} // namespace

void RequireDeleteOperations() {
  NotAvailable();
}
void DeleteSector(TJKLevel&, int) {
  NotAvailable();
}
void DeleteSurface(TJKLevel&, int, int) {
  NotAvailable();
}
void DeleteThing(TJKLevel&, int) {
  NotAvailable();
}
void DeleteLight(TJKLevel&, int) {
  NotAvailable();
}

#endif

} // namespace mox::automation
