/*
 * Test doubles for the 3D preview that turn each call into a line of text. The fake window runs
 * the preview's FormShow, FormHide and FormClose at once, but only after its preview pointer is
 * set. The fake main window logs each command and returns answers the test sets beforehand.
 * TRecordingRender appends to a log vector it holds by reference and never owns, so that vector
 * must outlive it. Segments reads a canvas log back into line segments, and AddTriangleFaces
 * builds a small model for drawing tests.
 */
#pragma once
// Test doubles of the 3D preview: a control of a fixed size whose canvas records its calls, and
// the line segments a back-end drew on it.

#include "../../editor/RendererFakes.h"
#include "preview/core/PreviewRender.h"

#include "level/base/Exceptions.h"
#include "level/formats/resources/Model3DO.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mox::test {

class TFakeControl : public IPreviewControl {
public:
  TFakeControl(int w = 320, int h = 240) : w_(w), h_(h) {}
  int ClientWidth() const override { return w_; }
  int ClientHeight() const override { return h_; }
  TSFTCanvas& Canvas() override { return canvas; }
  std::vector<std::string> log;
  TRecordingCanvas canvas{&log};

private:
  int w_, h_;
};

struct TSegment {
  int x1, y1, x2, y2;
  bool operator==(const TSegment&) const = default;
};

// The segments drawn as MoveTo followed by LineTo, in order.
inline std::vector<TSegment> Segments(const std::vector<std::string>& log) {
  std::vector<TSegment> out;
  int x = 0, y = 0;
  for (const std::string& line : log) {
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "MoveTo %d %d", &a, &b) == 2) {
      x = a;
      y = b;
    } else if (std::sscanf(line.c_str(), "LineTo %d %d", &a, &b) == 2) {
      out.push_back({x, y, a, b});
      x = a;
      y = b;
    }
  }
  return out;
}

// A model of one mesh with the triangle (0, 0, 0), (1, 0, 0), (0, 1, 0), once for each material
// index given (drawn, Geo 4), corner 1 at u = 32.
inline void AddTriangleFaces(T3DO& model, std::initializer_list<int> mats) {
  // The three vertices go into the mesh once and every face refers to the same ones. An empty mats
  // list gives a mesh with vertices but no faces.
  T3DOMesh* mesh = model.Meshes.Add(model.NewMesh());
  for (TVector p : {TVector{0, 0, 0}, TVector{1, 0, 0}, TVector{0, 1, 0}}) {
    auto* v = new TVertex();
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
    mesh->faces.VXList->Add(v);
  }
  for (int mat : mats) {
    auto face = std::make_unique<T3DOFace>();
    face->Geo = 4;
    face->Mat = mat;
    for (int i = 0; i < 3; ++i)
      face->AddVertex(mesh->faces.VXList->GetItem(i));
    // Only corner 1 gets a u value; every other texture coordinate keeps the value AddVertex gave
    // it.
    face->TXVertices->GetItem(1)->u = 32;
    mesh->faces.Add(std::move(face));
  }
}

} // namespace mox::test

#include "editor/main/MenuTree.h"
#include "level/model/Sector.h"
#include "level/model/Thing.h"
#include "preview/core/Preview3D.h"

#include <functional>
#include <memory>

