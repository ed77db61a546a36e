#pragma once
// Hands the message log's queue of work from other threads to the Qt event loop of the GUI
// thread.

namespace mox {

// Makes the calling thread the GUI thread and installs a waker that posts the delivery of the
// queued work to the application object. Needs a QCoreApplication.
void InstallGuiThreadQueue();
// Removes the waker (at shut-down, before the application object goes).
void RemoveGuiThreadQueue();

} // namespace mox
