#pragma once
// The abstract map renderer: the whole view model of the wireframe map (camera position and axes,
// zoom, viewport), the editing grid and the rubber-band rectangle, and the drawing and picking
// operations the concrete renderers provide. Callers read and write the view and grid fields
// directly; the setters exist where a field needs normalising or a derived axis.

#include "editor/render/RenderViewer.h"
#include "level/geometry/Geometry.h"
#include "level/geometry/VectorMath.h"

#include <array>
#include <cstdint>

namespace mox {

// The colour the next scene is cleared to.
struct TRendererRGB {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
};

// A plane of the selection rectangle: a point on it and its unit normal, pointing inside.
struct TSelRectPlane {
  TVector Point;
  TVector Normal;
};

class TRenderer {
public:
  // Stores the viewer, sets the viewport to its client area, the scale and the grid spacings.
  // The concrete renderer's constructor finishes the creation with Create().
  explicit TRenderer(TRenderViewer* viewer);
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;
  virtual ~TRenderer() = default;

  // Slots 0 to 27. Every slot the base does not implement raises EAbstractError.
  // Binds to the viewer and sets the viewport to its client area.
  virtual void Initialize();
  // Stores the viewport (the base's behaviour; renderers extend it).
  virtual void SetViewPort(int X, int Y, int Width, int Height);
  // What 0 and 1: the drawing colour; 2: the background colour of the next scene; else nothing.
  virtual void SetColor(uint8_t What, uint8_t R, uint8_t G, uint8_t B);
  virtual void SetPointSize(double Size);
  virtual void BeginScene();
  virtual void EndScene();
  // 1: only facing polygons, -1: only non-facing ones, 0: all.
  virtual void SetCulling(int Mode);
  virtual void DrawPolygon(const TPolygon& Polygon);
  virtual void DrawPolygonsAt(const TPolygons& Polygons, double X, double Y, double Z, double PCH,
                              double YAW, double ROL);
  virtual void DrawPolygons(const TPolygons& Polygons);
  virtual void DrawLine(const TVertex& V1, const TVertex& V2);
  virtual void DrawVertex(double X, double Y, double Z);
  virtual void DrawVertices(const TVertices& Vertices);
  // The grid dots, lines and axes around the grid origin, GridSize wide.
  virtual void DrawGrid();
  virtual void Configure();
  virtual void BeginPick(int X, int Y);
  virtual void EndPick();
  virtual void PickPolygon(const TPolygon& Polygon, int ID);
  virtual void PickPolygons(const TPolygons& Polygons, int ID);
  virtual void PickLine(const TVertex& V1, const TVertex& V2, int ID);
  virtual void PickVertex(double X, double Y, double Z, int ID);
  // The point where the view ray through pixel (X, Y) meets the plane with that normal through
  // (PX, PY, PZ), each coordinate rounded to 4 decimals. False when the ray is parallel to the
  // plane, or the point is not finite or 20000 or more from the origin on an axis.
  virtual bool GetXYZonPlaneAt(int X, int Y, const TVector& Normal, double PX, double PY, double PZ,
                               double& WX, double& WY, double& WZ);
  // GetXYZonPlaneAt on the grid plane, rounded to 4 decimals again.
  virtual bool GetGridAt(int X, int Y, double& WX, double& WY, double& WZ);
  virtual void ProjectPoint(double X, double Y, double Z, int& SX, int& SY);
  // A point on the view ray through pixel (X, Y); Z = 1 lies farther along the view than Z = 0.
  virtual void UnProjectPoint(int X, int Y, double Z, double& WX, double& WY, double& WZ);
  virtual int HandleWMQueryPal();
  virtual int HandleWMChangePal();
  // Whether the polygon's normal points away from the viewer (normal · CamZAxis < 0).
  virtual bool IsPolygonFacing(const TPolygon& Polygon);

  // Ignored when (X, Y, Z) has (nearly) no length.
  void SetGridNormal(double X, double Y, double Z);
  // Ignored when (X, Y, Z) has (nearly) no length; else GridYAxis := GridNormal × GridXAxis.
  void SetGridXAxis(double X, double Y, double Z);
  // Ignored when (X, Y, Z) has (nearly) no length.
  void SetCamZAxis(double X, double Y, double Z);
  // CamXAxis := the normalised input, CamYAxis := CamZAxis × CamXAxis, CamXAxis := CamYAxis ×
  // CamZAxis. Callers set the Z axis first.
  void SetCamXAxis(double X, double Y, double Z);
  // The nearest grid step point on the grid plane; the part along the grid normal is dropped.
  void SnapToGrid(double X, double Y, double Z, double& SX, double& SY, double& SZ);
  // The four planes through the edges of the pixel rectangle, corners in any order.
  void SetSelectionRect(int X1, int Y1, int X2, int Y2);
  // Strictly inside all four planes of the selection rectangle.
  bool IsPointInRect(double X, double Y, double Z) const;
  bool IsLineInRect(const TVertex& V1, const TVertex& V2) const;
  // Every corner inside; true for a polygon without corners.
  bool IsPolygonInRect(const TPolygon& Polygon) const;

  void* Palette = nullptr; // a palette handle; no renderer here needs one
  TRenderViewer* Viewer = nullptr;
  double CamX = 0.0, CamY = 0.0, CamZ = 0.0;
  TVector CamXAxis, CamYAxis, CamZAxis;
  double Scale = 1.0; // one world unit is 16 / Scale pixels
  int VPX = 0, VPY = 0, VPWidth = 0, VPHeight = 0;
  TIntList FSelected; // the IDs collected by the last pick
  TRendererRGB BackgroundColor;
  TVector GridNormal, GridXAxis, GridYAxis;
  double GridX = 0.0, GridY = 0.0, GridZ = 0.0;
  double GridLine = 1.0;
  double GridDot = 0.2;
  double GridStep = 0.2;
  std::array<TSelRectPlane, 4> SelRectPlanes{}; // left, right, top, bottom

protected:
  // The rest of the creation, which needs the concrete class: Initialize, then the drawing
  // colours white (What 0) and grey (What 1). The concrete constructor calls it last.
  void Create();
  // The point where the line through A and B meets the plane Normal · W = Normal · P, rounded to
  // 4 decimals; false when there is none, it is not finite or it lies 20000 or more out.
  static bool RayPlanePoint(const TVector& A, const TVector& B, const TVector& Normal,
                            const TVector& P, double& WX, double& WY, double& WZ);
  // GetXYZonPlaneAt on the grid plane, rounded to 4 decimals again: GetGridAt of the renderers.
  bool GridPointAt(int X, int Y, double& WX, double& WY, double& WZ);
};

} // namespace mox
