// The map's mouse handling: the mouse modes with their cursors, the dispatch of the press, move
// and release events and of the key releases, the grid point under the cursor and its status
// text, the markers shown over the map, and the rotation and grid move of the view.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "level/resources/Settings.h"

#include <charconv>
#include <cmath>

namespace mox {

namespace {

// A coordinate with four decimals, as "%2.4f" prints it in the C locale; −0 prints as 0.
std::string Fixed4(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, 4);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

} // namespace

void TMoxMain::SetMouseMode(int mode) {
  int cursor = crMapDefault;
  if (mode == moCleave)
    cursor = crSaber;
  else if (mode == moDrag)
    cursor = crMapDrag;
  view_.SetMapCursor(cursor);
  if (MouseMode == moDrag && mode != moDrag) EndDrag();
  const bool markers = MouseMode != mode;
  MouseMode = mode;
  // The markers of the mode left (or entered) change with it.
  if (markers) view_.InvalidateOverlay();
}

void TMoxMain::FormMouseDown(TMouseButton, TShiftState shift, int X, int Y) {
  const bool shifted = (shift & ssShift) != 0;
  if (MouseMode == moCleave)
    StartCleave(X, Y, shifted);
  else if (MouseMode == moCreateSector)
    StartCreateSector(X, Y, shifted);
}

void TMoxMain::FormMouseMove(TShiftState shift, int X, int Y) {
  const bool shifted = (shift & ssShift) != 0;
  switch (MouseMode) {
  case moIdle:
    if ((shift & ssLeft) && (shift & ssCtrl))
      StartDrag(X, Y);
    else if ((shift & ssLeft) && (shift & ssAlt))
      StartRect(X, Y);
    break;
  case moCleave:
    CleaveMove(X, Y, shifted);
    break;
  case moDrag:
    DragMove(X, Y, shifted);
    break;
  case moRotate:
    MouseRotate(X, Y);
    break;
  case moGridMove:
    GridMove(X, Y);
    break;
  case moCreateSector:
    CreateSectorMove(X, Y, shifted);
    break;
  case moRect:
    RectMove(X, Y);
    break;
  default:
    break;
  }
  // The event's position is where the cursor is; outside the map (a button held while leaving
  // it) the panel keeps its text.
  int w = 0, h = 0;
  view_.ClientSize(w, h);
  double x, y, z;
  if (X >= 0 && Y >= 0 && X < w && Y < h && Renderer && Renderer->GetGridAt(X, Y, x, y, z))
    view_.SetPanelText(TMainPanel::PXYZ,
                       "X,Y,Z: " + Fixed4(x) + ", " + Fixed4(y) + ", " + Fixed4(z));
}

void TMoxMain::FormMouseUp(TMouseButton, TShiftState shift, int X, int Y) {
  const bool shifted = (shift & ssShift) != 0;
  switch (MouseMode) {
  case moIdle:
    PickAt(X, Y);
    if (shifted) MultiselectCurrent();
    break;
  case moCleave:
    EndCleave(X, Y, shifted);
    break;
  case moDrag:
    SetMouseMode(moIdle);
    break;
  case moCreateSector:
    EndCreateSector(X, Y, shifted);
    break;
  case moRect:
    EndRectSelect(X, Y);
    break;
  default:
    break;
  }
}

void TMoxMain::FormKeyUp(uint16_t key, TShiftState) {
  if (key == VK_SPACE || key == 'G' || key == 'R') SetMouseMode(moIdle);
}

void TMoxMain::CancelMouseMode() {
  if (MouseMode == moCleave) {
    CleaveActive = false;
    LineShown = false;
  }
  // The idle mode shows no marker; the create-sector line stays started for the next press.
  SetMouseMode(moIdle);
}

bool TMoxMain::GetCursorClientPos(int& X, int& Y) {
  view_.GetCursorClientPos(X, Y);
  int w = 0, h = 0;
  view_.ClientSize(w, h);
  return X >= 0 && Y >= 0 && X < w && Y < h;
}

bool TMoxMain::GetCursorXYZ(int X, int Y, double& x, double& y, double& z) {
  if (!Renderer || !Renderer->GetGridAt(X, Y, x, y, z)) return false;
  if (GridSnap) Renderer->SnapToGrid(x, y, z, x, y, z);
  return true;
}

TMapOverlay TMoxMain::MapOverlay() {
  TMapOverlay o;
  if (MouseMode == moRect) {
    o.HasRect = true;
    o.RectX1 = RectStartX;
    o.RectY1 = RectStartY;
    o.RectX2 = RectEndX;
    o.RectY2 = RectEndY;
  }
  const bool line =
      (MouseMode == moCleave && CleaveActive) || (MouseMode == moCreateSector && CreateActive);
  if (line && LineShown) {
    o.HasLine = true;
    // The line follows its world points when the view changed since it was drawn.
    if (Renderer) {
      Renderer->ProjectPoint(LineStart.x, LineStart.y, LineStart.z, LineStartX, LineStartY);
      Renderer->ProjectPoint(LineEnd.x, LineEnd.y, LineEnd.z, LineEndX, LineEndY);
    }
    o.LineX1 = LineStartX;
    o.LineY1 = LineStartY;
    o.LineX2 = LineEndX;
    o.LineY2 = LineEndY;
  }
  return o;
}

// ---- rotation and grid move ----

void TMoxMain::StartRotate(int X, int Y) {
  if (MouseMode == moRotate || !Renderer) return;
  MouseStartX = X;
  MouseStartY = Y;
  SavedPitch = ViewPitch;
  SavedRoll = ViewRoll;
  SavedYaw = ViewYaw;
  SavedXAxis = Renderer->CamXAxis;
  SavedYAxis = Renderer->CamYAxis;
  SavedZAxis = Renderer->CamZAxis;
  SetMouseMode(moRotate);
}

void TMoxMain::MouseRotate(int X, int Y) {
  if (!Renderer) return;
  const double dx = X - MouseStartX, dy = Y - MouseStartY;
  if (MapRot == 1) {
    ViewYaw = SavedYaw + dx;
    ViewPitch = SavedPitch + dy;
    ApplyViewAngles();
  } else {
    TVector x = SavedXAxis, y = SavedYAxis, z = SavedZAxis;
    RotateAxisPair(x, y, dx);
    RotateAxisPair(y, z, dy);
    Renderer->SetCamZAxis(z.x, z.y, z.z);
    Renderer->SetCamXAxis(x.x, x.y, x.z);
  }
  view_.Invalidate();
}

void TMoxMain::StartGridMove(int X, int Y) {
  MouseStartX = X;
  MouseStartY = Y;
  SetMouseMode(moGridMove);
}

void TMoxMain::GridMove(int X, int Y) {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  // The origin keeps its depth: the plane across the view runs through the grid origin.
  double p[3];
  if (!r.GetXYZonPlaneAt(X, Y, r.CamZAxis, r.GridX, r.GridY, r.GridZ, p[0], p[1], p[2])) return;
  const double step = GridMoveStep;
  if (step > 0 && std::isfinite(step)) {
    for (double& c : p) {
      const double t = std::trunc(c / step) * step;
      if (std::isfinite(t)) c = t;
    }
  }
  r.GridX = p[0];
  r.GridY = p[1];
  r.GridZ = p[2];
  view_.Invalidate();
}

} // namespace mox