namespace mox::test {

// The preview window: shows and hides at once, running the logic's FormShow and FormHide.
class TFakePreviewWindow : public IPreviewWindow {
public:
  IPreviewControl& Control() override { return control; }
  void Invalidate() override { ++invalidated; }
  bool IsShown() const override { return shown; }
  // shown is set before FormShow runs, so the logic already sees IsShown as true while it handles
  // the show.
  void Show() override {
    shown = true;
    log.push_back("Show");
    if (preview) preview->FormShow();
  }
  // The early return means FormHide runs at most once for each Show, even when Close and then Hide
  // are both called.
  void Hide() override {
    if (!shown) return;
    shown = false;
    log.push_back("Hide");
    if (preview) preview->FormHide();
  }
  void BringToFront() override { log.push_back("Front"); }
  // FormClose runs before Hide, so the logic handles the close before it gets FormHide.
  void Close() override {
    log.push_back("Close");
    if (preview) preview->FormClose();
    Hide();
  }
  void Place(int l, int t, int s) override {
    log.push_back("Place " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(s));
  }
  void GetPlacement(int& l, int& t, int& s) const override {
    l = left;
    t = top;
    s = size;
  }
  void SetStayOnTop(bool on) override { onTop = on; }
  bool IsStayOnTop() const override { return onTop; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void MenuChanged(TMenuItem& item) override { log.push_back("Menu " + item.Name); }

  TFakeControl control;
  TPreview3D* preview = nullptr;
  bool shown = false;
  bool onTop = false;
  int invalidated = 0;
  // These defaults differ from each other, so a stored placement shows which field went where.
  int left = 11, top = 22, size = 3;
  std::string clipboard;
  std::vector<std::string> log;
};

// The main window's commands, each logged as a line ("Key 65 0", "ShiftTexture 2").
class TFakePreviewMain : public IPreviewMain {
public:
  // key is never set to zero here. A zero key after the preview's FormKeyDown therefore means the
  // preview's own table handled it. The shift state is logged as its integer value.
  void FormKeyDown(uint16_t& key, TShiftState shift) override {
    Log("Key " + std::to_string(key) + " " + std::to_string(shift));
  }
  void ShiftTexture(int d) override { Log("ShiftTexture " + std::to_string(d)); }
  void RotateTexture(int d) override { Log("RotateTexture " + std::to_string(d)); }
  void ScaleTexture(int d) override { Log("ScaleTexture " + std::to_string(d)); }
  void StraightenSurfaces(bool z, bool r) override {
    Log("Straighten " + std::to_string(z) + " " + std::to_string(r));
  }
  void StartStitch() override { Log("StartStitch"); }
  void StitchSurface() override { Log("StitchSurface"); }
  void RaiseLowerSelection(int d) override { Log("RaiseLower " + std::to_string(d)); }
  void GotoSurface(int sc, int sf) override {
    Log("GotoSurface " + std::to_string(sc) + " " + std::to_string(sf));
  }
  void GotoThing(int th) override { Log("GotoThing " + std::to_string(th)); }
  void ClearMultiselection() override { Log("ClearMultiselection"); }
  void SetViewCamera(double x, double y, double z, double a1, double a2, double a3) override {
    std::ostringstream s;
    s << "SetViewCamera " << x << " " << y << " " << z << " " << a1 << " " << a2 << " " << a3;
    Log(s.str());
  }
  void LoadThingModel(TThing* t) override { Log("LoadThingModel " + std::to_string(t->ID)); }
  void SetCameraText(const std::string& text) override { cameraText = text; }
  int MapMode() const override { return mapMode; }
  void PickSurfaceMaterial() override { Log("PickSurfaceMaterial"); }
  void PickThingTemplate() override { Log("PickThingTemplate"); }
  bool HasOptions() const override { return hasOptions; }
  // Logs "Options" even when the answer is false, so a test can see that the dialog was offered.
  bool ShowPreviewOptions() override {
    Log("Options");
    return optionsAnswer;
  }

  std::vector<std::string> log;
  std::string cameraText;
  int mapMode = 0;
  bool hasOptions = true;
  bool optionsAnswer = true;

private:
  void Log(const std::string& s) { log.push_back(s); }
};

// A back-end that logs what it is asked ("AddSector 3" by ID) and picks what it is told.
class TRecordingRender : public TPreviewRender {
public:
  // The log is shared with the test fixture, which resets the preview before its log goes away.
  TRecordingRender(IPreviewControl& c, std::vector<std::string>& log)
      : TPreviewRender(c), log_(log) {}
  void Initialize() override {
    log_.push_back("Initialize");
    // The call is logged before the throw, so a failed start still shows up as "Initialize".
    if (failInitialize) throw EMoxError("No device");
  }
  void ClearSectors() override { log_.push_back("ClearSectors"); }
  void ClearThings() override { log_.push_back("ClearThings"); }
  void AddSector(TJKSector* s) override { log_.push_back("AddSector " + std::to_string(s->ID)); }
  void DeleteSector(TJKSector*) override { log_.push_back("DeleteSector"); }
  void UpdateSector(TJKSector* s) override {
    log_.push_back("UpdateSector " + std::to_string(s->ID));
  }
  void AddThing(TThing* t) override { log_.push_back("AddThing " + std::to_string(t->ID)); }
  void DeleteThing(TThing*) override { log_.push_back("DeleteThing"); }
  void UpdateThing(TThing* t) override { log_.push_back("UpdateThing " + std::to_string(t->ID)); }
  void SetViewPort(int, int, int, int) override {}
  void Redraw() override { log_.push_back("Redraw"); }
  void HandleActivate(bool) override {}
  void HandlePaint() override {}
  // Ignores the coordinates and returns whatever pick the test set. The picked sector, surface or
  // thing comes from the selection fields the test fills in directly.
  TPreviewPick PickAt(int, int) override { return pick; }
  // Keeps the value in Gamma as well as logging it, so a test can compare it with the setting the
  // preview passed.
  void SetGamma(double g) override {
    Gamma = g;
    std::ostringstream s;
    s << "SetGamma " << g;
    log_.push_back(s.str());
  }
  void SetViewToThing(TThing*) override {}
  void SetPCHYAW(double, double) override {}

  bool failInitialize = false;
  TPreviewPick pick = ppNothing;

private:
  std::vector<std::string>& log_;
};

} // namespace mox::test
