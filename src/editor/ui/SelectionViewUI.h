#pragma once
// The window side of the selection model: the edit-mode buttons show the mode, the map camera
// follows the current item, and the current item goes to the item editor once it is installed.

#include "editor/selection/Selection.h"

namespace mox {

class TModeButtons;
class TMoxMain;

class TSelectionViewUI : public ISelectionView {
public:
  // The buttons are referred to, not owned; none: absent.
  TSelectionViewUI(TMoxMain& main, TModeButtons* buttons) : main_(main), buttons_(buttons) {}

  // The item editor that shows the current item (not owned; none: the items go nowhere).
  void SetItemEditor(IItemEditorView* editor) { itemEditor_ = editor; }

  void SetModeButtons(int mode) override;
  void SetCamera(double camX, double camY, double camZ) override;
  void EditSector(TJKSector* sector) override;
  void EditSurface(TJKSurface* surface) override;
  void EditVertex(TJKVertex* vertex) override;
  void EditThing(TThing* thing) override;
  void EditEdge(TJKSurface* surface, int edge) override;
  void EditLight(int light) override;
  void EditFrame(int thing, int frame) override;
  void HideItemEditor() override;
  bool IsItemEditorShown() const override;

private:
  TMoxMain& main_;
  TModeButtons* buttons_;
  IItemEditorView* itemEditor_ = nullptr;
};

} // namespace mox
