#include "editor/ui/SelectionViewUI.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/ModeButtons.h"

namespace mox {

void TSelectionViewUI::SetModeButtons(int mode) {
  if (buttons_) buttons_->SetMode(mode);
}

void TSelectionViewUI::SetCamera(double camX, double camY, double camZ) {
  main_.SetCam(camX, camY, camZ);
}

} // namespace mox
