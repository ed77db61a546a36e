#pragma once
// The 3D preview as the main window reaches it: the queued change notifications, the full
// rebuild, the camera and showing the window. The preview may be absent; the main window then
// skips these calls.

namespace mox {

class TJKSector;
class TThing;

class IPreview3D {
public:
  virtual ~IPreview3D() = default;
  virtual void SectorChanged(TJKSector* sector) = 0;
  virtual void SectorAdded(TJKSector* sector) = 0;
  virtual void SectorDeleted(TJKSector* sector) = 0;
  virtual void ThingChanged(TThing* thing) = 0;
  virtual void ThingAdded(TThing* thing) = 0;
  virtual void ThingDeleted(TThing* thing) = 0;
  virtual void ReloadLevel() = 0;
  virtual void SetCamera(double x, double y, double z, double pch, double yaw) = 0;
  virtual void ShowPreview() = 0;
  virtual bool IsVisible() = 0;
};

} // namespace mox
