/*
 * Forwards each preview command to the main window's logic, which is held by reference, one call
 * per method. The camera text goes to the status panel's PXYZ field, and the mode is read from the
 * main window's MapMode field. The two pickers call the callbacks the item editor installs and do
 * nothing while none is set. ShowPreviewOptions prefers its callback and otherwise opens the main
 * window's Options window.
 */
#include "preview/core/PreviewMainLink.h"

#include "editor/main/MoxMain.h"

namespace mox {

void TPreviewMainLink::FormKeyDown(uint16_t& key, TShiftState shift) {
  main_.FormKeyDown(key, shift);
}

void TPreviewMainLink::ShiftTexture(int direction) {
  main_.ShiftTexture(direction);
}

void TPreviewMainLink::RotateTexture(int direction) {
  main_.RotateTexture(direction);
}

void TPreviewMainLink::ScaleTexture(int direction) {
  main_.ScaleTexture(direction);
}

void TPreviewMainLink::StraightenSurfaces(bool zeroOffset, bool rotate90) {
  main_.StraightenSurfaces(zeroOffset, rotate90);
}

void TPreviewMainLink::StartStitch() {
  main_.StartStitch();
}

void TPreviewMainLink::StitchSurface() {
  main_.StitchSurface();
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
  // The main window's call takes a second flag, which the preview always passes as false.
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
  // When no callback is installed, the result is whatever ShowWindow returns for the main window's
  // Options window.
  if (OnShowPreviewOptions) return OnShowPreviewOptions();
  return main_.View().ShowWindow(TMoxWindow::Options);
}

} // namespace mox
