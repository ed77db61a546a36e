// The application object's map camera, editing grid and 3D preview camera. Values a client
// sets must be finite numbers: one NaN would spoil the view for good.

#include "automation/core/ClientValues.h"
#include "automation/core/EditorReach.h"
#include "automation/core/MoxApp.h"
#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"
#include "editor/render/Renderer.h"
#include "level/base/Exceptions.h"

#include <cmath>
#include <initializer_list>

namespace mox {

namespace {

TRenderer& MapRenderer() {
  TMoxMain& main = EditorMain();
  if (!main.Renderer) throw EMoxError("The map view has no renderer");
  return *main.Renderer;
}

// The renderer's three axes of the grid (x, y, normal) or of the camera (x, y, z), and their
// setters: the third axis is set first, then the x axis.
struct TAxesOf {
  TVector TRenderer::*x;
  TVector TRenderer::*y;
  TVector TRenderer::*z;
  void (TRenderer::*setZ)(double, double, double);
  void (TRenderer::*setX)(double, double, double);
};
constexpr TAxesOf kGridAxes{&TRenderer::GridXAxis, &TRenderer::GridYAxis, &TRenderer::GridNormal,
                            &TRenderer::SetGridNormal, &TRenderer::SetGridXAxis};
constexpr TAxesOf kCamAxes{&TRenderer::CamXAxis, &TRenderer::CamYAxis, &TRenderer::CamZAxis,
                           &TRenderer::SetCamZAxis, &TRenderer::SetCamXAxis};

void GetAxes(const TAxesOf& axes, TVector& x, TVector& y, TVector& z) {
  const TRenderer& r = MapRenderer();
  x = r.*axes.x;
  y = r.*axes.y;
  z = r.*axes.z;
}

// Component 1 x, 2 y, 3 z of axis 1, 2 or 3; any other number 0.
double AxisComponent(const TAxesOf& axes, int axis, int component) {
  const TRenderer& r = MapRenderer();
  if (axis < 1 || axis > 3 || component < 1 || component > 3) return 0.0;
  const TVector& v = r.*(axis == 1 ? axes.x : axis == 2 ? axes.y : axes.z);
  return component == 1 ? v.x : component == 2 ? v.y : v.z;
}

// Whether an axis is a direction: finite and of some length.
bool IsDirection(const TVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
         std::isfinite(VectorLength(v)) && VectorLength(v) > 0.0;
}

// The third axis := V1 x V2, then the x axis := V1; nothing when V1 x V2 has no length at all.
// Whether the axes were set. Vectors whose axes would not be finite directions (their cross
// product or their lengths overflow) are refused, and the axes stay as they were.
bool SetAxes(const TAxesOf& axes, double x1, double y1, double z1, double x2, double y2,
             double z2) {
  TRenderer& r = MapRenderer();
  CheckFinite({x1, y1, z1, x2, y2, z2});
  const TVector n = CrossProduct(TVector{x1, y1, z1}, TVector{x2, y2, z2});
  if (VectorLength(n) == 0.0) return false;
  const TVector old[] = {r.*axes.x, r.*axes.y, r.*axes.z};
  (r.*axes.setZ)(n.x, n.y, n.z);
  (r.*axes.setX)(x1, y1, z1);
  if (!IsDirection(r.*axes.x) || !IsDirection(r.*axes.y) || !IsDirection(r.*axes.z)) {
    r.*axes.x = old[0];
    r.*axes.y = old[1];
    r.*axes.z = old[2];
    throw EMoxError("Not a valid axis: the axes these vectors give would not be finite");
  }
  return true;
}

// The preview's camera; zeros without a preview.
void PreviewCamera(double& x, double& y, double& z, double& pitch, double& yaw) {
  x = y = z = pitch = yaw = 0.0;
  if (IPreview3D* preview = EditorMain().Preview()) preview->GetCamera(x, y, z, pitch, yaw);
}

void SetPreviewCamera(double x, double y, double z, double pitch, double yaw) {
  if (IPreview3D* preview = EditorMain().Preview()) preview->SetCamera(x, y, z, pitch, yaw);
}

} // namespace

// ---- map camera and grid ----

void TMOXApp::GetCamXYZ(double& x, double& y, double& z) {
  CheckAlive();
  const TRenderer& r = MapRenderer();
  x = r.CamX;
  y = r.CamY;
  z = r.CamZ;
}

void TMOXApp::GetGridXYZ(double& x, double& y, double& z) {
  CheckAlive();
  const TRenderer& r = MapRenderer();
  x = r.GridX;
  y = r.GridY;
  z = r.GridZ;
}

void TMOXApp::SetCamXYZ(double x, double y, double z) {
  CheckAlive();
  MapRenderer();
  CheckFinite({x, y, z});
  EditorMain().SetCam(x, y, z);
}

void TMOXApp::SetGridXYZ(double x, double y, double z) {
  CheckAlive();
  TRenderer& r = MapRenderer();
  CheckFinite({x, y, z});
  r.GridX = x;
  r.GridY = y;
  r.GridZ = z;
  EditorMain().View().Invalidate();
}

void TMOXApp::GetGridAxes(TVector& xAxis, TVector& yAxis, TVector& normal) {
  CheckAlive();
  GetAxes(kGridAxes, xAxis, yAxis, normal);
}

double TMOXApp::GetGridAxis(int axis, int component) {
  CheckAlive();
  return AxisComponent(kGridAxes, axis, component);
}

void TMOXApp::SetGridAxes(double x1, double y1, double z1, double x2, double y2, double z2) {
  CheckAlive();
  if (SetAxes(kGridAxes, x1, y1, z1, x2, y2, z2)) EditorMain().View().Invalidate();
}

void TMOXApp::GetCamAxes(TVector& xAxis, TVector& yAxis, TVector& zAxis) {
  CheckAlive();
  GetAxes(kCamAxes, xAxis, yAxis, zAxis);
}

double TMOXApp::GetCamAxis(int axis, int component) {
  CheckAlive();
  return AxisComponent(kCamAxes, axis, component);
}

void TMOXApp::SetCamAxes(double x1, double y1, double z1, double x2, double y2, double z2) {
  CheckAlive();
  if (!SetAxes(kCamAxes, x1, y1, z1, x2, y2, z2)) return;
  TMoxMain& main = EditorMain();
  main.ViewAnglesFromAxes();
  main.View().Invalidate();
}

double TMOXApp::Get_GridX() {
  CheckAlive();
  return MapRenderer().GridX;
}

double TMOXApp::Get_GridY() {
  CheckAlive();
  return MapRenderer().GridY;
}

double TMOXApp::Get_GridZ() {
  CheckAlive();
  return MapRenderer().GridZ;
}

double TMOXApp::Get_CamX() {
  CheckAlive();
  return MapRenderer().CamX;
}

double TMOXApp::Get_CamY() {
  CheckAlive();
  return MapRenderer().CamY;
}

double TMOXApp::Get_CamZ() {
  CheckAlive();
  return MapRenderer().CamZ;
}

// ---- 3D preview camera ----

void TMOXApp::SetPreviewCamXYZ(double x, double y, double z) {
  CheckAlive();
  CheckFinite({x, y, z});
  double ox = 0, oy = 0, oz = 0, pitch = 0, yaw = 0;
  PreviewCamera(ox, oy, oz, pitch, yaw);
  SetPreviewCamera(x, y, z, pitch, yaw);
}

void TMOXApp::GetPreviewCamXYZ(double& x, double& y, double& z) {
  CheckAlive();
  double pitch = 0, yaw = 0;
  PreviewCamera(x, y, z, pitch, yaw);
}

void TMOXApp::SetPreviewCamPY(double pitch, double yaw) {
  CheckAlive();
  CheckFinite({pitch, yaw});
  double x = 0, y = 0, z = 0, op = 0, oy = 0;
  PreviewCamera(x, y, z, op, oy);
  SetPreviewCamera(x, y, z, pitch, yaw);
}

void TMOXApp::GetPreviewCamPY(double& pitch, double& yaw) {
  CheckAlive();
  double x = 0, y = 0, z = 0;
  PreviewCamera(x, y, z, pitch, yaw);
}

double TMOXApp::GetPreviewCamParam(int n) {
  CheckAlive();
  double v[5] = {};
  PreviewCamera(v[0], v[1], v[2], v[3], v[4]);
  return n >= 1 && n <= 5 ? v[n - 1] : 0.0;
}

} // namespace mox
