#pragma once
// The software map renderer: projects in single precision with matrices built once per scene,
// clips lines to the viewport itself and draws them on a 2D canvas; picks by ray geometry in
// double precision. It implements every slot of TRenderer but Configure.

#include "editor/render/Renderer.h"
#include "editor/render/SFTCanvas.h"

#include <memory>

namespace mox {

// Sets the invalid-operation and zero-divide masks of the floating-point unit, so that such
// operations give non-finite values instead of traps.
void MaskFPUExceptions();

class TSFTRenderer : public TRenderer {
public:
  // Draws into `canvas`, which the renderer owns; runs Initialize.
  TSFTRenderer(TRenderViewer* viewer, std::unique_ptr<TSFTCanvas> canvas);
  ~TSFTRenderer() override;

  void Initialize() override;
  void SetViewPort(int X, int Y, int Width, int Height) override;
  void SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B) override;
  void SetPointSize(double Size) override;
  void BeginScene() override;
  void EndScene() override;
  void SetCulling(int Mode) override;
  void DrawPolygon(const TPolygon& Polygon) override;
  // Each corner turned by PYRMatrixS(PCH, YAW, ROL) and moved by (X, Y, Z); no culling.
  void DrawPolygonsAt(const TPolygons& Polygons, double X, double Y, double Z, double PCH,
                      double YAW, double ROL) override;
  void DrawPolygons(const TPolygons& Polygons) override;
  void DrawLine(const TVertex& V1, const TVertex& V2) override;
  void DrawVertex(double X, double Y, double Z) override;
  void DrawVertices(const TVertices& Vertices) override;
  void BeginPick(int X, int Y) override;
  // The hits stay in the order of the pick calls.
  void EndPick() override;
  void PickPolygon(const TPolygon& Polygon, int ID) override;
  void PickPolygons(const TPolygons& Polygons, int ID) override;
  void PickLine(const TVertex& V1, const TVertex& V2, int ID) override;
  void PickVertex(double X, double Y, double Z, int ID) override;
  bool GetXYZonPlaneAt(int X, int Y, const TVector& Normal, double PX, double PY, double PZ,
                       double& WX, double& WY, double& WZ) override;
  bool GetGridAt(int X, int Y, double& WX, double& WY, double& WZ) override;
  void ProjectPoint(double X, double Y, double Z, int& SX, int& SY) override;
  void UnProjectPoint(int X, int Y, double Z, double& WX, double& WY, double& WZ) override;
  int HandleWMQueryPal() override { return 0; }
  int HandleWMChangePal() override { return 0; }
  bool IsPolygonFacing(const TPolygon& Polygon) override;

  // Whether the polygon, grown by the pick tolerance, lies under the pick point.
  bool IsPolygonHit(const TPolygon& Polygon) const;

  TSFTCanvas* Dc = nullptr; // the canvas all drawing goes to
  bool CullOn = false;
  bool CullFacing = false;
  TMatrixS ViewMatrix{};    // camera-relative point to centre-relative pixels (x right, y down)
  TMatrixS InverseMatrix{}; // screen offsets back to world directions (unscaled)
  float CamT[3] = {0, 0, 0};
  std::unique_ptr<TSFTCanvas> bm; // the off-screen image
  int CenterX = 0, CenterY = 0;
  float ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
  int PointHalf = 0, PointOdd = 0;
  TVector PickOrigin, PickFar, PickDir;
  double PickTol = 0.0, PickTolSq = 0.0;
  float PenX = 0, PenY = 0;

private:
  void RebuildMatrices();
  // ViewMatrix·(P + CamT) for a world point given in singles.
  void Project(float x, float y, float z, float& qx, float& qy) const;
  void PenMoveTo(float x, float y);
  // Clips the segment from the pen position to (x, y) and draws what is left; the pen moves to
  // (x, y) first.
  void PenLineTo(float x, float y);
  // The outline of projected corners (a closed loop when there is at least one corner).
  template <class ProjectFn> void Outline(const TPolygon& Polygon, ProjectFn project);
};

} // namespace mox
