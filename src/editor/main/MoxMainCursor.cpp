// The mouse cursor in the map: its client position and the grid point under it.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"

namespace mox {

bool TMoxMain::GetCursorClientPos(int& X, int& Y) {
  View().GetCursorClientPos(X, Y);
  int w = 0, h = 0;
  View().ClientSize(w, h);
  return X >= 0 && Y >= 0 && X < w && Y < h;
}

bool TMoxMain::GetCursorXYZ(int X, int Y, double& x, double& y, double& z) {
  if (!Renderer || !Renderer->GetGridAt(X, Y, x, y, z)) return false;
  if (GridSnap) Renderer->SnapToGrid(x, y, z, x, y, z);
  return true;
}

} // namespace mox
