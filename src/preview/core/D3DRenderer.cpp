/*
 * The Direct3D retained-mode preview renderer. Initialize builds the root, scene, camera, clipper,
 * device and viewport, plus a subscene frame that holds one visual per sector and per thing. The
 * pairs sectors/Meshes and things/THMeshes share indexes, so every add, delete and update edits
 * both lists at the same position, and picking maps a hit mesh back through them. Textures are
 * made from indexed images, kept in the shared texture list, and re-paletted when the gamma
 * changes. Level coordinates become scene coordinates by scaling them by 10 and negating x.
 */
#include "preview/core/D3DRenderer.h"

#include "editor/render/SFTRenderer.h"
#include "level/base/Messages.h"
#include "level/formats/resources/Model3DO.h"
#include "level/geometry/VectorMath.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"
#include "platform/rm/RMDevice.h"
#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMesh.h"
#include "platform/rm/RMRoot.h"
#include "platform/rm/RMTexture.h"
#include "platform/rm/RMViewport.h"
#include "preview/core/D3DDevices.h"
#include "preview/core/DXChecks.h"
#include "preview/core/SceneRules.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace mox {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Lighting is off for both, so the vertex colours alone decide brightness; sectors blend colours
// across a face, while things use one colour per face.
constexpr D3DRMRENDERQUALITY kSectorQuality = D3DRMFILL_SOLID | D3DRMSHADE_GOURAUD | D3DRMLIGHT_OFF;
constexpr D3DRMRENDERQUALITY kThingQuality = D3DRMFILL_SOLID | D3DRMSHADE_FLAT | D3DRMLIGHT_OFF;
constexpr D3DCOLOR kWhite = 0xFFFFFF;

// The corners of one face: 0, 1, ... 23.
const uint32_t* FaceIndexes() {
  // Built once and shared by every group; a face never has more than kMaxPreviewCorners corners.
  static const auto list = [] {
    std::array<uint32_t, kMaxPreviewCorners> a{};
    for (uint32_t i = 0; i < a.size(); ++i)
      a[i] = i;
    return a;
  }();
  return list.data();
}

D3DCOLOR ColorOf(const TPreviewColor& c) {
  // Packs the colour as 0x00RRGGBB; channel bytes 255, 128 and 0 give 0xFF8000.
  return static_cast<D3DCOLOR>(ColorByte(c.R)) << 16 | static_cast<D3DCOLOR>(ColorByte(c.G)) << 8 |
         ColorByte(c.B);
}

template <class T> int IndexIn(const std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

// ---- textures ----

std::unique_ptr<TD3DTexture> TD3DTexture::CreateFromImage(const TIndexedImage& image,
                                                          TRMRoot* root) {
  auto t = std::make_unique<TD3DTexture>();
  const int w = image.Width, h = image.Height;
  // The rows are copied into one tight buffer, so bytes_per_line can equal the width.
  t->Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    std::copy(image.Line(y), image.Line(y) + w,
              t->Pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
  for (size_t i = 0; i < 256; ++i)
    t->Palette[i] = {image.Pal[i].Red, image.Pal[i].Green, image.Pal[i].Blue, 0};
  D3DRMIMAGE& r = t->Image;
  r.width = w;
  r.height = h;
  r.aspectx = r.aspecty = 1;
  r.depth = 8;
  r.rgb = false;
  r.bytes_per_line = w;
  // The image points into this texture's own Pixels and Palette, so neither may be reallocated
  // while ITexture exists.
  r.buffer1 = t->Pixels.data();
  r.buffer2 = nullptr;
  r.red_mask = r.green_mask = r.blue_mask = 0xFF;
  r.alpha_mask = 0;
  r.palette_size = 256;
  r.palette = t->Palette.data();
  // A failure only warns and may leave ITexture null; callers test ITexture before using the
  // texture.
  DXCheckWarn(root->CreateTexture(&r, &t->ITexture), "in TD3DTexture.CreateFromMat");
  if (t->ITexture) {
    t->ITexture->SetColors(256);
    t->ITexture->SetShades(64);
  }
  return t;
}

TD3DTexture::~TD3DTexture() {
  if (ITexture) COMRelease(ITexture);
}

void TD3DTexture::SetPalette(const TPalette& palette, double gamma) {
  // ApplyGamma's palette holds RGB triplets, hence the 3 * i indexing; Palette is rewritten in
  // place, because the image points at it.
  const TPalette p = ApplyGamma(palette, gamma);
  for (size_t i = 0; i < 256; ++i)
    Palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2], 0};
  // Changed tells the layer to read the pixels and palette again.
  if (ITexture) DXCheckWarn(ITexture->Changed(true, true), "in SetGamma");
}

