#include "preview/core/PreviewMainLink.h"

#include "editor/main/MoxMain.h"

namespace mox {

void TPreviewMainLink::Press(uint16_t key, TShiftState shift) {
  FormKeyDown(key, shift);
}

void TPreviewMainLink::FormKeyDown(uint16_t& key, TShiftState shift) {
  main_.FormKeyDown(key, shift);
}

void TPreviewMainLink::ShiftTexture(int direction) {
  // ',' and '.' scroll left and right, with Shift up and down.
  switch (direction) {
  case 0:
    Press(VK_OEM_COMMA, 0);
    break;
  case 1:
    Press(VK_OEM_PERIOD, 0);
    break;
  case 2:
    Press(VK_OEM_COMMA, ssShift);
    break;
  case 3:
    Press(VK_OEM_PERIOD, ssShift);
    break;
  default:
    break;
  }
}

void TPreviewMainLink::RotateTexture(int direction) {
  if (direction == 0 || direction == 1)
    Press(direction == 0 ? VK_OEM_COMMA : VK_OEM_PERIOD, ssCtrl);
}

void TPreviewMainLink::ScaleTexture(int direction) {
  if (direction == 2 || direction == 3) Press(direction == 2 ? VK_OEM_PERIOD : VK_OEM_COMMA, ssAlt);
}

void TPreviewMainLink::StraightenSurfaces(bool zeroOffset, bool rotate90) {
  // '/' straightens; Ctrl adds the zero offset, Shift the quarter turn.
  Press(VK_OEM_2, TShiftState((zeroOffset ? ssCtrl : 0) | (rotate90 ? ssShift : 0)));
}

void TPreviewMainLink::StartStitch() {
  Press(VK_OEM_1, 0);
}

void TPreviewMainLink::StitchSurface() {
  Press(VK_OEM_7, 0);
}

void TPreviewMainLink::RaiseLowerSelection(int direction) {
  main_.RaiseLowerSelection(direction);
}

void TPreviewMainLink::GotoSurface(int sc, int sf) {
  main_.GotoSurface(sc, sf);
}

void TPreviewMainLink::GotoThing(int th) {
  main_.GotoThing(th);
}

void TPreviewMainLink::ClearMultiselection() {
  main_.ClearMultiselection();
}

void TPreviewMainLink::SetViewCamera(double x, double y, double z, double a1, double a2,
                                     double a3) {
  main_.SetViewCamera(x, y, z, a1, a2, a3);
}

void TPreviewMainLink::LoadThingModel(TThing* thing) {
  main_.LoadThingModel(thing, false);
}

void TPreviewMainLink::SetCameraText(const std::string& text) {
  main_.View().SetPanelText(TMainPanel::PXYZ, text);
}

int TPreviewMainLink::MapMode() const {
  return main_.MapMode;
}

void TPreviewMainLink::PickSurfaceMaterial() {
  if (OnPickSurfaceMaterial) OnPickSurfaceMaterial();
}

void TPreviewMainLink::PickThingTemplate() {
  if (OnPickThingTemplate) OnPickThingTemplate();
}

bool TPreviewMainLink::HasOptions() const {
  return main_.View().HasWindow(TMoxWindow::Options);
}

bool TPreviewMainLink::ShowPreviewOptions() {
  return main_.View().ShowWindow(TMoxWindow::Options);
}

} // namespace mox
