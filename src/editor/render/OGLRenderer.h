#pragma once
// The OpenGL map renderer: draws the wireframe map through the GL entry table with an
// orthographic view (one world unit is 16 / Scale pixels), polygons as outlines culled by GL, and
// picks with GL's selection mode restricted to 4 x 4 pixels around the click, hits nearest first.
// It implements every slot of TRenderer but IsPolygonFacing.

#include "editor/render/Renderer.h"
#include "platform/gl/GLSurface.h"
#include "platform/gl/GLTable.h"

#include <array>
#include <memory>

namespace mox {

class TOGLRenderer : public TRenderer {
public:
  // The renderer's context comes from `surface` at Initialize, which runs here: it raises
  // EMoxError "Couldn't initialize OpenGL" when the GL libraries cannot be loaded, and the
  // factory's error when no context can be made.
  TOGLRenderer(TRenderViewer* viewer, TGLSurfaceFactory surface);
  ~TOGLRenderer() override;

  // Loads the GL libraries, makes the context and its frame of the viewer's client size, shows
  // one frame, and sets polygons to be drawn as outlines.
  void Initialize() override;
  // The base's, then the frame's size and the GL viewport.
  void SetViewPort(int X, int Y, int Width, int Height) override;
  // What 2 stores the background colour; any other What makes the colour current (not stored).
  void SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B) override;
  void SetPointSize(double Size) override;
  // The projection and the view, the frame cleared to the background colour.
  void BeginScene() override;
  // Flushes and shows the frame.
  void EndScene() override;
  // -1: back faces culled; 0: no culling; 1: front faces culled.
  void SetCulling(int Mode) override;
  // One primitive: triangles for 3 corners, quads for 4, a polygon otherwise.
  void DrawPolygon(const TPolygon& Polygon) override;
  // Each corner v sent as PYRMatrix(PCH, YAW, ROL)·v + (X, Y, Z), without culling.
  void DrawPolygonsAt(const TPolygons& Polygons, double X, double Y, double Z, double PCH,
                      double YAW, double ROL) override;
  void DrawPolygons(const TPolygons& Polygons) override;
  void DrawLine(const TVertex& V1, const TVertex& V2) override;
  void DrawVertex(double X, double Y, double Z) override;
  void DrawVertices(const TVertices& Vertices) override;
  // Nothing: no part of the program configures the renderer.
  void Configure() override {}
  // Selection mode around (X, Y) with face culling off (it stays off until the next SetCulling)
  // and polygons filled, so that a polygon is hit wherever it lies under the cursor.
  void BeginPick(int X, int Y) override;
  // FSelected := the names hit, by their records' minimum depth (unsigned), nearest first, equal
  // depths in the buffer's order; nothing when the buffer overflowed. Polygons are outlines again.
  void EndPick() override;
  void PickPolygon(const TPolygon& Polygon, int ID) override;
  void PickPolygons(const TPolygons& Polygons, int ID) override;
  void PickLine(const TVertex& V1, const TVertex& V2, int ID) override;
  void PickVertex(double X, double Y, double Z, int ID) override;
  bool GetXYZonPlaneAt(int X, int Y, const TVector& Normal, double PX, double PY, double PZ,
                       double& WX, double& WY, double& WZ) override;
  bool GetGridAt(int X, int Y, double& WX, double& WY, double& WZ) override;
  // SX := round(window x), SY := viewport height − round(window y).
  void ProjectPoint(double X, double Y, double Z, int& SX, int& SY) override;
  // Depth 0 is the near plane, depth 1 the far plane.
  void UnProjectPoint(int X, int Y, double Z, double& WX, double& WY, double& WZ) override;
  // A true-colour display needs no palette: both answer 0.
  int HandleWMQueryPal() override { return 0; }
  int HandleWMChangePal() override { return 0; }

  // The context and its frame; none before Initialize.
  std::unique_ptr<TGLSurface> RC;
  // The selection-mode hit buffer.
  std::array<GLuint, 2048> SelectBuffer{};

private:
  // Makes the context current; raises when it cannot.
  void Current();
  // The projection (with the 4 x 4 pick matrix around (X, Y) when picking) and the view.
  void SetupView(bool pick, int X = 0, int Y = 0);
  // The viewport and both matrices as GL holds them after SetupView.
  struct TGLView {
    GLint viewport[4] = {0, 0, 0, 0};
    GLdouble model[16] = {};
    GLdouble proj[16] = {};
  };
  TGLView ReadView();
  void Corners(const TPolygon& Polygon);

  TGLSurfaceFactory surface_;
  bool culling_ = false; // GL face culling is on
};

} // namespace mox
