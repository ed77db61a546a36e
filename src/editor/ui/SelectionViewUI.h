#pragma once
// The window side of the selection model: the map camera follows the current item. The edit-mode
// buttons and the item editor belong to windows that are not part of the program yet; until they
// are, their calls change nothing.

#include "editor/selection/Selection.h"

namespace mox {

class TMoxMain;

class TSelectionViewUI : public ISelectionView {
public:
  explicit TSelectionViewUI(TMoxMain& main) : main_(main) {}

  void SetModeButtons(int) override {}
  void SetCamera(double camX, double camY, double camZ) override;
  void EditSector(TJKSector*) override {}
  void EditSurface(TJKSurface*) override {}
  void EditVertex(TJKVertex*) override {}
  void EditThing(TThing*) override {}
  void EditEdge(TJKSurface*, int) override {}
  void EditLight(int) override {}
  void EditFrame(int, int) override {}
  void HideItemEditor() override {}

private:
  TMoxMain& main_;
};

} // namespace mox
