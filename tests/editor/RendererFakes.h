#pragma once
// Test doubles of the map renderer's surroundings: a viewer of a fixed size, a canvas that
// records its calls, a renderer that records what the base class asks of it, and a unit cube
// made of free polygons.

#include "editor/render/Renderer.h"
#include "editor/render/SFTCanvas.h"
#include "editor/render/SFTRenderer.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mox::test {

class TFakeViewer : public TRenderViewer {
public:
  TFakeViewer(int w, int h) : w_(w), h_(h) {}
  int ClientWidth() const override { return w_; }
  int ClientHeight() const override { return h_; }
  void Invalidate() override { ++invalidated; }
  void PresentFrame() override { ++presented; }
  int invalidated = 0;
  int presented = 0;

private:
  int w_, h_;
};

// A free vertex at (x, y, z).
inline TVertex V(double x, double y, double z) {
  TVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

inline std::string Rgb(TRendererRGB c) {
  return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
}

// Logs every canvas call as a line such as "LineTo 3 4" or "Pen 255,0,0".
class TRecordingCanvas : public TSFTCanvas {
public:
  explicit TRecordingCanvas(std::vector<std::string>* log) : log_(log) {}
  void SetSize(int w, int h) override { Log("Size", w, h); }
  void SetPenColor(TRendererRGB c) override { log_->push_back("Pen " + Rgb(c)); }
  void SetBrushColor(TRendererRGB c) override { log_->push_back("Brush " + Rgb(c)); }
  void MoveTo(int x, int y) override { Log("MoveTo", x, y); }
  void LineTo(int x, int y) override { Log("LineTo", x, y); }
  void SetPixel(int x, int y) override { Log("Pixel", x, y); }
  void Rectangle(int l, int t, int r, int b) override { Log("Rect", l, t, r, b); }
  void Present() override { log_->push_back("Present"); }

private:
  template <class... A> void Log(const char* what, A... a) {
    std::ostringstream s;
    s << what;
    ((s << ' ' << a), ...);
    log_->push_back(s.str());
  }
  std::vector<std::string>* log_;
};

// A software renderer on a recording canvas, with a viewer of the given size.
struct TSFTFixture {
  TSFTFixture(int w, int h) : viewer(w, h) {
    renderer = std::make_unique<TSFTRenderer>(&viewer, std::make_unique<TRecordingCanvas>(&log));
  }
  // The top view: camera at the origin looking down the z axis, x to the right.
  void TopView(double scale = 1.0) {
    renderer->SetCamZAxis(0, 0, 1);
    renderer->SetCamXAxis(1, 0, 0);
    renderer->Scale = scale;
  }
  // The front view: looking along +y, x to the left, z up.
  void FrontView(double scale = 1.0) {
    renderer->SetCamZAxis(0, 1, 0);
    renderer->SetCamXAxis(-1, 0, 0);
    renderer->Scale = scale;
  }
  TFakeViewer viewer;
  std::vector<std::string> log;
  std::unique_ptr<TSFTRenderer> renderer;
};

// Implements only what the base class calls, and logs it; every other slot stays abstract.
class TRecordingRenderer : public TRenderer {
public:
  explicit TRecordingRenderer(TRenderViewer* viewer) : TRenderer(viewer) { Create(); }
  void Initialize() override { log.push_back("Initialize"); }
  void SetColor(uint8_t what, uint8_t r, uint8_t g, uint8_t b) override {
    TRenderer::SetColor(what, r, g, b);
    log.push_back("SetColor " + std::to_string(what) + " " + Rgb(TRendererRGB{r, g, b}));
  }
  void DrawVertex(double x, double y, double z) override { vertices.push_back(TVector{x, y, z}); }
  void DrawLine(const TVertex& a, const TVertex& b) override {
    lines.push_back({a.AsVector(), b.AsVector()});
    lineColors.push_back(log.empty() ? std::string() : log.back());
  }
  std::vector<std::string> log;
  std::vector<TVector> vertices;
  std::vector<std::pair<TVector, TVector>> lines;
  std::vector<std::string> lineColors; // the last colour call before each line
};

// The default cube (0, 0, 0) to (1, 1, 1) as six polygons with inward normals, corners running
// counter-clockwise seen from inside.
struct TTestCube {
  TTestCube() : pool(ListOwnership::Owns), faces(ListOwnership::Owns) {
    const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& c : corner) {
      auto* v = new TVertex;
      v->x = c[0];
      v->y = c[1];
      v->z = c[2];
      pool.Add(v);
    }
    const int idx[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                           {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    for (const auto& f : idx) {
      auto* p = new TPolygon;
      for (int i : f)
        p->AddVertex(pool.GetItem(i));
      p->CalcNormal();
      faces.Add(p);
    }
    faces.VXList = &pool;
  }
  TVertices pool;
  TPolygons faces;
};

} // namespace mox::test