// ---- creation ----

TD3DRenderer::TD3DRenderer(IPreviewControl& window) : TPreviewRender(window) {}

std::unique_ptr<TD3DRenderer> TD3DRenderer::CreateOnPanel(IPreviewControl& panel) {
  return std::make_unique<TD3DRenderer>(panel);
}

TD3DRenderer::~TD3DRenderer() {
  // Clearing the meshes removes visuals from the subscene, so it can run only when the subscene
  // exists.
  if (FSubScene) {
    ClearThings();
    ClearSectors();
  }
  // The root is released last, after everything created from it.
  if (FView) COMRelease(FView);
  if (FWDev) COMRelease(FWDev);
  if (FDev) COMRelease(FDev);
  if (FSubScene) COMRelease(FSubScene);
  if (FCamera) COMRelease(FCamera);
  if (FScene) COMRelease(FScene);
  if (FClip) COMRelease(FClip);
  if (FD3DRM) COMRelease(FD3DRM);
}

void TD3DRenderer::Initialize() {
  MaskFPUExceptions();
  DXCheck(Direct3DRMCreate(&FD3DRM), "in Initialize");
  // The device table must exist before FindDriver is used by CreateDevandView.
  InitializeDrivers();
  DXCheck(FD3DRM->CreateFrame(nullptr, &FScene), "in Initialize when creating a scene");
  DXCheck(FD3DRM->CreateFrame(FScene, &FCamera), "in Initialize when creating camera");
  DXCheck(FCamera->SetPosition(FScene, 0, 0, 0), "in Initialize when setting camera");
  DXCheck(DirectDrawCreateClipper(&FClip), "in Initialize when creating clipper");
  DXCheck(FClip->SetHWnd(WHandle), "in Initialize when setting window");
  // A D3DDevice setting naming no device yields index 0, the first device.
  CreateDevandView(FindDriver(D3DDevice), ClientW, ClientH);
  DXCheck(FD3DRM->CreateFrame(FScene, &FSubScene), "in Initialize when creating subscene");
  DXCheck(FCamera->SetPosition(FScene, 0, 0, 0), "in Initialize when setting camera");
  DXCheck(FCamera->SetOrientation(FScene, 0, 0, 1, 0, 1, 0), "in Initialize when setting camera");
  DXCheck(FSubScene->SetPosition(FScene, 0, 0, 0), "in Initialize when setting scene");
  // Sets the subscene's direction and up vectors relative to the scene, giving the level geometry
  // its axes.
  DXCheck(FSubScene->SetOrientation(FScene, 0, 1, 0, 0, 0, 1), "in Initialize when setting scene");
}

