/*
 * Draws the editor view through OpenGL as outlines and picks items with OpenGL selection mode.
 * Initialize loads the libraries and creates a context through the surface factory at the viewer's
 * size. Drawing, picking and projection each make that context current first. SetupView builds the
 * orthographic projection and the camera transform that drawing and projection share, and ReadView
 * reads that state back. BeginPick switches to selection mode with filled polygons, the Pick
 * methods tag the primitives with IDs, and EndPick returns to outlines and fills FSelected with
 * the hit IDs, nearest first. culling_ tracks whether face culling is on, so DrawPolygonsAt can
 * turn it back on.
 */
#include "editor/render/OGLRenderer.h"

#include "editor/render/SFTRenderer.h"
#include "level/base/Exceptions.h"
#include "level/base/MathUtils.h"

#include "platform/gl/GLSelection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mox {

namespace {

// Both failure paths of Initialize report this same message.
constexpr const char* kInitFailed = "Couldn't initialize OpenGL";

GLenum PrimitiveOf(int corners) {
  // Any corner count other than 3 or 4, including fewer than 3, is drawn as a polygon.
  return corners == 3 ? GL_TRIANGLES : corners == 4 ? GL_QUADS : GL_POLYGON;
}

// A window coordinate rounded half to even.
int RoundPixel(double x) {
  // nearbyint follows the current rounding mode. In the default mode, 2.5 rounds to 2 and 3.5
  // rounds to 4.
  return SafeRound(std::nearbyint(x));
}

} // namespace

TOGLRenderer::TOGLRenderer(TRenderViewer* viewer, TGLSurfaceFactory surface)
    : TRenderer(viewer), surface_(std::move(surface)) {
  Create();
}

TOGLRenderer::~TOGLRenderer() {
  // The context goes with its frame; the GL libraries stay loaded.
  RC.reset();
}

void TOGLRenderer::Current() {
  // This throws when there is no context or when the context cannot be made current.
  if (!RC || !RC->MakeCurrent()) throw EMoxError("Couldn't make the OpenGL context current");
}

void TOGLRenderer::Initialize() {
  // This throws before any context is created when the libraries fail to load or no surface
  // factory was given.
  if (!LoadOpenGL() || !surface_) throw EMoxError(kInitFailed);
  // Without a viewer, the viewport's current size is used.
  const int w = Viewer ? Viewer->ClientWidth() : VPWidth;
  const int h = Viewer ? Viewer->ClientHeight() : VPHeight;
  RC = surface_(w, h);
  // A context that cannot be made current is dropped, so RC stays empty and later calls to Current
  // throw.
  if (!RC || !RC->MakeCurrent()) {
    RC.reset();
    throw EMoxError(kInitFailed);
  }
  // This runs after RC is set, so the new context is resized and its viewport set.
  SetViewPort(0, 0, w, h);
  RC->SwapBuffers();
  // Outlines are the drawing mode, and EndPick restores them after picking.
  GL.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void TOGLRenderer::SetViewPort(int X, int Y, int Width, int Height) {
  // The base class records the sizes first. Without a context, only those sizes change.
  TRenderer::SetViewPort(X, Y, Width, Height);
  if (!RC) return;
  Current();
  // The surface is sized to the far corner of the viewport.
  RC->Resize(X + Width, Y + Height);
  GL.glViewport(X, Y, Width, Height);
}

void TOGLRenderer::SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B) {
  // Colour 2 is stored and used to clear the next scene. Any other value sets the drawing colour
  // at once.
  if (What == 2)
    BackgroundColor = TRendererRGB{R, G, B};
  else
    GL.glColor3ub(R, G, B);
}

void TOGLRenderer::SetPointSize(double Size) {
  GL.glPointSize(static_cast<GLfloat>(Size));
}

void TOGLRenderer::SetupView(bool pick, int X, int Y) {
  GL.glMatrixMode(GL_PROJECTION);
  GL.glLoadIdentity();
  // The pick region is loaded before glOrtho, so it narrows the projection to a 4-pixel area
  // around X, Y.
  if (pick) LoadPickRegion(X, Y, 4);
  // For example, VPWidth 800 and Scale 1 give 50 world units across. VPHeight 600 then gives h =
  // 37.5, which keeps the aspect ratio.
  const double w = VPWidth * 0.0625 * Scale;
  const double h = w * VPHeight / VPWidth;
  GL.glOrtho(-w / 2, w / 2, -h / 2, h / 2, -10000, 10000);
  GL.glMatrixMode(GL_MODELVIEW);
  GL.glLoadIdentity();
  // The camera looks from the origin along -CamZAxis with CamYAxis as up, then the world is
  // shifted by the camera position.
  GL.gluLookAt(0, 0, 0, -CamZAxis.x, -CamZAxis.y, -CamZAxis.z, CamYAxis.x, CamYAxis.y, CamYAxis.z);
  GL.glTranslated(CamX, CamY, CamZ);
}

