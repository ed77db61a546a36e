// The keyboard command set of the map: one table per shift set, each mapping a key (a virtual-key
// code) to its command, in some cases by the edit mode. Keys arrive here from the main window's
// key preview after the menu shortcuts, from the keyboard-help menus, from the 3D preview and
// from automation.

#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "level/resources/Settings.h"

namespace mox {

namespace {

// How a handled key ends: consumed (set to 0, the map repainted), passed on with the map
// repainted, or left alone (the command repaints when it needs to).
enum class TKeyEnd { None, Repaint, Consume };

bool InMode(const TMoxMain& m, std::initializer_list<int> modes) {
  for (int mode : modes)
    if (m.MapMode == mode) return true;
  return false;
}

void MoveCamera(TMoxMain& m, TVector TRenderer::*axis, double sign) {
  if (m.Renderer) m.MoveCam((*m.Renderer).*axis, sign);
}

TKeyEnd PlainKey(TMoxMain& m, uint16_t key) {
  switch (key) {
  case VK_BACK:
    m.ClearMultiselection();
    return TKeyEnd::Consume;
  case VK_RETURN:
    m.ItemEditorClick();
    return TKeyEnd::None;
  case VK_ESCAPE:
    m.CancelMouseMode();
    return TKeyEnd::Consume;
  case VK_SPACE:
    m.MultiselectCurrent();
    return TKeyEnd::Consume;
  // The camera moves by Scale world units along its own axes.
  case VK_PRIOR:
    MoveCamera(m, &TRenderer::CamZAxis, -1);
    return TKeyEnd::Consume;
  case VK_NEXT:
    MoveCamera(m, &TRenderer::CamZAxis, 1);
    return TKeyEnd::Consume;
  case VK_LEFT:
    MoveCamera(m, &TRenderer::CamXAxis, 1);
    return TKeyEnd::Consume;
  case VK_UP:
    MoveCamera(m, &TRenderer::CamYAxis, -1);
    return TKeyEnd::Consume;
  case VK_RIGHT:
    MoveCamera(m, &TRenderer::CamXAxis, -1);
    return TKeyEnd::Consume;
  case VK_DOWN:
    MoveCamera(m, &TRenderer::CamYAxis, 1);
    return TKeyEnd::Consume;
  case VK_INSERT: {
    int x = 0, y = 0;
    if (!m.GetCursorClientPos(x, y)) return TKeyEnd::Consume;
    switch (m.MapMode) {
    case mmSector:
      m.CopySectorsAtCursor(x, y);
      break;
    case mmThing:
      m.AddThingsAtCursor(x, y);
      break;
    case mmLight:
      m.AddLightsAtCursor(x, y);
      break;
    case mmFrame:
      m.AddFrameAtCursor(x, y);
      break;
    default:
      break;
    }
    return TKeyEnd::Consume;
  }
  case VK_DELETE:
    if (InMode(m, {mmSurface, mmEdge})) {
      m.SetMapMode(m.MapMode);
      return TKeyEnd::Consume;
    }
    return m.DeleteSelection() ? TKeyEnd::Consume : TKeyEnd::None;
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
    m.SetViewPreset(key - '0', false);
    return TKeyEnd::Consume;
  case 'A':
    if (InMode(m, {mmSector, mmSurface}))
      m.AdjoinSelection(false);
    else if (m.MapMode == mmThing)
      m.AssignThingsToSectors();
    return TKeyEnd::Consume;
  case 'C':
    m.SetMouseMode(moCleave);
    return TKeyEnd::Consume;
  case 'E':
    m.SetMapMode(mmEdge);
    return TKeyEnd::Consume;
  case 'F':
    m.SetMapMode(mmSurface);
    return TKeyEnd::Consume;
  case 'G': {
    int x = 0, y = 0;
    if (m.GetCursorClientPos(x, y)) m.StartGridMove(x, y);
    return TKeyEnd::Consume;
  }
  case 'K':
    m.SetMouseMode(moCreateSector);
    return TKeyEnd::Consume;
  case 'L':
    m.SetMapMode(mmLight);
    return TKeyEnd::Consume;
  case 'M':
    if (!InMode(m, {mmSector, mmSurface, mmEdge})) return TKeyEnd::Consume;
    return m.MergeSelection() ? TKeyEnd::Consume : TKeyEnd::None;
  case 'N':
    m.NextObject();
    return TKeyEnd::Consume;
  case 'P':
    m.PrevObject();
    return TKeyEnd::Consume;
  case 'R': {
    int x = 0, y = 0;
    if (m.GetCursorClientPos(x, y)) m.StartRotate(x, y);
    return TKeyEnd::Consume;
  }
  case 'S':
    m.SetMapMode(mmSector);
    return TKeyEnd::Consume;
  case 'T':
    m.SetMapMode(mmThing);
    return TKeyEnd::Consume;
  case 'U':
    m.UseItemInCog();
    return TKeyEnd::Consume;
  case 'V':
    m.SetMapMode(mmVertex);
    return TKeyEnd::Consume;
  case 'X':
    m.ExtrudeCurrentSurface(false);
    return TKeyEnd::Consume;
  case VK_MULTIPLY:
    m.ViewToGrid();
    return TKeyEnd::Consume;
  case VK_ADD:
    m.ZoomView(2.0 / 3.0);
    return TKeyEnd::Consume;
  case VK_SUBTRACT:
    m.ZoomView(1.5);
    return TKeyEnd::Consume;
  case VK_OEM_1: // ';'
    m.StartStitch();
    return TKeyEnd::None;
  case VK_OEM_COMMA:
    m.ShiftTexture(0);
    return TKeyEnd::None;
  case VK_OEM_PERIOD:
    m.ShiftTexture(1);
    return TKeyEnd::None;
  case VK_OEM_2: // '/'
    m.StraightenSurfaces(false, false);
    return TKeyEnd::None;
  case VK_OEM_4: // '['
    m.RaiseLowerSelection(0);
    return TKeyEnd::Consume;
  case VK_OEM_6: // ']'
    m.RaiseLowerSelection(1);
    return TKeyEnd::Consume;
  case VK_OEM_7: // '\''
    m.StitchSurface();
    return TKeyEnd::None;
  default:
    return TKeyEnd::None;
  }
}

TKeyEnd ShiftKey(TMoxMain& m, uint16_t key) {
  // The view turns by 5 degrees; with angle-based view control the key is consumed.
  const auto turn = [&m](TMoxMain::TViewTurn t) {
    m.TurnView(t);
    return MapRot == 1 ? TKeyEnd::Consume : TKeyEnd::Repaint;
  };
  switch (key) {
  case VK_PRIOR:
    return turn(TMoxMain::TViewTurn::PgUp);
  case VK_NEXT:
    return turn(TMoxMain::TViewTurn::PgDn);
  case VK_LEFT:
    return turn(TMoxMain::TViewTurn::Left);
  case VK_UP:
    return turn(TMoxMain::TViewTurn::Up);
  case VK_RIGHT:
    return turn(TMoxMain::TViewTurn::Right);
  case VK_DOWN:
    return turn(TMoxMain::TViewTurn::Down);
  case VK_INSERT:
    m.StitchSurface();
    return TKeyEnd::Consume;
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
    m.SetViewPreset(key - '0', true);
    return TKeyEnd::Consume;
  case 'A':
    if (m.MapMode == mmThing) m.AssignThingsToSectors();
    return TKeyEnd::Consume;
  case 'C': {
    // Outside the map nothing changes; a cursor that finds no point on the plane leaves it all.
    int x = 0, y = 0;
    if (!m.GetCursorClientPos(x, y)) return TKeyEnd::Consume;
    return m.ZoomAtCursor() ? TKeyEnd::Consume : TKeyEnd::None;
  }
  case 'F':
    m.GotoAdjoin();
    return TKeyEnd::Consume;
  case 'G':
    m.SwapGridAxes();
    return TKeyEnd::Repaint;
  case 'N':
    m.NextEdgeInSurface();
    return TKeyEnd::Consume;
  case 'P':
    m.PrevEdgeInSurface();
    return TKeyEnd::Consume;
  case 'S': // the keyboard help's second key of the grid snap, as Shift+W
  case 'W':
    m.SnapGridToItem();
    return TKeyEnd::Consume;
  case 'T':
    m.SetMapMode(mmFrame);
    return TKeyEnd::Consume;
  case 'X':
    return m.ExtrudeCurrentSurface(true) ? TKeyEnd::Consume : TKeyEnd::None;
  case VK_OEM_COMMA:
    m.ShiftTexture(2);
    return TKeyEnd::None;
  case VK_OEM_PERIOD:
    m.ShiftTexture(3);
    return TKeyEnd::None;
  case VK_OEM_2:
    m.StraightenSurfaces(false, true);
    return TKeyEnd::None;
  default:
    return TKeyEnd::None;
  }
}

TKeyEnd CtrlKey(TMoxMain& m, uint16_t key) {
  switch (key) {
  case VK_HOME:
  case VK_OEM_2:
    m.StraightenSurfaces(true, false);
    return TKeyEnd::None;
  case VK_UP:
    m.RaiseLowerSelection(0);
    return TKeyEnd::None;
  case VK_DOWN:
    m.RaiseLowerSelection(1);
    return TKeyEnd::None;
  case VK_INSERT:
    m.StartStitch();
    return TKeyEnd::None;
  case 'C':
    m.miCopyClick();
    return TKeyEnd::None;
  case 'P':
    m.FlattenCurrentSurface();
    return TKeyEnd::Repaint;
  case 'V':
    m.miPasteClick();
    return TKeyEnd::None;
  case VK_OEM_COMMA:
    m.RotateTexture(0);
    return TKeyEnd::None;
  case VK_OEM_PERIOD:
    m.RotateTexture(1);
    return TKeyEnd::None;
  default:
    return TKeyEnd::None;
  }
}

// The grid is saved before the command and put back after it, so a command may use it as a
// plane; every key but Alt+Home, Alt+, and Alt+. then repaints, also one the table does not name.
TKeyEnd AltKey(TMoxMain& m, uint16_t key) {
  switch (key) {
  case VK_HOME:
    m.StraightenSurfaces(false, false);
    return TKeyEnd::None;
  case VK_OEM_COMMA:
    m.ScaleTexture(3);
    return TKeyEnd::None;
  case VK_OEM_PERIOD:
    m.ScaleTexture(2);
    return TKeyEnd::None;
  default:
    break;
  }
  TRenderer* r = m.Renderer.get();
  const TVector normal = r ? r->GridNormal : TVector{};
  const TVector xAxis = r ? r->GridXAxis : TVector{};
  switch (key) {
  case VK_DELETE:
    m.DeleteCurrentSurface();
    break;
  case 'A':
    if (InMode(m, {mmSector, mmSurface})) m.AdjoinSelection(true);
    break;
  case 'B':
    m.BuildFromSelection();
    break;
  case 'C':
    if (r) m.CleaveByPlane(normal, TVector{r->GridX, r->GridY, r->GridZ});
    break;
  case 'I':
    m.InvertSurfaces();
    break;
  default:
    break;
  }
  if (r) {
    r->SetGridNormal(normal.x, normal.y, normal.z);
    r->SetGridXAxis(xAxis.x, xAxis.y, xAxis.z);
  }
  return TKeyEnd::Repaint;
}

TKeyEnd ShiftCtrlKey(TMoxMain& m, uint16_t key) {
  switch (key) {
  case VK_HOME:
  case VK_OEM_2:
    m.StraightenSurfaces(true, true);
    return TKeyEnd::None;
  default:
    return TKeyEnd::None;
  }
}

} // namespace

void TMoxMain::DispatchKey(uint16_t& key, TShiftState shift) {
  if (key == VK_MENU || key == VK_LMENU || key == VK_RMENU) return;
  TKeyEnd end;
  switch (shift) {
  case ssShift:
    end = ShiftKey(*this, key);
    break;
  case ssAlt:
    end = AltKey(*this, key);
    break;
  case ssCtrl:
    end = CtrlKey(*this, key);
    break;
  case ssShift | ssCtrl:
    end = ShiftCtrlKey(*this, key);
    break;
  default:
    end = PlainKey(*this, key);
    break;
  }
  if (end == TKeyEnd::None) return;
  if (end == TKeyEnd::Consume) key = 0;
  View().Invalidate();
}

} // namespace mox