void TD3DRenderer::CreateDevandView(int Driver, int W, int H) {
  const std::vector<TD3DDriver>& table = D3DDrivers();
  // An out-of-range index, including any index into an empty table, passes a null GUID and lets
  // the layer pick the device.
  const GUID* guid = Driver >= 0 && Driver < static_cast<int>(table.size())
                         ? &table[static_cast<size_t>(Driver)].Guid
                         : nullptr;
  DXCheck(FD3DRM->CreateDeviceFromClipper(FClip, guid, W, H, &FDev),
          "In createDeviceandView when creating device");
  // The viewport takes the device's actual size, which need not equal W and H.
  DXCheck(FD3DRM->CreateViewport(FDev, FCamera, 0, 0, static_cast<int>(FDev->GetWidth()),
                                 static_cast<int>(FDev->GetHeight()), &FView),
          "In createDeviceandView when creating viewport");
  DXCheck(FView->SetBack(5000.0f), "in CreateDevandView");
  DXCheck(FView->SetFront(0.05f), "in CreateDevandView");
  // A half-width of 0.025 at the front distance of 0.05 gives a 45-degree half-angle, a 90-degree
  // view both across and up.
  DXCheck(FView->SetPlane(-0.025f, 0.025f, -0.025f, 0.025f), "in CreateDevandView");
  DXCheck(FDev->SetQuality(D3DRMSHADE_GOURAUD | D3DRMLIGHT_ON | D3DRMFILL_SOLID),
          "in CreateDevandView");
  DXCheck(FDev->SetTextureQuality(D3DRMTEXTURE_NEAREST), "in CreateDevandView");
  // The table names the renderer the device draws with.
  SetDriverDescription(guid ? Driver : 0, RMRendererName());
}

// ---- the scene ----

void TD3DRenderer::ReplaceMesh(std::vector<TRMMesh*>& meshes, size_t i, TRMMesh* mesh,
                               const char* place) {
  // A slot without a mesh has nothing to take away.
  if (TRMMesh*& old = meshes[i]) {
    DXCheckWarn(FSubScene->DeleteVisual(old), place);
    COMRelease(old);
  }
  if (mesh) DXCheckWarn(FSubScene->AddVisual(mesh), place);
  // The slot is overwritten even with null, so a removed mesh is never referred to again.
  meshes[i] = mesh;
}

void TD3DRenderer::ClearSectors() {
  for (size_t i = 0; i < Meshes.size(); ++i)
    ReplaceMesh(Meshes, i, nullptr, "in DeleteMesh");
  sectors.Clear();
  Meshes.clear();
  // The texture and colormap caches go with the sectors; things share the same cache.
  Textures.ClearTextures();
  Textures.ClearColormaps();
}

void TD3DRenderer::ClearThings() {
  for (size_t i = 0; i < THMeshes.size(); ++i)
    ReplaceMesh(THMeshes, i, nullptr, "in DeleteMesh");
  things.Clear();
  THMeshes.clear();
}

void TD3DRenderer::AddSector(TJKSector* sector) {
  TRMMesh* m = SecToMesh(sector);
  // A sector without a mesh still takes a slot, keeping Meshes aligned with sectors.
  if (m) DXCheckWarn(FSubScene->AddVisual(m), "in AddSector");
  sectors.Add(sector);
  Meshes.push_back(m);
}

void TD3DRenderer::DeleteSector(TJKSector* sector) {
  const int i = sectors.IndexOf(sector);
  // A sector the renderer never added is ignored; UpdateSector and the thing methods do the same.
  if (i < 0) return;
  ReplaceMesh(Meshes, static_cast<size_t>(i), nullptr, "in DeleteSector");
  sectors.Delete(i);
  Meshes.erase(Meshes.begin() + i);
}

void TD3DRenderer::UpdateSector(TJKSector* sector) {
  const int i = sectors.IndexOf(sector);
  if (i < 0) return;
  // The old mesh leaves the scene first, so the slot holds null if SecToMesh raises while building
  // the new one.
  ReplaceMesh(Meshes, static_cast<size_t>(i), nullptr, "in UpdateSector");
  ReplaceMesh(Meshes, static_cast<size_t>(i), SecToMesh(sector), "in UpdateSector");
}

TRMMesh* TD3DRenderer::BuildThingMesh(TThing* thing) {
  TRMMesh* m = ThingToMesh(thing);
  // Every thing gets a visual; one without a usable model shows the small square from
  // BadThingMesh.
  return m ? m : BadThingMesh(thing);
}

void TD3DRenderer::AddThing(TThing* thing) {
  TRMMesh* m = BuildThingMesh(thing);
  DXCheckWarn(FSubScene->AddVisual(m), "in AddThing");
  things.Add(thing);
  THMeshes.push_back(m);
}

void TD3DRenderer::DeleteThing(TThing* thing) {
  const int i = things.IndexOf(thing);
  if (i < 0) return;
  ReplaceMesh(THMeshes, static_cast<size_t>(i), nullptr, "in DeleteThing");
  things.Delete(i);
  THMeshes.erase(THMeshes.begin() + i);
}

