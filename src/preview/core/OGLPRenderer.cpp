/*
 * The OpenGL back-end of the 3D preview: each sector is compiled into one display list, and each
 * thing into one list or 0 when it has no model, held in vectors kept parallel to the sectors and
 * things lists. Textures are made from the indexed images of the materials, as 8-bit palettized
 * textures when the driver offers a colour table, otherwise widened to RGB. Every entry point but
 * the constructor makes the context current first, so Initialize must have made one. Redraw puts
 * the whole camera on the projection matrix and calls the lists. PickAt draws the scene again in
 * selection mode, with names that encode a sector and surface or a thing index.
 */
#include "preview/core/OGLPRenderer.h"

#include "editor/render/SFTRenderer.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"
#include "platform/gl/GLSelection.h"
#include "preview/core/SceneRules.h"

#include <algorithm>
#include <exception>

namespace mox {

namespace {

constexpr const char* kInitFailed = "Couldn't initialize OpenGL";
constexpr GLenum kColorIndex8 = 0x80E5; // GL_COLOR_INDEX8_EXT
// Selection names give each sector a block of this many: sector si surface j is si * 1024 + j, and
// the things follow all sector blocks.
constexpr GLuint kNamesPerSector = 1024;

// 3 corners give triangles and 4 give quads; any other count, such as 5, gives one polygon.
GLenum PrimitiveOf(int corners) {
  return corners == 3 ? GL_TRIANGLES : corners == 4 ? GL_QUADS : GL_POLYGON;
}

// The corners of a drawn surface as one primitive: the first 24, in the drawing order of its
// sector; with colours and texture coordinates when asked.
void EmitSurface(const TJKSector& sector, const TJKSurface& surface, bool lit,
                 const TOGLTexture* texture, bool mots) {
  // Back faces are culled with counter-clockwise fronts (Initialize), so the corner order chosen
  // by PreviewCorner decides which side is seen.
  const bool reversed = PreviewsAs3DO(sector);
  const int n = PreviewCornerCount(surface.VertexCount());
  GL.glBegin(PrimitiveOf(n));
  for (int k = 0; k < n; ++k) {
    const int c = PreviewCorner(k, n, reversed);
    // The texture vertex is taken at the same corner index as the position, keeping colour,
    // coordinates and position of a corner together.
    const TTXVertex& tx = *surface.TXVertices->GetItem(c);
    if (lit) {
      const TPreviewColor color = SurfaceVertexColor(sector, surface, tx, mots);
      GL.glColor3f(color.R, color.G, color.B);
    }
    if (texture) {
      float u = 0, v = 0;
      PreviewTexCoords(tx, texture->Width, texture->Height, u, v);
      GL.glTexCoord2f(u, v);
    }
    const TVertex* p = surface.Vertices->GetItem(c);
    GL.glVertex3f(static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(p->z));
  }
  GL.glEnd();
}

// The object's entry (found by identity, first occurrence) and its list removed; nothing for an
// object not held.
template <class T> void DeletePair(TObjList<T>& objects, std::vector<GLuint>& lists, T* object) {
  const int i = objects.IndexOf(object);
  if (i < 0) return;
  const auto at = lists.begin() + i;
  // A 0 entry is a thing without a model, which has no list to delete.
  if (*at != 0) GL.glDeleteLists(*at, 1);
  // The list entry and the object go at the same index, so both vectors stay parallel.
  lists.erase(at);
  objects.Delete(i);
}

// The object's list entry with its old list deleted, for the new one; none for an object not
// held.
template <class T> GLuint* ListOf(TObjList<T>& objects, std::vector<GLuint>& lists, T* object) {
  const int i = objects.IndexOf(object);
  if (i < 0) return nullptr;
  GLuint& list = lists[static_cast<size_t>(i)];
  if (list != 0) GL.glDeleteLists(list, 1);
  // Zeroed before the caller builds the new list, so the entry never names the deleted one.
  list = 0;
  return &list;
}

// Texturing on with the texture bound, or off for a face without one.
void UseTexture(const TOGLTexture* texture) {
  if (texture) {
    GL.glEnable(GL_TEXTURE_2D);
    texture->SetCurrent();
  } else {
    GL.glDisable(GL_TEXTURE_2D);
  }
}

} // namespace

// ---- textures ----

std::unique_ptr<TOGLTexture> TOGLTexture::Create(const TIndexedImage& image,
                                                 TGLColorTableEXT colorTable) {
  auto t = std::make_unique<TOGLTexture>();
  t->Width = image.Width;
  t->Height = image.Height;
  const size_t width = static_cast<size_t>(std::max(image.Width, 0));
  const size_t height = static_cast<size_t>(std::max(image.Height, 0));
  // Rows packed one after the other: the unpack alignment is 1.
  std::vector<uint8_t> pixels(width * height * (colorTable ? 1 : 3));
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* line = image.Line(static_cast<int>(y));
    uint8_t* out = pixels.data() + y * width * (colorTable ? 1 : 3);
    for (size_t x = 0; x < width; ++x) {
      if (colorTable) {
        out[x] = line[x];
      } else {
        // Without a colour table each index is looked up in the image's own palette and written
        // out as its colour.
        const TPalEntry& e = image.Pal[line[x]];
        out[x * 3] = e.Red;
        out[x * 3 + 1] = e.Green;
        out[x * 3 + 2] = e.Blue;
      }
    }
  }
  // Reading the error here clears it, so the check after the upload sees only the errors of this
  // texture.
  GL.glGetError(); // an error left by earlier calls is not this image's
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GL.glGenTextures(1, &t->Name);
  GL.glBindTexture(GL_TEXTURE_2D, t->Name);
  // Modulate lets the vertex colours of the sector lighting shade the texture; things draw white
  // so their textures show unchanged.
  GL.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  if (colorTable) {
    // Zero-initialized, so every fourth (alpha) byte stays 0; the table is stored as RGB8, so it
    // has no alpha to use.
    std::array<uint8_t, 256 * 4> table{};
    for (size_t i = 0; i < 256; ++i) {
      table[i * 4] = image.Pal[i].Red;
      table[i * 4 + 1] = image.Pal[i].Green;
      table[i * 4 + 2] = image.Pal[i].Blue;
    }
    // The palette goes to the bound texture before the index image, which is stored with 8-bit
    // colour-index format.
    colorTable(GL_TEXTURE_2D, GL_RGB8, 256, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    GL.glTexImage2D(GL_TEXTURE_2D, 0, kColorIndex8, image.Width, image.Height, 0, GL_COLOR_INDEX,
                    GL_UNSIGNED_BYTE, pixels.data());
  } else {
    GL.glTexImage2D(GL_TEXTURE_2D, 0, 3, image.Width, image.Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                    pixels.data());
  }
  // The error is read before the state calls below, so only the setup and upload are checked.
  const GLenum error = GL.glGetError();
  GL.glEnable(GL_TEXTURE_2D);
  GL.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  GL.glBindTexture(GL_TEXTURE_2D, 0);
  // Raising destroys t, whose destructor deletes the texture name already made.
  if (error != GL_NO_ERROR)
    throw EMoxError("OpenGL refused a texture of " + std::to_string(image.Width) + " x " +
                    std::to_string(image.Height) + " pixels");
  return t;
}

TOGLTexture::~TOGLTexture() {
  GL.glBindTexture(GL_TEXTURE_2D, 0);
  GL.glDeleteTextures(1, &Name);
}

void TOGLTexture::SetCurrent() const {
  GL.glBindTexture(GL_TEXTURE_2D, Name);
}

// ---- the back-end ----

TOGLPRenderer::TOGLPRenderer(IPreviewControl& control) : TPreviewRender(control) {}

TOGLPRenderer::~TOGLPRenderer() {
  // Without a context there are no textures or lists to free.
  if (!RC) return;
  // Textures and lists belong to the context: they go first, while it is current.
  if (RC->MakeCurrent()) {
    Textures.ClearTextures();
    DeleteLists(scLists);
    DeleteLists(thLists);
  }
  // The context goes last; when it could not be made current the textures and lists are not
  // deleted through it.
  RC.reset();
}

void TOGLPRenderer::Current() {
  // Raised both when Initialize never made a context and when making it current fails.
  if (!RC || !RC->MakeCurrent()) throw EMoxError("Couldn't make the OpenGL context current");
}

void TOGLPRenderer::Initialize() {
  if (!LoadOpenGL()) throw EMoxError(kInitFailed);
  RC = WHandle->CreateGLSurface();
  if (!RC || !RC->MakeCurrent()) {
    // A context that cannot be made current is dropped, so later calls find none and raise.
    RC.reset();
    throw EMoxError(kInitFailed);
  }
  GL.glViewport(0, 0, ClientW, ClientH);
  // Shows one empty frame right away, before any scene is drawn.
  RC->SwapBuffers();
  GL.glEnable(GL_CULL_FACE);
  GL.glCullFace(GL_BACK);
  GL.glFrontFace(GL_CCW);
  GL.glEnable(GL_DEPTH_TEST);
  GL.glShadeModel(GL_SMOOTH);
  // Drivers may give an address for a function they do not support: the extension decides.
  ColorTableEXT = nullptr;
  // Only a driver that names the extension is asked for the function; an empty ColorTableEXT makes
  // textures take the RGB path.
  if (RC->HasExtension("GL_EXT_paletted_texture"))
    ColorTableEXT = reinterpret_cast<TGLColorTableEXT>(RC->GetProcAddress("glColorTableEXT"));
  if (!ColorTableEXT)
    PanMessage(mkWarning, "Your OpenGL implemetation doesn't support palettized textures!");
}

void TOGLPRenderer::SetViewPort(int X, int Y, int W, int H) {
  // Before Initialize, or when the context cannot be made current, resizing is silently skipped.
  if (!RC || !RC->MakeCurrent()) return;
  // The surface takes the size up to the far edge of the rectangle, e.g. X 10, W 200 gives a width
  // of 210.
  RC->Resize(X + W, Y + H);
  GL.glViewport(X, Y, W, H);
}

void TOGLPRenderer::DeleteLists(std::vector<GLuint>& lists) {
  for (GLuint l : lists)
    if (l != 0) GL.glDeleteLists(l, 1);
  lists.clear();
}

void TOGLPRenderer::ClearSectors() {
  Current();
  // Textures are dropped together with the sectors, so a later sector gets its textures built
  // anew.
  Textures.ClearTextures();
  sectors.Clear();
  DeleteLists(scLists);
}

void TOGLPRenderer::ClearThings() {
  Current();
  things.Clear();
  DeleteLists(thLists);
}

void TOGLPRenderer::AddSector(TJKSector* sector) {
  Current();
  // The list is built before the sector is added, and both go to the end, so scLists[i] belongs to
  // sectors[i].
  scLists.push_back(SectorToList(sector));
  sectors.Add(sector);
}

void TOGLPRenderer::DeleteSector(TJKSector* sector) {
  Current();
  DeletePair(sectors, scLists, sector);
}

void TOGLPRenderer::UpdateSector(TJKSector* sector) {
  Current();
  // An update of a sector not held does nothing.
  if (GLuint* list = ListOf(sectors, scLists, sector)) *list = SectorToList(sector);
}

void TOGLPRenderer::AddThing(TThing* thing) {
  Current();
  thLists.push_back(ThingToList(thing));
  things.Add(thing);
}

void TOGLPRenderer::DeleteThing(TThing* thing) {
  Current();
  DeletePair(things, thLists, thing);
}

void TOGLPRenderer::UpdateThing(TThing* thing) {
  Current();
  if (GLuint* list = ListOf(things, thLists, thing)) *list = ThingToList(thing);
}

TOGLTexture* TOGLPRenderer::GetTexture(const std::string& material, const std::string& colormap) {
  // The lambda keeps its own copy of the colour table, so every texture it builds takes the path
  // chosen by Initialize.
  const TGLColorTableEXT colorTable = ColorTableEXT;
  auto build = [colorTable](TIndexedImage image) -> std::unique_ptr<TPreviewTexture> {
    return TOGLTexture::Create(image, colorTable);
  };
  TPreviewTexture* t = Textures.GetTexture(material, colormap, Gamma, build);
  // The cast relies on the cache holding only textures made by the build above.
  return static_cast<TOGLTexture*>(t);
}

GLuint TOGLPRenderer::SectorToList(TJKSector* sector) {
  const int count = sector->surfaces.Count();
  // The textures first: making one is no part of the list.
  std::vector<const TOGLTexture*> textures(static_cast<size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    TJKSurface* surface = sector->surfaces[i];
    if (!IsSurfaceDrawn(*sector, *surface)) {
      // RenderID is -1 for a surface not drawn and its index for a drawn one; the second loop and
      // the names of picking follow it.
      surface->RenderID = -1;
      continue;
    }
    surface->RenderID = i;
    // A drawn surface without a material is drawn untextured.
    if (surface->Material.empty()) continue;
    try {
      textures[static_cast<size_t>(i)] = GetTexture(surface->Material, sector->ColorMap);
    } catch (const std::exception&) {
      // A texture that fails to load leaves the surface drawn untextured, with a warning, and the
      // other surfaces go on.
      PanMessageFmt(mkWarning, "Cannot load %s for sector %d surface %d", surface->Material,
                    sector->num, i);
    }
  }
  const bool mots = Level && Level->MotsFormat;
  const GLuint list = GL.glGenLists(1);
  GL.glNewList(list, GL_COMPILE);
  for (int i = 0; i < count; ++i) {
    const TJKSurface* surface = sector->surfaces[i];
    if (surface->RenderID < 0) continue;
    const TOGLTexture* texture = textures[static_cast<size_t>(i)];
    UseTexture(texture);
    EmitSurface(*sector, *surface, true, texture, mots);
  }
  GL.glEndList();
  return list;
}

GLuint TOGLPRenderer::ThingToList(TThing* thing) {
  const T3DO* model = thing->a3DO;
  // 0 stands for no list; Redraw, PickAt and DeletePair skip it.
  if (!model) return 0;
  // The faces drawn with their textures, made before the list is compiled.
  struct TFace {
    const T3DOFace* face;
    const TOGLTexture* texture;
  };
  std::vector<TFace> faces;
  for (int mi = 0; mi < model->Meshes.Count(); ++mi) {
    const T3DOFaces& list = model->Meshes[mi]->faces;
    for (int fi = 0; fi < list.Count(); ++fi) {
      const T3DOFace* face = list[fi];
      if (!IsFaceDrawn(*model, *face)) continue;
      // Each face's material comes from its Mat index, and all textures of things use the same
      // thing colormap.
      const std::string material = model->GetMat(face->Mat);
      const TOGLTexture* texture = nullptr;
      try {
        texture = GetTexture(material, kThingColormap);
      } catch (const std::exception&) {
        // A failed texture leaves that face untextured, with a warning.
        PanMessageFmt(mkWarning, "Cannot load %s for thing %d", material, thing->num);
      }
      faces.push_back({face, texture});
    }
  }
  TMatrix m{};
  // The model's vertices are turned by the thing's pitch, yaw and roll, then moved to its
  // position, so the list holds level coordinates.
  PYRMatrix(m, thing->PCH, thing->YAW, thing->ROL);
  const GLuint list = GL.glGenLists(1);
  GL.glNewList(list, GL_COMPILE);
  for (const TFace& f : faces) {
    UseTexture(f.texture);
    const int n = PreviewCornerCount(f.face->VertexCount());
    GL.glBegin(PrimitiveOf(n));
    for (int k = 0; k < n; ++k) {
      // White, so that under modulate the texture colour shows as it is.
      GL.glColor3f(1, 1, 1);
      // Texture coordinates are given only while the face has a texture vertex for that corner.
      if (f.texture && k < f.face->TXVertices->Count()) {
        float u = 0, v = 0;
        PreviewTexCoords(*f.face->TXVertices->GetItem(k), f.texture->Width, f.texture->Height, u,
                         v);
        GL.glTexCoord2f(u, v);
      }
      TVector p = f.face->Vertices->GetItem(k)->AsVector();
      MatrixMulVector(m, p);
      GL.glVertex3f(static_cast<float>(thing->X + p.x), static_cast<float>(thing->Y + p.y),
                    static_cast<float>(thing->Z + p.z));
    }
    GL.glEnd();
  }
  GL.glEndList();
  return list;
}

// ---- drawing and picking ----

void TOGLPRenderer::ViewTransform(bool pick, int X, int Y) {
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadIdentity();
  // The pick region is applied before the perspective, so the projection covers only the pixels
  // around (X, Y).
  if (pick) LoadPickRegion(X, Y, 2);
  GL.gluPerspective(85, 1.0, 0.05, 1000);
  // The first rotation turns the level's z-up onto the view axis; pitch, yaw and the eye
  // translation follow, all on the projection matrix, so the modelview stays identity.
  GL.glRotated(-90, 1, 0, 0);
  GL.glRotated(Pitch, 1, 0, 0);
  GL.glRotated(Yaw, 0, 0, 1);
  GL.glTranslated(-CamX, -CamY, -CamZ);
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glLoadIdentity();
}

void TOGLPRenderer::Redraw() {
  MaskFPUExceptions();
  Current();
  ViewTransform(false);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Sector lists are called without a zero check, since SectorToList always makes a list; thing
  // lists can be 0.
  for (GLuint l : scLists)
    GL.glCallList(l);
  for (GLuint l : thLists)
    if (l != 0) GL.glCallList(l);
  GL.glFlush();
  RC->SwapBuffers();
}

TPreviewPick TOGLPRenderer::PickAt(int X, int Y) {
  Current();
  MaskFPUExceptions();
  GL.glSelectBuffer(static_cast<GLsizei>(SelectBuffer.size()), SelectBuffer.data());
  // In selection mode nothing is drawn; each primitive that falls within the pick region leaves a
  // hit record with the name loaded at that time.
  GL.glRenderMode(GL_SELECT);
  GLint hits = 0;
  try {
    ViewTransform(true, X, Y);
    GL.glInitNames();
    GL.glPushName(0);
    for (int si = 0; si < sectors.Count(); ++si) {
      const TJKSector* sector = sectors[si];
      for (int j = 0; j < sector->surfaces.Count(); ++j) {
        const TJKSurface* surface = sector->surfaces[j];
        if (!IsSurfaceDrawn(*sector, *surface)) continue;
        GL.glLoadName(static_cast<GLuint>(si) * kNamesPerSector + static_cast<GLuint>(j));
        // Sectors are drawn again surface by surface, unlit and untextured, so that each surface
        // carries its own name.
        EmitSurface(*sector, *surface, false, nullptr, false);
      }
    }
    const GLuint thingBase = static_cast<GLuint>(sectors.Count()) * kNamesPerSector;
    for (int ti = 0; ti < things.Count(); ++ti) {
      GL.glLoadName(thingBase + static_cast<GLuint>(ti));
      // A thing's whole list is drawn under one name, its index; a thing without a list can never
      // be hit.
      if (thLists[static_cast<size_t>(ti)] != 0) GL.glCallList(thLists[static_cast<size_t>(ti)]);
    }
    GL.glFlush();
  } catch (...) {
    // Back to render mode before raising again, so the context is not left in selection mode.
    GL.glRenderMode(GL_RENDER);
    throw;
  }
  hits = GL.glRenderMode(GL_RENDER);

  // The nearest hit by the records' minimum depth; the later one between equal depths.
  const std::vector<TGLHit> found = ReadHits(SelectBuffer.data(), SelectBuffer.size(), hits);
  // No hits, or none that ReadHits returns, means nothing is under the pixel.
  if (found.empty()) return ppNothing;
  TGLHit best = found.front();
  for (const TGLHit& h : found)
    if (h.Depth <= best.Depth) best = h;
  const GLuint bestName = best.Name;
  const GLuint thingBase = static_cast<GLuint>(sectors.Count()) * kNamesPerSector;
  if (bestName >= thingBase) {
    const GLuint ti = bestName - thingBase;
    // A name beyond the thing count is given no selection.
    if (ti >= static_cast<GLuint>(things.Count())) return ppNothing;
    SelTH = things[static_cast<int>(ti)];
    return ppThing;
  }
  // With 3 sectors things start at 3072: name 3074 is thing 2, while name 2053 is sector 2,
  // surface 5.
  SelSC = sectors[static_cast<int>(bestName / kNamesPerSector)];
  SelSF = static_cast<int>(bestName % kNamesPerSector);
  return ppSurface;
}

void TOGLPRenderer::SetGamma(double G) {
  // Only the stored gamma changes here; no list or texture is rebuilt.
  StoreGamma(G);
}

void TOGLPRenderer::SetPCHYAW(double, double) {
  // This back-end raises EAbstractError for any call, whatever the angles.
  throw EAbstractError("Abstract Error");
}

} // namespace mox
