/*
 * Keeps a process-wide table of live automation objects, keyed by serial. Each constructor takes
 * the next serial and registers itself. Each destructor removes its entry and, once the table is
 * empty, runs the last-freed handler. DropRef deletes the object when its count reaches zero.
 */
#include "automation/core/AutoObject.h"

#include <map>
#include <utility>

namespace mox {

namespace {

struct TAutoObjectTable {
  std::map<int, TAutoObject*> live;
  int nextSerial = 1;
  std::function<void()> lastFreed;
};

TAutoObjectTable& Table() {
  static TAutoObjectTable table;
  return table;
}

} // namespace

TAutoObject::TAutoObject() : serial_(Table().nextSerial++) {
  Table().live.emplace(serial_, this);
}

TAutoObject::~TAutoObject() {
  TAutoObjectTable& table = Table();
  table.live.erase(serial_);
  if (table.live.empty() && table.lastFreed) {
    // A copy: the handler may replace itself.
    const std::function<void()> handler = table.lastFreed;
    handler();
  }
}

void TAutoObject::DropRef() {
  // The count starts at 1, so one DropRef after creation frees the object, and its destructor
  // removes it from the table.
  if (--refCount_ <= 0) delete this;
}

TAutoObject* FindAutoObject(int serial) {
  const auto& live = Table().live;
  const auto it = live.find(serial);
  return it == live.end() ? nullptr : it->second;
}

int LiveAutoObjects() {
  return static_cast<int>(Table().live.size());
}

void SetLastAutoObjectFreed(std::function<void()> handler) {
  Table().lastFreed = std::move(handler);
}

} // namespace mox
