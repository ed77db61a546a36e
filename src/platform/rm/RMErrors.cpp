/*
 * Result codes are turned into text by a linear search of a fixed table of code and text pairs.
 * DXErrorString gives the empty string for a zero code. For any other code it puts the hexadecimal
 * value first and joins it to that text with a carriage return.
 */
#include "platform/rm/RMErrors.h"

#include "level/base/TextUtils.h"

#include <cstdint>

namespace mox {

namespace {

// One table entry: a 32-bit code and the static text that DXCodeText returns for it.
struct TCodeText {
  uint32_t Code;
  const char* Text;
};

// Builds a table code by OR-ing the small number into fixed high bits; for numbers below 0x10000
// this is the same as adding, so DD(5) is 0x88760005 and DD(790) is 0x88760316.
constexpr uint32_t DD(uint32_t code) {
  return 0x88760000u | code;
}

// DirectDraw's codes with their descriptions, then Direct3D's and the retained mode's with the
// names of their constants.
constexpr TCodeText kCodes[] = {
    {0x80004005u, "Generic failure."},
    {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},
    {0x80070057u, "One or more of the parameters passed to the function are incorrect."},
    {0x80004001u, "Action not supported."},
    {0x800401F0u, "An attempt was made to invoke an interface member of a DirectDraw object "
                  "created by CoCreateInstance before it was initialized."},
    {DD(5), "This object is already initialized."},
    {DD(10), "This surface can not be attached to the requested surface."},
    {DD(20), "This surface can not be detached from the requested surface."},
    {DD(40), "Support is currently not available."},
    {DD(55), "An exception was encountered while performing the requested operation."},
    {DD(110), "DirectDraw does not support the provided cliplist."},
    {DD(120), "DirectDraw does not support the requested mode."},
    {DD(130), "DirectDraw received a pointer that was an invalid DIRECTDRAW object."},
    {DD(145), "The pixel format was invalid as specified."},
    {DD(150), "Rectangle provided was invalid."},
    {DD(160), "Operation could not be carried out because one or more surfaces are locked."},
    {DD(170), "There is no 3D present."},
    {DD(205), "No cliplist available."},
    {DD(569), "Clipper notification requires an HWND or no HWND has previously been set as the "
              "CooperativeLevel HWND."},
    {DD(571), "The CooperativeLevel HWND has already been set. It can not be reset while the "
              "process has surfaces or palettes created."},
    {DD(700), "D3DERR_BADMAJORVERSION"},
    {DD(701), "D3DERR_BADMINORVERSION"},
    {DD(710), "D3DERR_EXECUTE_CREATE_FAILED"},
    {DD(711), "D3DERR_EXECUTE_DESTROY_FAILED"},
    {DD(712), "D3DERR_EXECUTE_LOCK_FAILED"},
    {DD(713), "D3DERR_EXECUTE_UNLOCK_FAILED"},
    {DD(714), "D3DERR_EXECUTE_LOCKED"},
    {DD(715), "D3DERR_EXECUTE_NOT_LOCKED"},
    {DD(716), "D3DERR_EXECUTE_FAILED"},
    {DD(717), "D3DERR_EXECUTE_CLIPPED_FAILED"},
    {DD(720), "D3DERR_TEXTURE_NO_SUPPORT"},
    {DD(721), "D3DERR_TEXTURE_CREATE_FAILED"},
    {DD(722), "D3DERR_TEXTURE_DESTROY_FAILED"},
    {DD(723), "D3DERR_TEXTURE_LOCK_FAILED"},
    {DD(724), "D3DERR_TEXTURE_UNLOCK_FAILED"},
    {DD(725), "D3DERR_TEXTURE_LOAD_FAILED"},
    {DD(726), "D3DERR_TEXTURE_SWAP_FAILED"},
    {DD(727), "D3DERR_TEXTURE_LOCKED"},
    {DD(728), "D3DERR_TEXTURE_NOT_LOCKED"},
    {DD(729), "D3DERR_TEXTURE_GETSURF_FAILED"},
    {DD(730), "D3DERR_MATRIX_CREATE_FAILED"},
    {DD(731), "D3DERR_MATRIX_DESTROY_FAILED"},
    {DD(732), "D3DERR_MATRIX_SETDATA_FAILED"},
    {DD(733), "D3DERR_MATRIX_GETDATA_FAILED"},
    {DD(734), "D3DERR_SETVIEWPORTDATA_FAILED"},
    {DD(740), "D3DERR_MATERIAL_CREATE_FAILED"},
    {DD(741), "D3DERR_MATERIAL_DESTROY_FAILED"},
    {DD(742), "D3DERR_MATERIAL_SETDATA_FAILED"},
    {DD(743), "D3DERR_MATERIAL_GETDATA_FAILED"},
    {DD(750), "D3DERR_LIGHT_SET_FAILED"},
    {DD(760), "D3DERR_SCENE_IN_SCENE"},
    {DD(761), "D3DERR_SCENE_NOT_IN_SCENE"},
    {DD(762), "D3DERR_SCENE_BEGIN_FAILED"},
    {DD(763), "D3DERR_SCENE_END_FAILED"},
    {DD(781), "D3DRMERR_BADOBJECT"},
    {DD(782), "D3DRMERR_BADTYPE"},
    {DD(783), "D3DRMERR_BADALLOC"},
    {DD(784), "D3DRMERR_FACEUSED"},
    {DD(785), "D3DRMERR_NOTFOUND"},
    {DD(786), "D3DRMERR_NOTDONEYET"},
    {DD(787), "The file was not found."},
    {DD(788), "D3DRMERR_BADFILE"},
    {DD(789), "D3DRMERR_BADDEVICE"},
    {DD(790), "D3DRMERR_BADVALUE"},
    {DD(791), "D3DRMERR_BADMAJORVERSION"},
    {DD(792), "D3DRMERR_BADMINORVERSION"},
    {DD(793), "D3DRMERR_UNABLETOEXECUTE"},
};

} // namespace

std::string DXCodeText(HRESULT code) {
  // The code is compared as an unsigned 32-bit value, so a negative HRESULT can match the table's
  // unsigned entries.
  const auto c = static_cast<uint32_t>(code);
  // The first matching entry wins; a code that is not listed, 0 among them, falls through to the
  // fallback text.
  for (const TCodeText& e : kCodes)
    if (e.Code == c) return e.Text;
  // Codes that are unknown but nonzero still get a full message from DXErrorString, with this text
  // after the hexadecimal value.
  return "Unrecognized error value.";
}

std::string DXErrorString(HRESULT code) {
  // Zero is answered before any lookup, so it never reaches the table and yields no message at
  // all.
  if (code == 0) return {};
  // The cast to uint32_t before widening keeps a negative HRESULT from being sign-extended, so the
  // printed value has at most eight hexadecimal digits; the carriage return is passed as a
  // one-character string.
  return SPrintF("DirectX call failed: %x%s%s", static_cast<int64_t>(static_cast<uint32_t>(code)),
                 std::string(1, '\r'), DXCodeText(code));
}

} // namespace mox
