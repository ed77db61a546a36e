/*
 * Implements the wireframe back-end, which draws the polygon outlines of every held sector and
 * thing on the control's canvas, in white on black. Sectors and things are each kept as two
 * parallel lists, the objects and their meshes, so that index i matches in both; adds, deletes and
 * updates keep the lists in step. Thing faces get textures only for their sizes. Redraw clears the
 * area, projects with the current camera and presents; PickAt casts a ray through a pixel against
 * the same meshes.
 */
#include "preview/core/WireframeRenderer.h"

#include "editor/render/SFTCanvas.h"
#include "editor/render/SFTRenderer.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/resources/Model3DO.h"
#include "level/geometry/RayPick.h"
#include "level/model/Level.h"

#include <exception>
#include <vector>

namespace mox {

namespace {

constexpr TRendererRGB kBlack{0, 0, 0};
constexpr TRendererRGB kWhite{255, 255, 255};

// The parallel lists of objects and meshes: an add appends both; a delete or an update finds
// the object by identity (first occurrence) and does nothing for one not held.
template <class T, class Build>
void AddPair(TObjList<T>& objects, TMeshes& meshes, T* object, Build build) {
  // The mesh is built before either list grows, so a build that raises leaves both lists unchanged
  // and still aligned.
  meshes.Add(build(object));
  objects.Add(object);
}
template <class T> void DeletePair(TObjList<T>& objects, TMeshes& meshes, const T* object) {
  const int i = objects.IndexOf(object);
  if (i < 0) return;
  objects.Delete(i);
  meshes.Delete(i);
}
template <class T, class Build>
void UpdatePair(TObjList<T>& objects, TMeshes& meshes, T* object, Build build) {
  const int i = objects.IndexOf(object);
  // The rebuilt mesh takes the object's slot; an object that is not held is not rebuilt at all.
  if (i >= 0) meshes.SetItem(i, build(object).release());
}

} // namespace

T3DFXPRenderer::T3DFXPRenderer(IPreviewControl& control)
    : TPreviewRender(control), Width(ClientW), Height(ClientH), Dc(&control.Canvas()),
      viewer(&control) {
  Dc->SetBrushColor(kBlack);
  Dc->SetPenColor(kWhite);
  // The centre is the origin of the projection: a point straight ahead lands at (CenterX,
  // CenterY), for example (320, 240) for a 640 x 480 client.
  CenterX = Width / 2;
  // The horizon runs through the middle of the client area.
  CenterY = Height / 2;
}

// Only the size is used; the offset is ignored, so drawing always starts at the client's top left.
void T3DFXPRenderer::SetViewPort(int, int, int W, int H) {
  Width = W;
  Height = H;
  CenterX = Width / 2;
  CenterY = Height / 2;
}

// ---- scene ----

void T3DFXPRenderer::ClearSectors() {
  Textures.ClearTextures();
  sectors.Clear();
  SCList.Clear();
}

void T3DFXPRenderer::ClearThings() {
  things.Clear();
  ThList.Clear();
}

void T3DFXPRenderer::AddSector(TJKSector* sector) {
  AddPair(sectors, SCList, sector, [this](TJKSector* s) { return SectorToMesh(s); });
}

void T3DFXPRenderer::DeleteSector(TJKSector* sector) {
  DeletePair(sectors, SCList, sector);
}

void T3DFXPRenderer::UpdateSector(TJKSector* sector) {
  UpdatePair(sectors, SCList, sector, [this](TJKSector* s) { return SectorToMesh(s); });
}

void T3DFXPRenderer::AddThing(TThing* thing) {
  AddPair(things, ThList, thing, [this](TThing* t) { return ThingToMesh(t); });
}

void T3DFXPRenderer::DeleteThing(TThing* thing) {
  DeletePair(things, ThList, thing);
}

void T3DFXPRenderer::UpdateThing(TThing* thing) {
  UpdatePair(things, ThList, thing, [this](TThing* t) { return ThingToMesh(t); });
}

std::unique_ptr<TMesh> T3DFXPRenderer::SectorToMesh(TJKSector* sector) {
  auto mesh = std::make_unique<TMesh>();
  // A sector previewed as a 3DO takes its corners in reverse order; for example, with n = 4, k = 0
  // reads corner 3.
  const bool reversed = PreviewsAs3DO(*sector);
  const bool mots = Level && Level->MotsFormat;
  for (int i = 0; i < sector->surfaces.Count(); ++i) {
    TJKSurface* surface = sector->surfaces[i];
    if (!IsSurfaceDrawn(*sector, *surface)) {
      surface->RenderID = -1;
      continue;
    }
    surface->RenderID = i;
    TSurf& surf = mesh->AddSurf();
    surf.Index = i;
    const int count = surface->VertexCount();
    // Corners past 24 are dropped. The same index c selects both the position and the texture
    // vertex used for the colour; sector corners keep u and v at 0.
    const int n = PreviewCornerCount(count);
    for (int k = 0; k < n; ++k) {
      const int c = PreviewCorner(k, n, reversed);
      const TVertex* v = surface->Vertices->GetItem(c);
      const TPreviewColor color =
          SurfaceVertexColor(*sector, *surface, *surface->TXVertices->GetItem(c), mots);
      TVXdets& d = surf.AddVXD();
      d.x = v->x;
      d.y = v->y;
      d.z = v->z;
      d.r = color.R;
      d.g = color.G;
      d.b = color.B;
    }
  }
  return mesh;
}

std::unique_ptr<TMesh> T3DFXPRenderer::ThingToMesh(TThing* thing) {
  auto mesh = std::make_unique<TMesh>();
  const T3DO* model = thing->a3DO;
  if (!model) return mesh;
  TMatrix m{};
  PYRMatrix(m, thing->PCH, thing->YAW, thing->ROL);
  for (int mi = 0; mi < model->Meshes.Count(); ++mi) {
    const T3DOFaces& faces = model->Meshes[mi]->faces;
    for (int fi = 0; fi < faces.Count(); ++fi) {
      const T3DOFace* face = faces[fi];
      if (!IsFaceDrawn(*model, *face)) continue;
      TSurf& surf = mesh->AddSurf();
      const std::string material = model->GetMat(face->Mat);
      // A material that fails to load is reported, and the face still gets its corners with tx
      // left null. Because the cache keeps the failed entry as none, later faces with that
      // material get null without another report.
      try {
        surf.tx = GetTexture(material, kThingColormap);
      } catch (const std::exception&) {
        PanMessageFmt(mkWarning, "Cannot load %s for thing %d", material, thing->num);
      }
      const int n = PreviewCornerCount(face->VertexCount());
      for (int k = 0; k < n; ++k) {
        TVector p = face->Vertices->GetItem(k)->AsVector();
        MatrixMulVector(m, p);
        TVXdets& d = surf.AddVXD();
        d.x = thing->X + p.x;
        d.y = thing->Y + p.y;
        d.z = thing->Z + p.z;
        // Texture coordinates are set only when there is a texture, whose size divides them, and
        // only for corners that have a texture vertex; all others keep u and v at 0.
        if (surf.tx && k < face->TXVertices->Count())
          PreviewTexCoords(*face->TXVertices->GetItem(k), surf.tx->Width, surf.tx->Height, d.u,
                           d.v);
      }
    }
  }
  return mesh;
}

TGlideTexture* T3DFXPRenderer::GetTexture(const std::string& material,
                                          const std::string& colormap) {
  // Only the size and the colormap are kept, which the cache sets.
  auto build = [](TIndexedImage) -> std::unique_ptr<TPreviewTexture> {
    return std::make_unique<TGlideTexture>();
  };
  TPreviewTexture* t = Textures.GetTexture(material, colormap, Gamma, build);
  return static_cast<TGlideTexture*>(t);
}

// ---- drawing ----

TProjection T3DFXPRenderer::Projection() const {
  return {PreviewView(CamX, CamY, CamZ, Pitch, Yaw), CenterX, CenterY};
}

void T3DFXPRenderer::DrawMeshes(const TMeshes& meshes, const TProjection& projection) {
  for (const TMesh* mesh : meshes)
    for (int i = 0; i < mesh->Count(); ++i)
      DrawOutline(*Dc, BuildOutline(mesh->GetSurf(i), projection));
}

void T3DFXPRenderer::Redraw() {
  MaskFPUExceptions();
  Dc->Rectangle(0, 0, Width, Height);
  const TProjection projection = Projection();
  DrawMeshes(SCList, projection);
  DrawMeshes(ThList, projection);
  Dc->Present();
}

TPreviewPick T3DFXPRenderer::PickAt(int X, int Y) {
  // With PickOutlines off, picking always reports nothing and leaves SelSC, SelSF and SelTH as
  // they were.
  if (!PickOutlines) return ppNothing;
  MaskFPUExceptions();
  // The ray from the eye through the pixel's centre, inverting the projection: one unit along it
  // is one unit of depth, so the near plane lies at t = kNearPlane.
  const TPreviewView view = Projection().View;
  // a and b undo the projection for the pixel's centre: with CenterX = 320, X = 399 gives a = 79.5
  // / 160 ≈ 0.497, the X/Z of the ray.
  const double a = (X + 0.5 - CenterX) / kPixelsPerUnit, b = (CenterY - (Y + 0.5)) / kPixelsPerUnit;
  const TVector origin{CamX, CamY, CamZ};
  auto along = [&](int k) { return a * view.M[0][k] + b * view.M[1][k] + view.M[2][k]; };
  const TVector dir{along(0), along(1), along(2)};
  double best = -1.0;
  int bestSector = -1, bestSurface = -1, bestThing = -1;
  std::vector<TVector> corners;
  // The nearest surface that faces the eye; between equal distances the first.
  auto consider = [&](const TMesh& mesh, auto&& take) {
    for (int i = 0; i < mesh.Count(); ++i) {
      const TSurf& surf = mesh.GetSurf(i);
      corners.clear();
      for (int k = 0; k < surf.Count(); ++k) {
        const TVXdets& c = surf.GetVXD(k);
        corners.push_back({c.x, c.y, c.z});
      }
      const double t = RayPolygonHit(origin, dir, corners.data(), surf.Count());
      // Hits nearer than the near plane are ignored, and so are ties with the best so far, so the
      // earliest of several equal hits wins.
      if (t < kNearPlane || (best >= 0.0 && t >= best)) continue;
      best = t;
      take(surf);
    }
  };
  for (int s = 0; s < SCList.Count(); ++s)
    consider(*SCList[s], [&](const TSurf& surf) {
      bestSector = s;
      bestSurface = surf.Index;
      bestThing = -1;
    });
  // Things are checked after sectors and share best, so a thing wins only when it is strictly
  // nearer than every surface; taking a thing clears bestSector.
  for (int t = 0; t < ThList.Count(); ++t)
    consider(*ThList[t], [&](const TSurf&) {
      bestThing = t;
      bestSector = -1;
    });
  if (bestThing >= 0) {
    SelTH = things[bestThing];
    return ppThing;
  }
  if (bestSector >= 0) {
    SelSC = sectors[bestSector];
    SelSF = bestSurface;
    return ppSurface;
  }
  return ppNothing;
}

void T3DFXPRenderer::SetGamma(double G) {
  StoreGamma(G);
}

void T3DFXPRenderer::SetPCHYAW(double, double) {
  // Turning a model is not supported by this back-end; the call always raises.
  throw EAbstractError("Abstract Error");
}

} // namespace mox