void TD3DRenderer::UpdateThing(TThing* thing) {
  const int i = things.IndexOf(thing);
  if (i < 0) return;
  ReplaceMesh(THMeshes, static_cast<size_t>(i), nullptr, "in UpdateThing");
  ReplaceMesh(THMeshes, static_cast<size_t>(i), BuildThingMesh(thing), "in UpdateThing");
}

TD3DTexture* TD3DRenderer::GetTexture(const std::string& material, const std::string& colormap) {
  // Handed to the texture list, which calls it to make a texture for a material and colormap pair.
  auto build = [this](TIndexedImage image) -> std::unique_ptr<TPreviewTexture> {
    return TD3DTexture::CreateFromImage(image, FD3DRM);
  };
  return static_cast<TD3DTexture*>(Textures.GetTexture(material, colormap, Gamma, build));
}

TRMMesh* TD3DRenderer::SecToMesh(TJKSector* sector) {
  TRMMesh* mesh = nullptr;
  DXCheck(FD3DRM->CreateMesh(&mesh), "in SecToMesh when creating mesh");
  const bool asModel = PreviewsAs3DO(*sector);
  const bool mots = Level && Level->MotsFormat;
  std::array<D3DRMVERTEX, kMaxPreviewCorners> records;
  for (int i = 0; i < sector->surfaces.Count(); ++i) {
    TJKSurface* surface = sector->surfaces[i];
    // Cleared first, so a surface that is not drawn, or whose group fails, never matches a picked
    // group in PickAt.
    surface->RenderID = -1;
    if (!IsSurfaceDrawn(*sector, *surface)) continue;
    const int n = PreviewCornerCount(surface->VertexCount());
    D3DRMGROUPINDEX group = -1;
    // Adds one face of n corners that uses indexes 0 to n-1.
    const HRESULT added = mesh->AddGroup(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n),
                                         FaceIndexes(), static_cast<uint32_t>(n), &group);
    DXCheckWarn(added, "when adding group in SecToMesh");
    if (added != D3DRM_OK) continue;
    surface->RenderID = group;
    TD3DTexture* texture = nullptr;
    try {
      texture = GetTexture(surface->Material, sector->ColorMap);
    } catch (const std::exception&) {
      PanMessageFmt(mkWarning, "Cannot load %s for sector %d surface %d", surface->Material,
                    sector->num, i);
    }
    if (texture && texture->ITexture)
      DXCheckWarn(mesh->SetGroupTexture(group, texture->ITexture), "in SecToMesh");
    else
      texture = nullptr;
    // Records are reset each face, so untextured corners keep texture coordinates of 0.
    records.fill({});
    for (int j = 0; j < n; ++j) {
      // Seen from inside: the corners in reverse; a sector previewed as a model from outside.
      const int c = asModel ? j : n - 1 - j;
      const TVertex* v = surface->Vertices->GetItem(c);
      const TTXVertex* tx = surface->TXVertices->GetItem(c);
      D3DRMVERTEX& r = records[static_cast<size_t>(j)];
      // Level vertex (1, 2, 3) becomes scene position (-10, 20, 30).
      r.position = {static_cast<float>(-10.0 * v->x), static_cast<float>(10.0 * v->y),
                    static_cast<float>(10.0 * v->z)};
      r.normal = {static_cast<float>(surface->normal.x), static_cast<float>(surface->normal.y),
                  static_cast<float>(surface->normal.z)};
      r.color = ColorOf(SurfaceVertexColor(*sector, *surface, *tx, mots));
      if (texture) PreviewTexCoords(*tx, texture->Width, texture->Height, r.tu, r.tv);
    }
    DXCheckWarn(mesh->SetVertices(group, 0, static_cast<uint32_t>(n), records.data()),
                "in SecToMesh");
    // Perspective-correct mapping is applied only when the surface's Tex is non-zero.
    DXCheckWarn(mesh->SetGroupMapping(group, surface->Tex != 0 ? D3DRMMAP_PERSPCORRECT : 0),
                "in SecToMesh");
    DXCheckWarn(mesh->SetGroupQuality(group, kSectorQuality), "in SecToMesh");
  }
  // A mesh that ended up with no groups is released instead of being kept.
  if (mesh->GetGroupCount() == 0) COMRelease(mesh);
  return mesh;
}

