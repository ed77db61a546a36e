#pragma once
// The clipper and the device of the retained-mode layer: a clipper names the window to draw on;
// a device made from it draws through a host of that window, with its quality and texture
// filtering, and Update shows what was drawn.

#include "platform/rm/RMHost.h"
#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <memory>

namespace mox {

class TRMClipper : public TRMObject {
public:
  static TRMClipper* Create() { return new TRMClipper; }
  // The window; none is DDERR_INVALIDPARAMS, a second one DDERR_HWNDALREADYSET.
  HRESULT SetHWnd(IRMWindow* window);
  IRMWindow* Window() const { return window_; }

private:
  TRMClipper() = default;
  IRMWindow* window_ = nullptr;
};

class TRMDevice : public TRMObject {
public:
  // A device on the host (owned from now on).
  static TRMDevice* Create(std::unique_ptr<IRMHost> host);

  HRESULT SetQuality(D3DRMRENDERQUALITY quality);
  D3DRMRENDERQUALITY GetQuality() const { return quality_; }
  HRESULT SetTextureQuality(D3DRMTEXTUREQUALITY quality);
  D3DRMTEXTUREQUALITY GetTextureQuality() const { return textureQuality_; }
  uint32_t GetWidth() const { return static_cast<uint32_t>(host_->Width()); }
  uint32_t GetHeight() const { return static_cast<uint32_t>(host_->Height()); }
  // Shows the frame drawn since the last update.
  HRESULT Update();
  // The frames take a new size: what a device's window does when its client area changes, so
  // that the pictures fill it. D3DRMERR_BADVALUE for a size below 1 x 1 and DDERR_UNSUPPORTED
  // when the host keeps its size; the size stays as it was then.
  HRESULT Resize(int width, int height);

  IRMHost& Host() { return *host_; }

private:
  explicit TRMDevice(std::unique_ptr<IRMHost> host) : host_(std::move(host)) {}

  std::unique_ptr<IRMHost> host_;
  D3DRMRENDERQUALITY quality_ = D3DRMSHADE_GOURAUD | D3DRMLIGHT_ON | D3DRMFILL_SOLID;
  D3DRMTEXTUREQUALITY textureQuality_ = D3DRMTEXTURE_NEAREST;
};

} // namespace mox