TOGLRenderer::TGLView TOGLRenderer::ReadView() {
  TGLView v;
  // This reads back what SetupView set, so SetupView must run first, as every caller here does.
  GL.glGetIntegerv(GL_VIEWPORT, v.viewport);
  GL.glGetDoublev(GL_MODELVIEW_MATRIX, v.model);
  GL.glGetDoublev(GL_PROJECTION_MATRIX, v.proj);
  return v;
}

void TOGLRenderer::BeginScene() {
  MaskFPUExceptions();
  Current();
  SetupView(false);
  // The stored background colour bytes are scaled to 0–1 for glClearColor.
  GL.glClearColor(BackgroundColor.R / 255.0f, BackgroundColor.G / 255.0f,
                  BackgroundColor.B / 255.0f, 0);
  GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TOGLRenderer::EndScene() {
  GL.glFlush();
  if (RC) RC->SwapBuffers();
  if (Viewer) Viewer->PresentFrame();
}

void TOGLRenderer::SetCulling(int Mode) {
  // Mode 0 turns culling off, -1 culls back faces and 1 culls front faces. Any other mode leaves
  // the state unchanged.
  if (Mode == 0) {
    GL.glDisable(GL_CULL_FACE);
    culling_ = false;
  } else if (Mode == -1 || Mode == 1) {
    GL.glEnable(GL_CULL_FACE);
    GL.glCullFace(Mode == -1 ? GL_BACK : GL_FRONT);
    culling_ = true;
  }
}

void TOGLRenderer::Corners(const TPolygon& Polygon) {
  const int n = Polygon.VertexCount();
  GL.glBegin(PrimitiveOf(n));
  for (int i = 0; i < n; ++i) {
    const TVertex* v = Polygon.Vertices->GetItem(i);
    GL.glVertex3d(v->x, v->y, v->z);
  }
  GL.glEnd();
}

void TOGLRenderer::DrawPolygon(const TPolygon& Polygon) {
  Corners(Polygon);
}

void TOGLRenderer::DrawPolygonsAt(const TPolygons& Polygons, double X, double Y, double Z,
                                  double PCH, double YAW, double ROL) {
  TMatrix m{};
  PYRMatrix(m, PCH, YAW, ROL);
  // Models are drawn whatever way their faces look.
  if (culling_) GL.glDisable(GL_CULL_FACE);
  for (int p = 0; p < Polygons.Count(); ++p) {
    const TPolygon& poly = *Polygons.GetItem(p);
    const int n = poly.VertexCount();
    GL.glBegin(PrimitiveOf(n));
    for (int i = 0; i < n; ++i) {
      TVector v = poly.Vertices->GetItem(i)->AsVector();
      // Each corner is rotated by pitch, yaw and roll, then offset by the position.
      MatrixMulVector(m, v);
      GL.glVertex3d(v.x + X, v.y + Y, v.z + Z);
    }
    GL.glEnd();
  }
  if (culling_) GL.glEnable(GL_CULL_FACE);
}

void TOGLRenderer::DrawPolygons(const TPolygons& Polygons) {
  for (int i = 0; i < Polygons.Count(); ++i)
    DrawPolygon(*Polygons.GetItem(i));
}

void TOGLRenderer::DrawLine(const TVertex& V1, const TVertex& V2) {
  GL.glBegin(GL_LINES);
  GL.glVertex3d(V1.x, V1.y, V1.z);
  GL.glVertex3d(V2.x, V2.y, V2.z);
  GL.glEnd();
}

void TOGLRenderer::DrawVertex(double X, double Y, double Z) {
  GL.glBegin(GL_POINTS);
  GL.glVertex3d(X, Y, Z);
  GL.glEnd();
}

void TOGLRenderer::DrawVertices(const TVertices& Vertices) {
  GL.glBegin(GL_POINTS);
  for (int i = 0; i < Vertices.Count(); ++i) {
    const TVertex* v = Vertices.GetItem(i);
    GL.glVertex3d(v->x, v->y, v->z);
  }
  GL.glEnd();
}

void TOGLRenderer::BeginPick(int X, int Y) {
  MaskFPUExceptions();
  Current();
  // FSelected is cleared and the select buffer handed to OpenGL before entering selection mode.
  FSelected.Clear();
  GL.glSelectBuffer(static_cast<GLsizei>(SelectBuffer.size()), SelectBuffer.data());
  GL.glRenderMode(GL_SELECT);
  // Every polygon can be picked, whatever way it faces, and wherever it lies under the cursor:
  // filled, as outlines would hit only along their edges.
  GL.glDisable(GL_CULL_FACE);
  // Setting culling_ to false keeps DrawPolygonsAt from turning culling on during picking.
  culling_ = false;
  GL.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  GL.glInitNames();
  // Name 0 is pushed so each glLoadName has a stack entry to replace.
  GL.glPushName(0);
  SetupView(true, X, Y);
}

void TOGLRenderer::EndPick() {
  GL.glFlush();
  // Leaving selection mode returns the number of hit records written to the buffer.
  const GLint hits = GL.glRenderMode(GL_RENDER);
  GL.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  FSelected.Clear();
  // Nearest first; a stable sort keeps equal depths in the buffer's order.
  std::vector<TGLHit> found = ReadHits(SelectBuffer.data(), SelectBuffer.size(), hits);
  std::stable_sort(found.begin(), found.end(),
                   [](const TGLHit& a, const TGLHit& b) { return a.Depth < b.Depth; });
  for (const TGLHit& h : found)
    FSelected.Add(static_cast<int32_t>(h.Name));
}

void TOGLRenderer::PickPolygon(const TPolygon& Polygon, int ID) {
  // glLoadName replaces the top name, so hits from the primitives that follow carry this ID.
  GL.glLoadName(static_cast<GLuint>(ID));
  Corners(Polygon);
}

void TOGLRenderer::PickPolygons(const TPolygons& Polygons, int ID) {
  GL.glLoadName(static_cast<GLuint>(ID));
  for (int i = 0; i < Polygons.Count(); ++i)
    Corners(*Polygons.GetItem(i));
}

void TOGLRenderer::PickLine(const TVertex& V1, const TVertex& V2, int ID) {
  GL.glLoadName(static_cast<GLuint>(ID));
  DrawLine(V1, V2);
}

void TOGLRenderer::PickVertex(double X, double Y, double Z, int ID) {
  GL.glLoadName(static_cast<GLuint>(ID));
  DrawVertex(X, Y, Z);
}

bool TOGLRenderer::GetXYZonPlaneAt(int X, int Y, const TVector& Normal, double PX, double PY,
                                   double PZ, double& WX, double& WY, double& WZ) {
  Current();
  SetupView(false);
  const TGLView v = ReadView();
  // Window Y counts from the bottom, so the cursor row is flipped against the viewport height.
  const double wy = v.viewport[3] - Y;
  TVector a, b;
  // Unprojecting at depth 0 and depth 1 gives the near and far ends of the ray under the cursor.
  // If either fails, the result is false.
  if (!GL.gluUnProject(X, wy, 0, v.model, v.proj, v.viewport, &a.x, &a.y, &a.z) ||
      !GL.gluUnProject(X, wy, 1, v.model, v.proj, v.viewport, &b.x, &b.y, &b.z))
    return false;
  // The result and the output point come from RayPlanePoint applied to that ray and the plane
  // through P with the given normal.
  return RayPlanePoint(a, b, Normal, TVector{PX, PY, PZ}, WX, WY, WZ);
}

bool TOGLRenderer::GetGridAt(int X, int Y, double& WX, double& WY, double& WZ) {
  return GridPointAt(X, Y, WX, WY, WZ);
}

void TOGLRenderer::ProjectPoint(double X, double Y, double Z, int& SX, int& SY) {
  Current();
  SetupView(false);
  const TGLView v = ReadView();
  double wx = 0, wy = 0, wz = 0;
  GL.gluProject(X, Y, Z, v.model, v.proj, v.viewport, &wx, &wy, &wz);
  SX = RoundPixel(wx);
  // The window Y is flipped back: with viewport height 600, wy 100.4 gives SY = 500.
  SY = v.viewport[3] - RoundPixel(wy);
}

void TOGLRenderer::UnProjectPoint(int X, int Y, double Z, double& WX, double& WY, double& WZ) {
  Current();
  SetupView(false);
  const TGLView v = ReadView();
  // The outputs are zeroed first, so they hold zero if gluUnProject writes nothing. Its result is
  // not checked.
  WX = WY = WZ = 0;
  GL.gluUnProject(X, v.viewport[3] - Y, Z, v.model, v.proj, v.viewport, &WX, &WY, &WZ);
}

} // namespace mox
