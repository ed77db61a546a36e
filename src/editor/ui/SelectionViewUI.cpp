#include "editor/ui/SelectionViewUI.h"

#include "editor/main/MoxMain.h"

namespace mox {

void TSelectionViewUI::SetCamera(double camX, double camY, double camZ) {
  main_.SetCam(camX, camY, camZ);
}

} // namespace mox