TRMMesh* TD3DRenderer::ThingToMesh(TThing* thing) {
  const T3DO* model = thing->a3DO;
  // Returning null here makes BuildThingMesh fall back to BadThingMesh.
  if (!model) return nullptr;
  TRMMesh* mesh = nullptr;
  DXCheck(FD3DRM->CreateMesh(&mesh), "in ThingToMesh when creating mesh");
  TMatrix m{};
  // Each model vertex is rotated by the thing's pitch, yaw and roll before its position is added.
  PYRMatrix(m, thing->PCH, thing->YAW, thing->ROL);
  std::array<D3DRMVERTEX, kMaxPreviewCorners> records;
  for (int mi = 0; mi < model->Meshes.Count(); ++mi) {
    const T3DOFaces& faces = model->Meshes[mi]->faces;
    for (int fi = 0; fi < faces.Count(); ++fi) {
      const T3DOFace* face = faces[fi];
      if (!IsFaceDrawn(*model, *face)) continue;
      const int n = PreviewCornerCount(face->VertexCount());
      D3DRMGROUPINDEX group = -1;
      const HRESULT added = mesh->AddGroup(static_cast<uint32_t>(n), 1, static_cast<uint32_t>(n),
                                           FaceIndexes(), static_cast<uint32_t>(n), &group);
      DXCheckWarn(added, "in ThingtoMesh when adding group");
      if (added != D3DRM_OK) continue;
      const std::string material = model->GetMat(face->Mat);
      TD3DTexture* texture = nullptr;
      try {
        texture = GetTexture(material, kThingColormap);
      } catch (const std::exception&) {
        PanMessageFmt(mkWarning, "Cannot load %s for thing %d", material, thing->num);
      }
      if (texture && texture->ITexture)
        DXCheckWarn(mesh->SetGroupTexture(group, texture->ITexture), "in ThingToMesh");
      else
        texture = nullptr;
      records.fill({});
      for (int k = 0; k < n; ++k) {
        TVector p = face->Vertices->GetItem(k)->AsVector();
        MatrixMulVector(m, p);
        // Corners are stored in reverse order, and the normal's x is negated below, to match the
        // mirrored x axis.
        D3DRMVERTEX& r = records[static_cast<size_t>(n - 1 - k)];
        r.position = {static_cast<float>(-10.0 * (thing->X + p.x)),
                      static_cast<float>(10.0 * (thing->Y + p.y)),
                      static_cast<float>(10.0 * (thing->Z + p.z))};
        r.normal = {static_cast<float>(-face->normal.x), static_cast<float>(face->normal.y),
                    static_cast<float>(face->normal.z)};
        r.color = kWhite;
        // A corner without its own texture vertex keeps coordinates of 0.
        if (texture && k < face->TXVertices->Count())
          PreviewTexCoords(*face->TXVertices->GetItem(k), texture->Width, texture->Height, r.tu,
                           r.tv);
      }
      DXCheckWarn(mesh->SetVertices(group, 0, static_cast<uint32_t>(n), records.data()),
                  "in ThingToMesh");
      DXCheckWarn(mesh->SetGroupMapping(group, face->Tex != 0 ? D3DRMMAP_PERSPCORRECT : 0),
                  "in ThingToMesh");
      DXCheckWarn(mesh->SetGroupQuality(group, kThingQuality), "in ThingToMesh");
    }
  }
  if (mesh->GetGroupCount() == 0) COMRelease(mesh);
  return mesh;
}

