#pragma once
// A viewport of the retained-mode layer: a rectangle of a device seen through a camera frame,
// with its front and back clipping planes and its view plane (the part of the front plane that
// fills the rectangle, stretched to it). It clears its rectangle, renders a scene into it and
// picks what lies under a pixel. The pick runs on the CPU: a ray from the camera through the
// pixel against every face that faces it, in world space, nearest first.

#include "platform/rm/RMHost.h"
#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <vector>

namespace mox {

class TRMDevice;
class TRMFrame;
class TRMVisual;

// The frames from the root of a scene down to the frame of a picked visual.
class TRMFrameArray : public TRMObject {
public:
  static TRMFrameArray* Create(std::vector<TRMFrame*> frames);
  uint32_t GetSize() const { return static_cast<uint32_t>(frames_.size()); }
  // Frame i, with a reference for the caller.
  HRESULT GetElement(uint32_t i, TRMFrame** frame) const;

private:
  explicit TRMFrameArray(std::vector<TRMFrame*> frames);
  ~TRMFrameArray() override;
  std::vector<TRMFrame*> frames_;
};

// What a pick found, nearest first.
class TRMPickedArray : public TRMObject {
public:
  struct TPick {
    TRMVisual* Visual;
    TRMFrameArray* Frames;
    D3DRMPICKDESC Desc;
    double Distance;
  };
  static TRMPickedArray* Create(std::vector<TPick> picks);
  uint32_t GetSize() const { return static_cast<uint32_t>(picks_.size()); }
  // Pick i: its visual and frames with a reference each for the caller (either may be left
  // out), and its description.
  HRESULT GetPick(uint32_t i, TRMVisual** visual, TRMFrameArray** frames,
                  D3DRMPICKDESC* desc) const;

private:
  explicit TRMPickedArray(std::vector<TPick> picks) : picks_(std::move(picks)) {}
  ~TRMPickedArray() override;
  std::vector<TPick> picks_;
};

class TRMViewport : public TRMObject {
public:
  // A viewport of the device's rectangle (x, y, width, height) seen through the camera; both
  // are referred to.
  static HRESULT Create(TRMDevice* device, TRMFrame* camera, int x, int y, int width, int height,
                        TRMViewport** viewport);

  HRESULT Configure(int x, int y, int width, int height);
  HRESULT SetFront(D3DVALUE front);
  HRESULT SetBack(D3DVALUE back);
  HRESULT SetPlane(D3DVALUE left, D3DVALUE right, D3DVALUE bottom, D3DVALUE top);
  D3DVALUE GetFront() const { return front_; }
  D3DVALUE GetBack() const { return back_; }
  HRESULT GetPlane(D3DVALUE* left, D3DVALUE* right, D3DVALUE* bottom, D3DVALUE* top) const;

  // The rectangle black and at the farthest depth.
  HRESULT Clear();
  // Draws the frame's tree (its visuals and those of its children, and so on) seen from the
  // camera.
  HRESULT Render(TRMFrame* scene);
  // What lies under the device pixel (x, y) in the camera's scene, nearest first; a pixel outside
  // the rectangle finds nothing.
  HRESULT Pick(int x, int y, TRMPickedArray** picked);

  // The draw list of the scene as Render hands it to the host.
  TRMDrawList DrawList(TRMFrame* scene) const;
  // The ray through the device pixel's centre in world space: the camera's position and the
  // direction through the pixel's point on the view plane (its length is that point's distance).
  void PixelRay(int x, int y, D3DVECTOR& origin, D3DVECTOR& direction) const;

private:
  TRMViewport(TRMDevice* device, TRMFrame* camera, int x, int y, int width, int height);
  ~TRMViewport() override;

  TRMDevice* device_;
  TRMFrame* camera_;
  TRMRect rect_;
  D3DVALUE front_ = 1.0f, back_ = 100.0f;
  D3DVALUE left_ = -0.5f, right_ = 0.5f, bottom_ = -0.5f, top_ = 0.5f;
};

} // namespace mox
