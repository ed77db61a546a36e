#pragma once
// The value types of the retained-mode 3D layer: result codes, vectors and the 4 x 4 transform
// of a frame, the vertex of a mesh group, the flags of qualities, mappings and combinations, the
// palettized image a texture is made from, and the 16-byte identifier of a device.
//
// The layer's space is left-handed: x to the right, y up and z into the view. A transform takes
// row vectors (p' = p * M), so the fourth row holds the translation and a product A * B applies A
// first.

#include <array>
#include <cstdint>

namespace mox {

// A result code: 0 is success, anything else a failure with a text (DXErrorString).
using HRESULT = int32_t;

// A failure code of the facility the layer's codes belong to.
constexpr HRESULT MakeDDHResult(uint32_t code) {
  return static_cast<HRESULT>(0x88760000u | code);
}

inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT D3DRM_OK = 0;
inline constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDHResult(130);
inline constexpr HRESULT DDERR_NOHWND = MakeDDHResult(569);
inline constexpr HRESULT DDERR_HWNDALREADYSET = MakeDDHResult(571);
inline constexpr HRESULT D3DRMERR_BADOBJECT = MakeDDHResult(781);
inline constexpr HRESULT D3DRMERR_BADTYPE = MakeDDHResult(782);
inline constexpr HRESULT D3DRMERR_BADALLOC = MakeDDHResult(783);
inline constexpr HRESULT D3DRMERR_FACEUSED = MakeDDHResult(784);
inline constexpr HRESULT D3DRMERR_NOTFOUND = MakeDDHResult(785);
inline constexpr HRESULT D3DRMERR_NOTDONEYET = MakeDDHResult(786);
inline constexpr HRESULT D3DRMERR_FILENOTFOUND = MakeDDHResult(787);
inline constexpr HRESULT D3DRMERR_BADFILE = MakeDDHResult(788);
inline constexpr HRESULT D3DRMERR_BADDEVICE = MakeDDHResult(789);
inline constexpr HRESULT D3DRMERR_BADVALUE = MakeDDHResult(790);
inline constexpr HRESULT D3DRMERR_BADMAJORVERSION = MakeDDHResult(791);
inline constexpr HRESULT D3DRMERR_BADMINORVERSION = MakeDDHResult(792);
inline constexpr HRESULT D3DRMERR_UNABLETOEXECUTE = MakeDDHResult(793);

using D3DVALUE = float;

struct D3DVECTOR {
  D3DVALUE x = 0.0f, y = 0.0f, z = 0.0f;
};

// A frame's transform: row vectors, translation in the fourth row.
using TRMMatrix = std::array<std::array<float, 4>, 4>;

// How a new transform combines with a frame's present one.
enum D3DRMCOMBINETYPE : int {
  D3DRMCOMBINE_REPLACE = 0, // the new one alone
  D3DRMCOMBINE_BEFORE = 1,  // the new one applied first, in the frame's own space
  D3DRMCOMBINE_AFTER = 2,   // the new one applied last, in the parent's space
};

// Quality: shading in the low bits, lighting and fill above them.
using D3DRMRENDERQUALITY = uint32_t;
inline constexpr uint32_t D3DRMSHADE_FLAT = 0;
inline constexpr uint32_t D3DRMSHADE_GOURAUD = 1;
inline constexpr uint32_t D3DRMSHADE_PHONG = 2;
inline constexpr uint32_t D3DRMSHADE_MASK = 7;
inline constexpr uint32_t D3DRMLIGHT_OFF = 0 * 8;
inline constexpr uint32_t D3DRMLIGHT_ON = 1 * 8;
inline constexpr uint32_t D3DRMLIGHT_MASK = 7 * 8;
inline constexpr uint32_t D3DRMFILL_POINTS = 0 * 64;
inline constexpr uint32_t D3DRMFILL_WIREFRAME = 1 * 64;
inline constexpr uint32_t D3DRMFILL_SOLID = 2 * 64;
inline constexpr uint32_t D3DRMFILL_MASK = 7 * 64;

// Texture filtering of a device.
enum D3DRMTEXTUREQUALITY : int { D3DRMTEXTURE_NEAREST = 0, D3DRMTEXTURE_LINEAR = 1 };

// Texture mapping of a group: perspective-correct, or plain.
using D3DRMMAPPING = uint32_t;
inline constexpr uint32_t D3DRMMAP_PERSPCORRECT = 4;

// A colour 0xAARRGGBB; the layer draws every colour opaque.
using D3DCOLOR = uint32_t;

// A vertex of a mesh group.
struct D3DRMVERTEX {
  D3DVECTOR position;
  D3DVECTOR normal;
  D3DVALUE tu = 0.0f, tv = 0.0f;
  D3DCOLOR color = 0;
};

struct D3DRMPALETTEENTRY {
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t flags = 0;
};

// The picture a texture is made from. The layer reads it whenever the texture is told it changed;
// the memory stays its owner's. Only palettized 8-bit pictures (rgb false, depth 8) are drawn.
struct D3DRMIMAGE {
  int width = 0, height = 0;
  int aspectx = 1, aspecty = 1;
  int depth = 8;
  bool rgb = false;
  int bytes_per_line = 0;
  uint8_t* buffer1 = nullptr;
  void* buffer2 = nullptr;
  uint32_t red_mask = 0xFF, green_mask = 0xFF, blue_mask = 0xFF, alpha_mask = 0;
  int palette_size = 0;
  D3DRMPALETTEENTRY* palette = nullptr;
};

// What a pick found besides the visual: the face and the group hit, and the point in the world.
struct D3DRMPICKDESC {
  uint32_t ulFaceIdx = 0;
  int32_t lGroupIdx = 0;
  D3DVECTOR vPosition;
};

// A device's identifier.
using GUID = std::array<uint8_t, 16>;

// Render depths a device supports (flags of its description).
inline constexpr uint32_t DDBD_8 = 0x800;
inline constexpr uint32_t DDBD_16 = 0x400;
inline constexpr uint32_t DDBD_24 = 0x200;
inline constexpr uint32_t DDBD_32 = 0x100;
// Colour models: 0 in a description means none (the device is not of that kind).
inline constexpr uint32_t D3DCOLOR_RGB = 2;

// The part of a device's description the callers read.
struct D3DDEVICEDESC {
  uint32_t dcmColorModel = 0;
  uint32_t dwDeviceRenderBitDepth = 0;
};

} // namespace mox
