#include "automation/core/OLEItem.h"

#include "automation/core/OLELevel.h"
#include "automation/core/OleObjList.h"

namespace mox {

TOLEItem::TOLEItem(TOLELevel& level, const void* item) : level_(&level), key_(item) {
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
  if (!Dead() && Cache().Find(key_) == this)
    Cache().ReleaseObj(key_);
  else
    DropRef();
}

void TOLEItem::Gone() {
  // The cache may hold the last reference: the guard keeps this wrapper until the exception has
  // left it.
  TAutoVar<TOLEItem> guard(this);
  if (!Dead() && Cache().Find(key_) == this)
    Cache().DeleteObj(key_);
  else
    MarkDead();
  throw EObjectGone();
}

} // namespace mox
