#pragma once
// The window-system side of OpenGL: a rendering context together with the frame it draws into.
// Making it (the context is created and tested at once, so a failure is known at once), making
// it current, its extension entry points, showing the finished frame and deleting it. The Qt
// program draws into an offscreen frame whose pictures its window shows; tests use a fake.

#include <functional>
#include <memory>

namespace mox {

class TGLSurface {
public:
  virtual ~TGLSurface() = default;

  // Makes the context current on the calling thread, drawing into the frame; false when it
  // cannot be made current. Cheap when it is current already.
  virtual bool MakeCurrent() = 0;
  // Whether the context is the current one of the calling thread.
  virtual bool IsCurrent() const = 0;
  // The frame's size in pixels (at least 1 x 1); what it shows is undefined until drawn anew.
  virtual void Resize(int width, int height) = 0;
  // Shows what was drawn into the frame (the context must be current).
  virtual void SwapBuffers() = 0;
  // Whether the context offers the extension (a name such as "GL_EXT_paletted_texture").
  virtual bool HasExtension(const char* name) const = 0;
  // The entry point of an extension function, or none.
  virtual void* GetProcAddress(const char* name) const = 0;
};

// Makes a surface of the given frame size; raises an exception with a message for the user when
// no context can be made.
using TGLSurfaceFactory = std::function<std::unique_ptr<TGLSurface>(int width, int height)>;

} // namespace mox
