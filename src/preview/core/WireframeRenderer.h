#pragma once
// The wireframe back-end of the 3D preview: the outline of every drawn surface and model face as
// white lines on black, drawn on the control's canvas with a perspective projection of 160
// pixels per unit of X/Z around the client area's centre, cut at the near plane Z = 0.05. It
// needs no graphics library; its textures hold only the material's size and colormap.

#include "level/base/ObjList.h"
#include "level/model/Thing.h"
#include "preview/core/PreviewRender.h"
#include "preview/core/WireframeMeshes.h"
#include "preview/core/WireframeOutline.h"

namespace mox {

class TSFTCanvas;

class T3DFXPRenderer : public TPreviewRender {
public:
  // The canvas's brush black and pen white; Width and Height the control's client size now,
  // CenterX and CenterY its centre.
  explicit T3DFXPRenderer(IPreviewControl& control);

  void Initialize() override {}
  // Frees the textures and the sector meshes; the colormap cache stays.
  void ClearSectors() override;
  void ClearThings() override;
  // Appends the sector and its mesh, also a mesh without a drawn surface, so that a later update
  // shows a surface that gains a material.
  void AddSector(TJKSector* sector) override;
  void DeleteSector(TJKSector* sector) override;
  void UpdateSector(TJKSector* sector) override;
  void AddThing(TThing* thing) override;
  void DeleteThing(TThing* thing) override;
  void UpdateThing(TThing* thing) override;
  // The picture takes the rectangle's size: Width, Height, CenterX and CenterY follow it.
  void SetViewPort(int X, int Y, int W, int H) override;
  // Clears and frames the client area, then draws the sector meshes and the thing meshes.
  void Redraw() override;
  void HandleActivate(bool) override {}
  void HandlePaint() override {}
  // Nothing, unless PickOutlines is set (see there).
  TPreviewPick PickAt(int X, int Y) override;
  // Stores the gamma; warns that it takes effect on a reload when textures are cached.
  void SetGamma(double G) override;
  void SetViewToThing(TThing*) override {}
  // Not provided by this back-end: raises EAbstractError.
  void SetPCHYAW(double P, double Y) override;

  // The mesh of a sector: one surface per drawn surface (RenderID := its index; -1 for a surface
  // not drawn), with copies of its first 24 corners in drawing order and their colours.
  std::unique_ptr<TMesh> SectorToMesh(TJKSector* sector);
  // The mesh of a thing: empty without a model; else one surface per drawn face, its corners
  // turned by the thing's orientation and moved to its position, white, textured when the face's
  // material can be read ("Cannot load %s for thing %d" otherwise).
  std::unique_ptr<TMesh> ThingToMesh(TThing* thing);
  // The texture of a material under a colormap, through the texture cache.
  TGlideTexture* GetTexture(const std::string& material, const std::string& colormap);
  // The projection of the present camera.
  TProjection Projection() const;

  TObjList<TJKSector> sectors{ListOwnership::Refers, kSectorIndexError};
  TObjList<TThing> things{ListOwnership::Refers, kThingIndexError};
  TMeshes ThList;
  TMeshes SCList;
  int CenterX = 0, CenterY = 0, Width = 0, Height = 0;
  TSFTCanvas* Dc;
  IPreviewControl* viewer;
  // When set, PickAt finds the nearest surface or thing facing the eye that the ray through the
  // pixel meets, as the textured back-ends do; the wireframe back-end stands in for them with it.
  bool PickOutlines = false;

private:
  void DrawMeshes(const TMeshes& meshes, const TProjection& projection);
};

} // namespace mox
