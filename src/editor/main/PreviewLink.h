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
  // The camera in game angles (pitch and yaw in degrees); nothing without a live back-end.
  virtual void SetCamera(double x, double y, double z, double pch, double yaw) = 0;
  // The camera in game angles; all five 0 without a live back-end.
  virtual void GetCamera(double& x, double& y, double& z, double& pch, double& yaw) = 0;
  virtual void ShowPreview() = 0;
  virtual bool IsVisible() = 0;
  // The window is shown with a live back-end (the texture commands act only then).
  virtual bool IsActive() = 0;
};

} // namespace mox
