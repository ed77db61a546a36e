#include "automation/core/MoxApp.h"

#include "automation/core/OLELevel.h"

namespace mox {

TMOXApp::~TMOXApp() {
  if (level_) {
    level_->MarkDead();
    level_->DropRef();
  }
}

void TMOXApp::Release() {
  DropRef();
}

TOLELevel* TMOXApp::Get_Level() {
  CheckAlive();
  if (!level_) {
    level_ = new TOLELevel();
    level_->SetOwner(Owner());
  }
  return level_;
}

} // namespace mox
