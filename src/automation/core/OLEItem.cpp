/*
 * Keeps the level object counted for the wrapper's whole life, and Release gives a client's
 * reference back through the cache while cached, else directly.
 */
#include "automation/core/OLEItem.h"

#include "automation/core/OLELevel.h"

namespace mox {

TOLEItem::TOLEItem(TOLELevel& level, TItemKey key) : level_(&level), key_(key) {
  level_->AddRef();
  SetOwner(level.Owner());
}

TOLEItem::~TOLEItem() {
  level_->DropRef();
}

TOleObjList& TOLEItem::Cache() const {
  return level_->Cache(Kind());
}

void TOLEItem::Release() {
  // A newer wrapper may sit under this key once this one was dropped; only when the cached wrapper
  // is this one does the cache release it.
  if (!Dead() && Cache().Find(key_) == this)
    Cache().ReleaseObj(key_);
  else
    DropRef();
}

} // namespace mox
