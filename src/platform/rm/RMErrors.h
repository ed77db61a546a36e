#pragma once
// The texts of the retained-mode layer's result codes.

#include "platform/rm/RMTypes.h"

#include <string>

namespace mox {

// The text of a code alone: the description of a DirectDraw code, the name of a Direct3D or
// retained-mode code ("The file was not found." for D3DRMERR_FILENOTFOUND), else
// "Unrecognized error value.".
std::string DXCodeText(HRESULT code);
// The empty string for 0; else "DirectX call failed: " + the code in upper-case hexadecimal, a
// carriage return and the code's text.
std::string DXErrorString(HRESULT code);

} // namespace mox
