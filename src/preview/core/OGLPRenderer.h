#pragma once
// The OpenGL back-end of the 3D preview: every sector and every thing becomes one compiled
// display list, drawn with a perspective of 85 degrees; textures are palettized where the driver
// offers it and RGB otherwise; picks use GL's selection mode and choose the nearest hit.

#include "level/base/ObjList.h"
#include "level/model/Sector.h"
#include "level/model/Thing.h"
#include "platform/gl/GLSurface.h"
#include "platform/gl/GLTable.h"
#include "preview/core/PreviewRender.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mox {

// glColorTableEXT of the paletted-texture extension.
using TGLColorTableEXT = void (*)(GLenum target, GLenum internalFormat, GLsizei width,
                                  GLenum format, GLenum type, const GLvoid* table);

// A texture of the back-end: the material's size, its colormap and its GL texture name. It is
// created and destroyed while its context is current; the texture cache reads the material.
class TOGLTexture : public TPreviewTexture {
public:
  // A texture of the picture: its indices with a colour table of its palette when colorTable is
  // given, else RGB pixels looked up in its palette. Raises EMoxError when GL refuses the image.
  static std::unique_ptr<TOGLTexture> Create(const TIndexedImage& image,
                                             TGLColorTableEXT colorTable);
  // Unbinds the 2D target and deletes the texture name.
  ~TOGLTexture() override;
  // Binds the texture to the 2D target.
  void SetCurrent() const;

  GLuint Name = 0;
};

class TOGLPRenderer : public TPreviewRender {
public:
  explicit TOGLPRenderer(IPreviewControl& control);
  // Frees the textures and the display lists in the context, then the context.
  ~TOGLPRenderer() override;

  // Loads the GL libraries (EMoxError "Couldn't initialize OpenGL" when that fails), makes the
  // control's context (its error when that fails), shows one frame and sets the state: back
  // faces culled with counter-clockwise front faces, depth test, smooth shading. Without
  // paletted textures the Warning "Your OpenGL implemetation doesn't support palettized
  // textures!" and RGB textures.
  void Initialize() override;
  // Frees the textures and the sector lists; the colormap cache stays.
  void ClearSectors() override;
  void ClearThings() override;
  void AddSector(TJKSector* sector) override;
  void DeleteSector(TJKSector* sector) override;
  void UpdateSector(TJKSector* sector) override;
  void AddThing(TThing* thing) override;
  void DeleteThing(TThing* thing) override;
  void UpdateThing(TThing* thing) override;
  // The context's frame takes the size X + W by Y + H and GL draws into the rectangle, so that
  // the picture fills a control whose size changed; nothing before Initialize or when the
  // context cannot be made current.
  void SetViewPort(int X, int Y, int W, int H) override;
  // The sector lists in order, then the thing lists; the frame shown.
  void Redraw() override;
  void HandleActivate(bool) override {}
  void HandlePaint() override {}
  // Every drawn surface named sector index · 1024 + surface index, every thing (number of
  // sectors) · 1024 + thing index, drawn in selection mode in a 2 x 2 pixel region; the hit
  // with the least depth wins, the later one between equal depths.
  TPreviewPick PickAt(int X, int Y) override;
  // Stores the gamma; warns that it takes effect on a reload when textures are cached.
  void SetGamma(double G) override;
  void SetViewToThing(TThing*) override {}
  // Not provided by this back-end: raises EAbstractError.
  void SetPCHYAW(double P, double Y) override;

  // The display list of a sector: each surface the scene rules draw (RenderID := its index, -1
  // for the others) as one primitive of its first 24 corners, coloured, textured when its
  // material can be had ("Cannot load %s for sector %d surface %d" otherwise), with texturing
  // off for a surface without texture. The textures are made before the list is compiled.
  GLuint SectorToList(TJKSector* sector);
  // The display list of a thing's model (0, nothing compiled, without a model): each drawn face
  // turned by the thing's orientation and moved to its position, white.
  GLuint ThingToList(TThing* thing);
  // The texture of a material under a colormap, through the texture cache.
  TOGLTexture* GetTexture(const std::string& material, const std::string& colormap);

  TObjList<TJKSector> sectors{ListOwnership::Refers, kSectorIndexError};
  TObjList<TThing> things{ListOwnership::Refers, kThingIndexError};
  // The context and its frame; none before Initialize.
  std::unique_ptr<TGLSurface> RC;
  // The display lists, parallel to sectors and things.
  std::vector<GLuint> scLists;
  std::vector<GLuint> thLists;
  // The extension's entry point, or none (RGB textures).
  TGLColorTableEXT ColorTableEXT = nullptr;
  std::array<GLuint, 2048> SelectBuffer{};

private:
  // Makes the context current; raises when it cannot.
  void Current();
  // The projection of the camera, with the pick region around (X, Y) when picking.
  void ViewTransform(bool pick, int X = 0, int Y = 0);
  void DeleteLists(std::vector<GLuint>& lists);
};

} // namespace mox
