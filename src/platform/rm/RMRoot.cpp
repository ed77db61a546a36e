/*
 * Creates the layer's root and clippers, lists its one device and builds its objects, checking
 * each out-pointer before anything else. The renderer name is state they share: it starts as a
 * general text, CreateDeviceFromClipper replaces it with the name the new host reports, and
 * EnumDevices passes it on as the device's description.
 */
#include "platform/rm/RMRoot.h"

#include "platform/rm/RMDevice.h"
#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMesh.h"
#include "platform/rm/RMTexture.h"
#include "platform/rm/RMViewport.h"

namespace mox {

namespace {

// A function-local static, so a name exists before the first device is made and each later device
// overwrites it.
std::string& RendererName() {
  static std::string name = "OpenGL 2.1";
  return name;
}

} // namespace

const GUID& RGBEmulationGuid() {
  static const GUID guid = {'M', 'o', 'x', 'R', 'G', 'B', 'E', 'm',
                            'u', 'l', 'a', 't', 'i', 'o', 'n', 1};
  return guid;
}

std::string RMRendererName() {
  return RendererName();
}

HRESULT Direct3DRMCreate(TRMRoot** root) {
  if (!root) return D3DRMERR_BADVALUE;
  *root = new TRMRoot;
  return D3DRM_OK;
}

HRESULT DirectDrawCreateClipper(TRMClipper** clipper) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = TRMClipper::Create();
  return DD_OK;
}

HRESULT EnumDevices(const TRMDeviceCallback& callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  // Left default-constructed, its colour model is 0, so callers see that the device is not a
  // hardware one; only the emulation description is filled in.
  D3DDEVICEDESC hardware; // none: the device draws through whatever OpenGL gives
  D3DDEVICEDESC emulation;
  emulation.dcmColorModel = D3DCOLOR_RGB;
  emulation.dwDeviceRenderBitDepth = DDBD_8 | DDBD_16 | DDBD_24 | DDBD_32;
  callback(RGBEmulationGuid(), RMRendererName(), "RGB Emulation", hardware, emulation);
  return D3DRM_OK;
}

HRESULT TRMRoot::CreateFrame(TRMFrame* parent, TRMFrame** frame) {
  if (!frame) return D3DRMERR_BADVALUE;
  *frame = TRMFrame::Create(parent);
  return D3DRM_OK;
}

HRESULT TRMRoot::CreateMesh(TRMMesh** mesh) {
  if (!mesh) return D3DRMERR_BADVALUE;
  *mesh = TRMMesh::Create();
  return D3DRM_OK;
}

HRESULT TRMRoot::CreateTexture(D3DRMIMAGE* image, TRMTexture** texture) {
  return TRMTexture::Create(image, texture);
}

HRESULT TRMRoot::CreateDeviceFromClipper(TRMClipper* clipper, const GUID* guid, int width,
                                         int height, TRMDevice** device) {
  if (!device) return D3DRMERR_BADVALUE;
  *device = nullptr;
  // The out-pointer is already null at this point, so every failure below leaves the caller
  // nothing to release.
  if (!clipper) return D3DRMERR_BADOBJECT;
  if (width <= 0 || height <= 0) return D3DRMERR_BADVALUE;
  // A null guid takes the only device; any other guid must equal RGBEmulationGuid byte for byte.
  if ((guid && *guid != RGBEmulationGuid()) || !clipper->Window()) return D3DRMERR_BADDEVICE;
  std::unique_ptr<IRMHost> host = clipper->Window()->CreateRMHost(width, height);
  if (!host) return D3DRMERR_BADDEVICE;
  RendererName() = host->RendererName();
  *device = TRMDevice::Create(std::move(host));
  return D3DRM_OK;
}

HRESULT TRMRoot::CreateViewport(TRMDevice* device, TRMFrame* camera, int x, int y, int width,
                                int height, TRMViewport** viewport) {
  return TRMViewport::Create(device, camera, x, y, width, height, viewport);
}

} // namespace mox
