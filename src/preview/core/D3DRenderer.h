#pragma once
// The textured back-end of the 3D preview, the default one (P3DAPI 0), on the retained-mode
// layer: every sector becomes one mesh with one group per drawn surface and every thing one mesh,
// hung as visuals under one sub-scene frame and rendered from a camera frame. The scene is the
// level scaled by 10: a mesh vertex for the level point (x, y, z) is (-10x, 10y, 10z) in the
// sub-scene, whose orientation puts that point at (10x, 10z, 10y) in the scene. Created on a
// panel, the same class draws the resource picker's model preview.

#include "level/base/ObjList.h"
#include "level/model/Sector.h"
#include "level/model/Thing.h"
#include "platform/rm/RMTypes.h"
#include "preview/core/PreviewRender.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mox {

class TRMClipper;
class TRMDevice;
class TRMFrame;
class TRMMesh;
class TRMObject;
class TRMRoot;
class TRMTexture;
class TRMViewport;

// A texture of this back-end: the layer's texture and the 8-bit palettized picture it was made
// from (bytes per line = width, 256 palette entries, flags 0), kept for the gamma's re-palette.
class TD3DTexture : public TPreviewTexture {
public:
  // The texture of the material's first picture, whose palette has the gamma applied; a texture
  // the layer refuses is logged ("... in TD3DTexture.CreateFromMat") and left without ITexture.
  static std::unique_ptr<TD3DTexture> CreateFromImage(const TIndexedImage& image, TRMRoot* root);
  ~TD3DTexture() override;

  // The palette entries from the colormap's palette with gamma, then the layer told.
  void SetPalette(const TPalette& palette, double gamma);

  TRMTexture* ITexture = nullptr;
  D3DRMIMAGE Image;
  std::vector<uint8_t> Pixels;
  std::array<D3DRMPALETTEENTRY, 256> Palette{};
};

class TD3DRenderer : public TPreviewRender {
public:
  explicit TD3DRenderer(IPreviewControl& window);
  // The same on a panel (the model preview).
  static std::unique_ptr<TD3DRenderer> CreateOnPanel(IPreviewControl& panel);
  ~TD3DRenderer() override;

  // The layer's root, the devices, the frames, the device on the window and its viewport; the
  // first failure raises EDirectX with its place.
  void Initialize() override;
  void ClearSectors() override;
  void ClearThings() override;
  // Appends the sector and its mesh; a sector without a drawn surface is held without one, so
  // that a later update shows a surface that gains a material.
  void AddSector(TJKSector* sector) override;
  void DeleteSector(TJKSector* sector) override;
  void UpdateSector(TJKSector* sector) override;
  // Appends the thing and its mesh, or the white square of a thing without a drawable model.
  void AddThing(TThing* thing) override;
  void DeleteThing(TThing* thing) override;
  void UpdateThing(TThing* thing) override;
  // The device's frames take the size X + W by Y + H and the viewport the rectangle; a failure
  // of either is a warning.
  void SetViewPort(int X, int Y, int W, int H) override;
  // Clears the view, places the camera and renders the scene, then shows the frame; failures are
  // warnings and nothing raises.
  void Redraw() override;
  void HandleActivate(bool) override {}
  void HandlePaint() override {}
  // The nearest face under the pixel: a thing's (SelTH) or a sector surface's (SelSC, SelSF).
  TPreviewPick PickAt(int X, int Y) override;
  // Gamma := G, and every cached texture re-paletted from its colormap's palette at once.
  void SetGamma(double G) override;
  // The camera placed so that the thing's model fills the view: aimed at the model's centre
  // (turned by the thing's orientation, in level units) from far enough back.
  void SetViewToThing(TThing* thing) override;
  // The sub-scene turned by yaw Y and pitch P, when the first thing has a model.
  void SetPCHYAW(double P, double Y) override;

  // A table entry's device with its viewport of W x H, set up as the preview draws.
  void CreateDevandView(int Driver, int W, int H);
  // The mesh of a sector (RenderID of each surface: its group number, -1 for one not drawn), or
  // none when no surface is drawn.
  TRMMesh* SecToMesh(TJKSector* sector);
  // The mesh of a thing's model, or none without a model or a drawn face.
  TRMMesh* ThingToMesh(TThing* thing);
  // A 0.1 x 0.1 white square around the thing's position, upright, seen from both sides.
  TRMMesh* BadThingMesh(TThing* thing);
  TD3DTexture* GetTexture(const std::string& material, const std::string& colormap);

  TRMRoot* FD3DRM = nullptr;
  TRMClipper* FClip = nullptr;
  TRMDevice* FDev = nullptr;
  TRMObject* FWDev = nullptr; // stays empty: the window device has nothing to do here
  TRMFrame* FCamera = nullptr;
  TRMFrame* FScene = nullptr;
  TRMViewport* FView = nullptr;
  TRMFrame* FSubScene = nullptr;
  TObjList<TJKSector> sectors{ListOwnership::Refers, kSectorIndexError};
  std::vector<TRMMesh*> Meshes; // parallel to sectors; none for a sector without a drawn surface
  TObjList<TThing> things{ListOwnership::Refers, kThingIndexError};
  std::vector<TRMMesh*> THMeshes;

private:
  // The camera frame turned by Pitch, then Yaw, and moved to the eye.
  void PlaceCamera();
  // The mesh takes the place of entry i (none to drop it).
  void ReplaceMesh(std::vector<TRMMesh*>& meshes, size_t i, TRMMesh* mesh, const char* place);
  TRMMesh* BuildThingMesh(TThing* thing);
};

} // namespace mox
