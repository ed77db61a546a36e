/*
 * A device wraps the host made for its window, keeps its quality settings and passes Update and
 * Resize on to that host; a clipper only records its window.
 */
#include "platform/rm/RMDevice.h"

namespace mox {

// No host by default, so TRMDevice::Create then gives no device.
std::unique_ptr<IRMHost> IRMWindow::CreateRMHost(int, int) {
  return nullptr;
}

bool IRMHost::Resize(int, int) {
  return false;
}

HRESULT TRMClipper::SetHWnd(IRMWindow* window) {
  if (!window) return DDERR_INVALIDPARAMS;
  if (window_ && window_ != window) return DDERR_HWNDALREADYSET;
  window_ = window;
  return DD_OK;
}

// The other methods use host_ without checking it, so a null host gives no device at all.
TRMDevice* TRMDevice::Create(std::unique_ptr<IRMHost> host) {
  return host ? new TRMDevice(std::move(host)) : nullptr;
}

HRESULT TRMDevice::SetQuality(D3DRMRENDERQUALITY quality) {
  quality_ = quality;
  return D3DRM_OK;
}

HRESULT TRMDevice::SetTextureQuality(D3DRMTEXTUREQUALITY quality) {
  if (quality != D3DRMTEXTURE_NEAREST && quality != D3DRMTEXTURE_LINEAR) return D3DRMERR_BADVALUE;
  textureQuality_ = quality;
  return D3DRM_OK;
}

HRESULT TRMDevice::Update() {
  host_->Present();
  return D3DRM_OK;
}

HRESULT TRMDevice::Resize(int width, int height) {
  if (width < 1 || height < 1) return D3DRMERR_BADVALUE;
  // An unchanged size succeeds without asking the host, so a fixed-size host still accepts its own
  // size.
  if (host_->Width() == width && host_->Height() == height) return D3DRM_OK;
  return host_->Resize(width, height) ? D3DRM_OK : DDERR_UNSUPPORTED;
}

} // namespace mox
