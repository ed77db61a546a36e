#pragma once
// The contract of the 3D preview's back-ends. The preview window owns one back-end while it is
// shown and talks to it only through these operations; the back-end keeps its own copy of the
// scene, one drawable per sector and per thing it was handed, rebuilt from the object's present
// state on every add and update, and never reads the level on its own.

#include "platform/rm/RMHost.h"
#include "preview/core/TextureCache.h"

#include <cstdint>
#include <memory>

namespace mox {

class TGLSurface;
class TJKSector;
class TThing;
class TSFTCanvas;

// The control a back-end draws into: the preview window's client area, or a panel. As a window
// of the retained-mode layer it may give a host drawing with OpenGL into its client area.
class IPreviewControl : public IRMWindow {
public:
  virtual ~IPreviewControl() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The canvas of the client area; what is drawn on it is shown when it is presented.
  virtual TSFTCanvas& Canvas() = 0;
  // An OpenGL context whose finished frames show in the client area, of the client's size;
  // raises when none can be made (the default: a control without OpenGL).
  virtual std::unique_ptr<TGLSurface> CreateGLSurface();
};

// What PickAt found.
enum TPreviewPick : uint8_t { ppNothing = 0, ppSurface = 1, ppThing = 2 };

class TPreviewRender {
public:
  // WHandle := the control; ClientW and ClientH := its client size now (not updated later);
  // Gamma := 1.
  explicit TPreviewRender(IPreviewControl& control);
  virtual ~TPreviewRender() = default;
  TPreviewRender(const TPreviewRender&) = delete;
  TPreviewRender& operator=(const TPreviewRender&) = delete;

  // The eye in level units and the view angles in degrees: the negated game angles, so a thing
  // with pitch PCH and yaw YAW is looked from with Pitch = -PCH and Yaw = -YAW.
  double CamX = 0.0, CamY = 0.0, CamZ = 0.0;
  double Pitch = 0.0, Yaw = 0.0;
  IPreviewControl* WHandle;
  int ClientW, ClientH;
  double Gamma = 1.0;
  // The last surface pick (its sector and its index there) and the last thing pick.
  TJKSector* SelSC = nullptr;
  int SelSF = 0;
  TThing* SelTH = nullptr;

  // Creates the device or context for WHandle; raises when that fails.
  virtual void Initialize() = 0;
  // Drops every sector drawable and the cached textures.
  virtual void ClearSectors() = 0;
  // Drops every thing drawable.
  virtual void ClearThings() = 0;
  // Builds the sector's drawable and appends the pair.
  virtual void AddSector(TJKSector* sector) = 0;
  // By identity (first occurrence); a sector not held is ignored.
  virtual void DeleteSector(TJKSector* sector) = 0;
  virtual void UpdateSector(TJKSector* sector) = 0;
  virtual void AddThing(TThing* thing) = 0;
  virtual void DeleteThing(TThing* thing) = 0;
  virtual void UpdateThing(TThing* thing) = 0;
  // The rendering rectangle inside the control.
  virtual void SetViewPort(int X, int Y, int W, int H) = 0;
  // Draws the scene from the camera and presents it.
  virtual void Redraw() = 0;
  // The window's activation and paint, passed on to the device.
  virtual void HandleActivate(bool active) = 0;
  virtual void HandlePaint() = 0;
  // What lies under the client pixel: a surface (SelSC, SelSF set), a thing (SelTH set) or
  // nothing.
  virtual TPreviewPick PickAt(int X, int Y) = 0;
  // Gamma := G, made to take effect as the back-end can.
  virtual void SetGamma(double G) = 0;
  // The camera placed so that the thing's model fills the view (model previews).
  virtual void SetViewToThing(TThing* thing) = 0;
  // The previewed model turned by pitch P and yaw Y (model previews).
  virtual void SetPCHYAW(double P, double Y) = 0;

  // The texture cache (TXList) and the colormap cache (CmpList).
  TTextureCache Textures;

protected:
  // SetGamma of a back-end that builds its textures once: Gamma := G, and the Warning that it
  // takes effect on the next reload when textures are cached.
  void StoreGamma(double G);
};

} // namespace mox
