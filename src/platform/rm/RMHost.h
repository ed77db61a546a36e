#pragma once
// Where a device of the retained-mode layer draws: a host that owns the OpenGL context and the
// frame it draws into, and the window a host is made for. A viewport turns its scene into a draw
// list (the view, the projection and the groups to draw with their transforms); only the host
// touches OpenGL, so everything before the drawing runs and is tested without it.

#include "platform/rm/RMMesh.h"
#include "platform/rm/RMTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace mox {

class TRMTexture;

// A rectangle of pixels, from the top left of the frame.
struct TRMRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// One group to draw.
struct TRMDrawItem {
  // Index into TRMDrawList::Transforms: the group's space to the eye's.
  int Transform = 0;
  const TRMMesh::TGroup* Group = nullptr;
  // Gouraud shading (else flat: each face in the colour of its last corner).
  bool Smooth = true;
};

// A frame's worth of drawing for one viewport. Eye space is OpenGL's: x right, y up, the view
// along -z (the layer's left-handed camera space with z negated), so faces whose corners run
// clockwise on the screen face the viewer; the others are culled.
struct TRMDrawList {
  TRMRect Viewport;
  // The view volume at the front plane (OpenGL's frustum).
  float Left = -1, Right = 1, Bottom = -1, Top = 1, Front = 1, Back = 100;
  bool NearestTexels = true;
  std::vector<TRMMatrix> Transforms;
  // The groups, those of one texture together.
  std::vector<TRMDrawItem> Items;
};

class IRMHost {
public:
  virtual ~IRMHost() = default;
  // The frame's size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The OpenGL renderer's name.
  virtual std::string RendererName() const = 0;
  // The rectangle black, at the farthest depth.
  virtual void Clear(const TRMRect& rect) = 0;
  // Draws the list into the frame; textures are read from their pictures when first drawn and
  // after a change.
  virtual void Draw(const TRMDrawList& list) = 0;
  // Shows the frame drawn so far.
  virtual void Present() = 0;
  // The frame takes a new size (at least 1 x 1 pixels), black until it is drawn; false when the
  // host keeps the size it was made with (the default).
  virtual bool Resize(int width, int height);
};

// A window a device can draw on (what a clipper is bound to).
class IRMWindow {
public:
  virtual ~IRMWindow() = default;
  // A host drawing frames of the size into the window's client area, or none when no OpenGL
  // context can be made there (the default).
  virtual std::unique_ptr<IRMHost> CreateRMHost(int width, int height);
};

} // namespace mox
