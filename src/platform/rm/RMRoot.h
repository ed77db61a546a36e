#pragma once
// The root object of the retained-mode layer, which makes its frames, meshes, textures, devices
// and viewports, and the layer's list of devices. The layer has one device, "RGB Emulation": it
// draws through OpenGL 2.1 (the system's own, or Mesa's software renderer), into 8, 16, 24 and
// 32 bits per pixel; its description is the OpenGL renderer's name once a context was made.

#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <functional>
#include <string>

namespace mox {

class TRMClipper;
class TRMDevice;
class TRMFrame;
class TRMMesh;
class TRMTexture;
class TRMViewport;

class TRMRoot : public TRMObject {
public:
  // A frame under parent (a root frame for none).
  HRESULT CreateFrame(TRMFrame* parent, TRMFrame** frame);
  HRESULT CreateMesh(TRMMesh** mesh);
  // A texture of the picture, which must outlive it.
  HRESULT CreateTexture(D3DRMIMAGE* image, TRMTexture** texture);
  // A device of width x height on the clipper's window, of the device guid names (the first
  // device for none); a guid of no device, a clipper without a window, or a window on which no
  // OpenGL context can be made is D3DRMERR_BADDEVICE.
  HRESULT CreateDeviceFromClipper(TRMClipper* clipper, const GUID* guid, int width, int height,
                                  TRMDevice** device);
  HRESULT CreateViewport(TRMDevice* device, TRMFrame* camera, int x, int y, int width, int height,
                         TRMViewport** viewport);

private:
  friend HRESULT Direct3DRMCreate(TRMRoot** root);
  TRMRoot() = default;
};

HRESULT Direct3DRMCreate(TRMRoot** root);
// A clipper, to be bound to a window.
HRESULT DirectDrawCreateClipper(TRMClipper** clipper);

// Called for each device with its identifier, description, name and the descriptions of its
// hardware and its emulation (a colour model of 0 says the device is not of that kind); false
// stops the enumeration.
using TRMDeviceCallback =
    std::function<bool(const GUID& guid, const std::string& description, const std::string& name,
                       const D3DDEVICEDESC& hardware, const D3DDEVICEDESC& emulation)>;
HRESULT EnumDevices(const TRMDeviceCallback& callback);

// The identifier of the layer's device.
const GUID& RGBEmulationGuid();
// The name of the OpenGL renderer of the last context a device was made on, or a general text
// before any was.
std::string RMRendererName();

} // namespace mox
