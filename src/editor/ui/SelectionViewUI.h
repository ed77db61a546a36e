#pragma once
// The window side of the selection model: the edit-mode buttons show the mode and the map camera
// follows the current item. The item editor belongs to a window that is not part of the program
// yet; until it is, its calls change nothing.

#include "editor/selection/Selection.h"

namespace mox {

class TModeButtons;
class TMoxMain;

class TSelectionViewUI : public ISelectionView {
public:
  // The buttons are referred to, not owned; none: absent.
  TSelectionViewUI(TMoxMain& main, TModeButtons* buttons) : main_(main), buttons_(buttons) {}

  void SetModeButtons(int mode) override;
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
  TModeButtons* buttons_;
};

} // namespace mox
