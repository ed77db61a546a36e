#include "platform/GuiThreadQueue.h"

#include "level/base/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace mox {

void InstallGuiThreadQueue() {
  SetGuiThread();
  SetQueueWaker([] {
    // Posting an event to the application object is safe from any thread.
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { DeliverQueued(); }, Qt::QueuedConnection);
  });
}

void RemoveGuiThreadQueue() {
  SetQueueWaker(nullptr);
}

} // namespace mox
