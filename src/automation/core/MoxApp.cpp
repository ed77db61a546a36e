/*
 * Makes the level and template objects on first read, wiring them to this object's owner, and at
 * destruction marks each dead and drops its one held reference.
 */
#include "automation/core/MoxApp.h"

#include "automation/core/AppWindows.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLETemplates.h"

namespace mox {

TMOXApp::TMOXApp() = default;

TMOXApp::~TMOXApp() {
  if (level_) {
    // Detached from undo_ first, since that record is a member that dies with the application
    // object.
    level_->SetUndo(nullptr);
    level_->MarkDead();
    level_->DropRef();
  }
  if (templates_) {
    templates_->MarkDead();
    templates_->DropRef();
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
    level_->SetUndo(&undo_);
  }
  return level_;
}

TOLETemplates* TMOXApp::Get_Templates() {
  CheckAlive();
  if (!templates_) {
    templates_ = new TOLETemplates();
    templates_->SetOwner(Owner());
  }
  return templates_;
}

} // namespace mox
