/*
 * Forwards the selection model's view calls: the mode goes to the mode buttons, the camera to the
 * main logic, and each item edit to the item editor once one is set.
 */
#include "editor/ui/SelectionViewUI.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/ModeButtons.h"

namespace mox {

void TSelectionViewUI::SetModeButtons(int mode) {
  // Without buttons the mode change is dropped.
  if (buttons_) buttons_->SetMode(mode);
}

void TSelectionViewUI::SetCamera(double camX, double camY, double camZ) {
  // No null check is needed here, as main_ is a reference.
  main_.SetCam(camX, camY, camZ);
}

void TSelectionViewUI::EditSector(TJKSector* sector) {
  // This call and every other edit call does nothing until SetItemEditor installs an editor.
  if (itemEditor_) itemEditor_->EditSector(sector);
}
void TSelectionViewUI::EditSurface(TJKSurface* surface) {
  if (itemEditor_) itemEditor_->EditSurface(surface);
}
void TSelectionViewUI::EditVertex(TJKVertex* vertex) {
  if (itemEditor_) itemEditor_->EditVertex(vertex);
}
void TSelectionViewUI::EditThing(TThing* thing) {
  if (itemEditor_) itemEditor_->EditThing(thing);
}
void TSelectionViewUI::EditEdge(TJKSurface* surface, int edge) {
  if (itemEditor_) itemEditor_->EditEdge(surface, edge);
}
void TSelectionViewUI::EditLight(int light) {
  if (itemEditor_) itemEditor_->EditLight(light);
}
void TSelectionViewUI::EditFrame(int thing, int frame) {
  if (itemEditor_) itemEditor_->EditFrame(thing, frame);
}
void TSelectionViewUI::HideItemEditor() {
  if (itemEditor_) itemEditor_->HideItemEditor();
}
bool TSelectionViewUI::IsItemEditorShown() const {
  // With no editor installed it reports the editor as hidden.
  return itemEditor_ && itemEditor_->IsItemEditorShown();
}

} // namespace mox
