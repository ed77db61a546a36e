// The preview window's key table. "Exactly" compares the whole shift state (mouse buttons held
// included), "with Alt" means Alt among any others, and "none" no modifier at all. Every key of
// the table repaints the window, also when its action did nothing; other keys do nothing.
#include "preview/core/Preview3D.h"

#include "level/resources/Settings.h"

namespace mox {

void TPreview3D::FormKeyDown(uint16_t& key, TShiftState shift) {
  // Without a back-end the key is left unchanged and the window is not repainted.
  if (!Renderer) return;
  const bool none = shift == 0;
  const bool alt = (shift & ssAlt) != 0;
  const auto exactly = [shift](TShiftState s) { return shift == s; };
  const auto forward = [this](uint16_t k, TShiftState s) { main_.FormKeyDown(k, s); };
  TPreviewRender& r = *Renderer;
  const double step = P3DStep;
  switch (key) {
  case VK_LEFT:
    if (exactly(ssShift))
      main_.ShiftTexture(0);
    else if (exactly(ssCtrl))
      main_.RotateTexture(0);
    else if (alt)
      MoveCamera(0, -1);
    else if ((r.Yaw -= 10) < 0)
      r.Yaw += 360;
    break;
  case VK_RIGHT:
    if (exactly(ssShift))
      main_.ShiftTexture(1);
    else if (exactly(ssCtrl))
      main_.RotateTexture(1);
    else if (alt)
      MoveCamera(0, 1);
    else if ((r.Yaw += 10) > 360)
      r.Yaw -= 360;
    break;
  case VK_UP:
    if (exactly(ssShift))
      main_.ShiftTexture(2);
    else if (exactly(ssCtrl))
      main_.RaiseLowerSelection(0);
    else
      MoveCamera(1, 0);
    break;
  case VK_DOWN:
    if (exactly(ssShift))
      main_.ShiftTexture(3);
    else if (exactly(ssCtrl))
      main_.RaiseLowerSelection(1);
    else
      MoveCamera(-1, 0);
    break;
  case VK_PRIOR:
    // Steps of 10 keep Pitch within -90 to 90: 80 becomes 90, and at 90 the key does nothing.
    if (r.Pitch <= 80) r.Pitch += 10;
    break;
  case VK_NEXT:
    if (r.Pitch >= -80) r.Pitch -= 10;
    break;
  case VK_HOME:
    // Any modifier turns Home into straightening; Ctrl and Shift are passed on as two flags.
    if (none)
      r.Pitch = 0;
    else
      main_.StraightenSurfaces((shift & ssCtrl) != 0, (shift & ssShift) != 0);
    break;
  case VK_OEM_2: // '/'
    main_.StraightenSurfaces((shift & ssCtrl) != 0, (shift & ssShift) != 0);
    break;
  case 'A':
    if (exactly(ssCtrl))
      forward('A', 0);
    else if (exactly(ssAlt) || exactly(ssShift))
      forward('A', shift);
    else
      r.CamZ += step;
    break;
  case 'Z':
    r.CamZ -= step;
    break;
  case 'N':
    // Both directions start one step past the last player start found and wrap around the thing
    // list.
    GoToPlayerStart(PlayerIndex + 1, 1);
    break;
  case 'P':
    if (exactly(ssCtrl))
      forward('P', shift);
    else
      GoToPlayerStart(PlayerIndex - 1, -1);
    break;
  case 'F':
    if (none) window_.SetClipboardText(CameraAsFrame());
    break;
  case 'I':
    forward('I', shift);
    break;
  case 'S':
    if (none || exactly(ssShift)) forward('S', shift);
    break;
  case 'W':
  case 'G':
    // The help menus list Shift+W (snap grid to item) and Shift+G (swap grid axes): the main
    // window does them.
    if (exactly(ssShift)) forward(key, shift);
    break;
  case VK_DELETE:
    if (none || exactly(ssAlt)) forward(VK_DELETE, shift);
    break;
  case VK_RETURN:
  case 'X':
  case VK_OEM_4: // '['
  case VK_OEM_6: // ']'
    if (none) forward(key, shift);
    break;
  case VK_INSERT:
    if (exactly(ssCtrl))
      main_.StartStitch();
    else
      main_.StitchSurface();
    break;
  case VK_OEM_1: // ';'
    main_.StartStitch();
    break;
  case VK_OEM_7: // '\''
    main_.StitchSurface();
    break;
  case VK_OEM_COMMA:
    if (exactly(ssShift))
      main_.ShiftTexture(2);
    else if (exactly(ssCtrl))
      main_.RotateTexture(0);
    else if (exactly(ssAlt))
      main_.ScaleTexture(3);
    else
      main_.ShiftTexture(0);
    break;
  case VK_OEM_PERIOD:
    if (exactly(ssShift))
      main_.ShiftTexture(3);
    else if (exactly(ssCtrl))
      main_.RotateTexture(1);
    else if (exactly(ssAlt))
      main_.ScaleTexture(2);
    else
      main_.ShiftTexture(1);
    break;
  case VK_ADD:
    // Gamma moves in steps of 0.1 and is kept between 0.1 and about 255.
    if (P3Gamma < 254.9) {
      P3Gamma += 0.1;
      r.SetGamma(P3Gamma);
    }
    break;
  case VK_SUBTRACT:
    if (P3Gamma > 0.1) {
      P3Gamma -= 0.1;
      r.SetGamma(P3Gamma);
    }
    break;
  default:
    // A key outside the table returns here, so it is neither zeroed nor repainted.
    return;
  }
  // Zeroing the key tells the window that the preview handled it.
  key = 0;
  window_.Invalidate();
}

} // namespace mox
