#pragma once
// The host a map renderer draws for: it tells the renderer the size of its client area, repaints
// on request and shows the frames the renderer finishes. The main window's map area implements it;
// tests use a plain fake.

namespace mox {

class TRenderViewer {
public:
  virtual ~TRenderViewer() = default;

  // Size of the client area in pixels.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Asks for a repaint of the whole client area.
  virtual void Invalidate() = 0;
  // The renderer finished a frame; the host shows it.
  virtual void PresentFrame() = 0;
};

} // namespace mox
