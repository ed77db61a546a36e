/*
 * Turns a nonzero result code of the retained-mode layer into a raised EDirectX or a warning, and
 * shows a box when an empty variable is released.
 */
#include "preview/core/DXChecks.h"

#include "level/base/Messages.h"

namespace mox {

void DXCheck(HRESULT code, const std::string& place) {
  if (code != 0) throw EDirectX(DXErrorString(code) + " " + place);
}

void DXCheckWarn(HRESULT code, const std::string& place) {
  if (code != 0) PanMessage(mkWarning, DXErrorString(code) + " " + place);
}

void ShowCOMReleaseOfNull() {
  MsgBox("COMRelease of NULL object", "MOX", MB_OK);
}

} // namespace mox
