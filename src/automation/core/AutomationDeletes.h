#pragma once
// The editor's delete operations as the automation objects run them: each records into the open
// undo record, clears the references to what it deletes, notifies and frees.

namespace mox {

class TJKLevel;

namespace automation {

// Raises an error that says so when this build lacks the editor's delete operations, before a
// delete member changes anything.
void RequireDeleteOperations();

void DeleteSector(TJKLevel& level, int n);
void DeleteSurface(TJKLevel& level, int sc, int sf);
void DeleteThing(TJKLevel& level, int n);
void DeleteLight(TJKLevel& level, int n);

} // namespace automation
} // namespace mox