TRMMesh* TD3DRenderer::BadThingMesh(TThing* thing) {
  TRMMesh* mesh = nullptr;
  DXCheck(FD3DRM->CreateMesh(&mesh), "in BadThingMesh when creating mesh");
  // One face for each side.
  static const uint32_t faces[8] = {0, 1, 2, 3, 3, 2, 1, 0};
  D3DRMGROUPINDEX group = -1;
  DXCheckWarn(mesh->AddGroup(4, 2, 4, faces, 8, &group), "in BadThingMesh when adding group");
  const auto a = static_cast<float>(-10.0 * thing->X), b = static_cast<float>(10.0 * thing->Y),
             c = static_cast<float>(10.0 * thing->Z);
  D3DRMVERTEX v[4];
  // A 1-unit square in the scene's x-z plane, centred on the thing's scene position.
  v[0].position = {a - 0.5f, b, c + 0.5f};
  v[1].position = {a - 0.5f, b, c - 0.5f};
  v[2].position = {a + 0.5f, b, c - 0.5f};
  v[3].position = {a + 0.5f, b, c + 0.5f};
  for (D3DRMVERTEX& r : v)
    r.color = kWhite;
  DXCheckWarn(mesh->SetVertices(group, 0, 4, v), "in BadThingMesh when setting vertices");
  DXCheckWarn(mesh->SetGroupQuality(group, kSectorQuality), "in BadThingMesh");
  return mesh;
}

// ---- drawing and picking ----

void TD3DRenderer::SetViewPort(int X, int Y, int W, int H) {
  // The device's frames take the rectangle's extent first, so that the picture fills a control
  // whose size changed, not only the corner the device was made for.
  if (FDev) DXCheckWarn(FDev->Resize(X + W, Y + H), "in SetViewPort");
  if (FView) DXCheckWarn(FView->Configure(X, Y, W, H), "in SetViewPort");
}

void TD3DRenderer::PlaceCamera() {
  // REPLACE discards the previous transform, so repeated calls never accumulate rotations. CamZ
  // becomes the scene's y and CamY its z, both times 10.
  FCamera->AddRotation(D3DRMCOMBINE_REPLACE, 1, 0, 0, static_cast<float>(Pitch * kDegree));
  FCamera->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, static_cast<float>(Yaw * kDegree));
  FCamera->AddTranslation(D3DRMCOMBINE_AFTER, static_cast<float>(10.0 * CamX),
                          static_cast<float>(10.0 * CamZ), static_cast<float>(10.0 * CamY));
}

void TD3DRenderer::Redraw() {
  MaskFPUExceptions();
  // Nothing is drawn until the view, camera and device all exist.
  if (!FView || !FCamera || !FDev) return;
  try {
    DXCheckWarn(FView->Clear(), "in TD3dRender.Redraw");
    PlaceCamera();
    try {
      DXCheckWarn(FView->Render(FScene), "in TD3dRender.Redraw");
    } catch (...) {
      // The device is updated even when rendering raises, so it still presents, before the error
      // reaches the outer handler.
      FDev->Update();
      throw;
    }
    FDev->Update();
  } catch (...) {
    // A frame that fails is left as it is; the next paint draws again.
  }
}

TPreviewPick TD3DRenderer::PickAt(int X, int Y) {
  if (!FView) return ppNothing;
  // The camera as it is now, should it have moved since the last frame.
  PlaceCamera();
  TRMPickedArray* picked = nullptr;
  if (FView->Pick(X, Y, &picked) != D3DRM_OK || !picked) return ppNothing;
  TPreviewPick result = ppNothing;
  if (picked->GetSize() > 0) {
    TRMVisual* visual = nullptr;
    TRMFrameArray* frames = nullptr;
    D3DRMPICKDESC desc;
    // Only entry 0 of the pick array is examined.
    if (picked->GetPick(0, &visual, &frames, &desc) == D3DRM_OK) {
      // The frame array is released at once; the visual is released after the index lookups.
      frames->Release();
      auto* mesh = dynamic_cast<TRMMesh*>(visual);
      const int sc = IndexIn(Meshes, mesh);
      // Sector meshes are searched first; thing meshes are searched only when the mesh is not a
      // sector's.
      const int th = sc < 0 ? IndexIn(THMeshes, mesh) : -1;
      visual->Release();
      if (th >= 0) {
        SelTH = things[th];
        result = ppThing;
      } else if (sc >= 0) {
        SelSC = sectors[sc];
        // SelSC is already set when the warning fires, but the result stays ppNothing.
        if (!Level || Level->sectors.IndexOf(SelSC) < 0) {
          PanMessage(mkWarning, "3D preview is out of sync with the level! Reload it");
        } else {
          for (int i = 0; i < SelSC->surfaces.Count(); ++i)
            if (SelSC->surfaces[i]->RenderID == desc.lGroupIdx) {
              SelSF = i;
              result = ppSurface;
              break;
            }
        }
      }
    }
  }
  picked->Release();
  return result;
}

