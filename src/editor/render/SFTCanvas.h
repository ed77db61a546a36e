#pragma once
// The 2D canvas the software map renderer draws on, with the pixel rules of a window canvas: a
// line leaves out its end pixel, a rectangle's right and bottom edges are exclusive. The Qt
// program draws into an image; tests record the calls.

#include "editor/render/Renderer.h"

namespace mox {

class TSFTCanvas {
public:
  virtual ~TSFTCanvas() = default;

  // Resizes the drawing surface; its content is undefined until the next scene clears it.
  virtual void SetSize(int Width, int Height) = 0;
  virtual void SetPenColor(TRendererRGB c) = 0;
  virtual void SetBrushColor(TRendererRGB c) = 0;
  virtual void MoveTo(int X, int Y) = 0;
  // A line from the pen position to (X, Y) in the pen colour, without its end pixel; the pen
  // then stands at (X, Y).
  virtual void LineTo(int X, int Y) = 0;
  // One pixel in the pen colour.
  virtual void SetPixel(int X, int Y) = 0;
  // The pixels X in [L, R) and Y in [T, B): the border in the pen colour, the inside in the
  // brush colour.
  virtual void Rectangle(int L, int T, int R, int B) = 0;
  // Hands the finished frame to whoever shows it.
  virtual void Present() = 0;
};

// A canvas that takes every call and keeps nothing: for a control nothing is drawn on in 2D.
class TNullCanvas : public TSFTCanvas {
public:
  void SetSize(int, int) override {}
  void SetPenColor(TRendererRGB) override {}
  void SetBrushColor(TRendererRGB) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void SetPixel(int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void Present() override {}
};

} // namespace mox
