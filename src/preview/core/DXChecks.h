#pragma once
// The checks of the retained-mode layer's result codes for the textured back-end: set-up steps
// raise EDirectX, drawing and building steps warn and go on; and the release of a layer object
// held in a variable.

#include "level/base/Exceptions.h"
#include "platform/rm/RMErrors.h"
#include "platform/rm/RMTypes.h"

#include <string>

namespace mox {

class EDirectX : public EMoxError {
public:
  using EMoxError::EMoxError;
};

// When code is not 0: raises EDirectX with DXErrorString(code) + " " + place.
void DXCheck(HRESULT code, const std::string& place);
// When code is not 0: the same text as a Warning, and on.
void DXCheckWarn(HRESULT code, const std::string& place);

// The plain message box "COMRelease of NULL object".
void ShowCOMReleaseOfNull();
// Releases the object and empties the variable; an empty variable shows the box instead.
template <class T> void COMRelease(T*& object) {
  if (!object) {
    ShowCOMReleaseOfNull();
    return;
  }
  object->Release();
  object = nullptr;
}

} // namespace mox
