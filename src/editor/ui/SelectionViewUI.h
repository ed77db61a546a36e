#pragma once
// The window side of the selection model: the map camera follows the current item, and the
// current item goes to the item editor once it is installed. The edit-mode buttons belong to a
// window that is not part of the program yet; until it is, their calls change nothing.

#include "editor/selection/Selection.h"

namespace mox {

class TMoxMain;

class TSelectionViewUI : public ISelectionView {
public:
  explicit TSelectionViewUI(TMoxMain& main) : main_(main) {}

  // The item editor that shows the current item (not owned; none: the items go nowhere).
  void SetItemEditor(IItemEditorView* editor) { itemEditor_ = editor; }

  void SetModeButtons(int) override {}
  void SetCamera(double camX, double camY, double camZ) override;
  void EditSector(TJKSector* sector) override;
  void EditSurface(TJKSurface* surface) override;
  void EditVertex(TJKVertex* vertex) override;
  void EditThing(TThing* thing) override;
  void EditEdge(TJKSurface* surface, int edge) override;
  void EditLight(int light) override;
  void EditFrame(int thing, int frame) override;
  void HideItemEditor() override;

private:
  TMoxMain& main_;
  IItemEditorView* itemEditor_ = nullptr;
};

} // namespace mox