void TD3DRenderer::SetGamma(double G) {
  // The stored gamma is used for textures built later through GetTexture.
  Gamma = G;
  for (auto& [key, texture] : Textures.TXList) {
    if (!texture) continue;
    auto* t = static_cast<TD3DTexture*>(texture.get());
    auto cmp = Textures.CmpList.find(t->ColorMap);
    // A texture whose colormap is not in CmpList keeps its current palette.
    if (cmp != Textures.CmpList.end()) t->SetPalette(cmp->second, G);
  }
}

void TD3DRenderer::SetViewToThing(TThing* thing) {
  const T3DO* model = thing ? thing->a3DO : nullptr;
  if (!model || !FView) return;
  const TBox box = model->GetBBox();
  const TVector c{box.x1 + (box.x2 - box.x1) / 2.0, box.y1 + (box.y2 - box.y1) / 2.0,
                  box.z1 + (box.z2 - box.z1) / 2.0};
  // r is the radius of the sphere through the box's corners, in level units.
  const double r = std::sqrt((c.x - box.x1) * (c.x - box.x1) + (c.y - box.y1) * (c.y - box.y1) +
                             (c.z - box.z1) * (c.z - box.z1));
  const double f = FView->GetFront();
  D3DVALUE left = 0, right = 0, bottom = 0, top = 0;
  FView->GetPlane(&left, &right, &bottom, &top);
  const double hw = (right - left) / 2.0, hh = (top - bottom) / 2.0;
  const double R = 10.0 * r;
  double d = f + R;
  if (f * R / hw > d) d = f * R / hw;
  // d is the distance at which the sphere fits in front of the camera. With front 0.05 and a
  // half-width of 0.025, f * R / hw is 2R. For r = 1, R = 10 and d = max(10.05, 20) = 20 scene
  // units.
  if (f * R / hh > d) d = f * R / hh;
  // The model's centre where the thing puts it, in level units, and the eye d scene units (d / 10
  // level units) back from it along the view.
  TMatrix m{};
  PYRMatrix(m, thing->PCH, thing->YAW, thing->ROL);
  TVector centre = c;
  MatrixMulVector(m, centre);
  const double p = Pitch * kDegree, y = Yaw * kDegree;
  // The unit view direction in level axes, derived from the camera's pitch and yaw.
  const TVector forward{std::cos(p) * std::sin(y), std::cos(p) * std::cos(y), -std::sin(p)};
  CamX = thing->X + centre.x - d / 10.0 * forward.x;
  CamY = thing->Y + centre.y - d / 10.0 * forward.y;
  CamZ = thing->Z + centre.z - d / 10.0 * forward.z;
}

void TD3DRenderer::SetPCHYAW(double P, double Y) {
  // Applies only when the first thing has a model and the subscene exists.
  if (things.Empty() || !things[0]->a3DO || !FSubScene) return;
  // The orientation is reset to the one from Initialize before yaw, then pitch, is added, so
  // repeated calls never accumulate.
  DXCheckWarn(FSubScene->SetOrientation(FScene, 0, 1, 0, 0, 0, 1), "in SetPCHYAW");
  DXCheckWarn(FSubScene->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, static_cast<float>(Y * kDegree)),
              "in SetPCHYAW");
  DXCheckWarn(FSubScene->AddRotation(D3DRMCOMBINE_AFTER, 1, 0, 0, static_cast<float>(P * kDegree)),
              "in SetPCHYAW");
}

} // namespace mox
