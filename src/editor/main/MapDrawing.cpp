// The main window's map view: one frame of the wireframe map composed through the current
// renderer in a fixed order of layers and colours, the things as dots, boxes or model
// wireframes, the choice and re-creation of the renderer, and the camera and grid commands.

#include "editor/main/MoxMain.h"
#include "editor/main/PreviewLink.h"
#include "editor/render/Renderer.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/resources/ModelCache.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cmath>

namespace mox {

namespace {

// Degrees are turned into radians with this in RotateAxisPair and back into degrees in
// ViewAnglesFromAxes.
constexpr double kPi = 3.14159265358979323846;

// The deleter given to TRendererPtr in CreateRenderer, which wraps the pointer released by the
// factory's unique_ptr.
void DeleteRenderer(TRenderer* r) {
  delete r;
}

// Colour settings hold R in the low byte, then G, then B.
void SetColorOf(TRenderer& r, uint8_t what, int32_t colour) {
  // Example: 0x00FF8040 gives R 0x40, G 0x80 and B 0xFF; the top byte is ignored. DrawMap passes 2
  // with clMapBack, 1 with the colours of the culled-back passes and 0 with every other colour.
  const auto c = static_cast<uint32_t>(colour);
  r.SetColor(what, static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
             static_cast<uint8_t>((c >> 16) & 0xFF));
}

// Sets only x, y and z, so a point can be handed to the renderer's line and vertex calls.
TVertex At(double x, double y, double z) {
  TVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}
TVertex At(const TVector& p) {
  return At(p.x, p.y, p.z);
}

TVector Sub(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

// Null for any index outside the level's lights, for example -1 or LightCount(), so stale
// selections and an unset current light draw nothing.
TMoxLight* LightAt(int lt) {
  return lt >= 0 && lt < LightCount() ? Level->Lights.GetItem(lt) : nullptr;
}
// Null when the thing does not exist or fr is outside its values. A frame-mode current of -1 gives
// null, and SnapGridToItem then keeps the thing's own position.
TTplValue* FrameValueAt(int th, int fr) {
  TThing* t = ThingAt(th);
  return t && fr >= 0 && fr < t->vals.Count() ? t->vals.GetItem(fr) : nullptr;
}
// The edge's vertex and the next corner of its surface; false for an edge that does not exist.
bool EdgeAt(int sc, int sf, int ed, TJKSurface*& f, TVertex*& v, TVertex*& w) {
  // f is assigned even when false is returned. When true, v and w are the two ends of the edge, in
  // the surface's order.
  f = SurfaceAt(sc, sf);
  if (!f || ed < 0 || ed >= f->VertexCount()) return false;
  v = f->Vertices->GetItem(ed);
  w = f->Vertices->GetItem(f->NextVx(ed));
  return true;
}

void DrawDot(TRenderer& r, const TVertex& v) {
  r.DrawVertex(v.x, v.y, v.z);
}

// The 0.2-long direction tick from (x, y, z) turned by the angles.
void DrawDirectionTick(TRenderer& r, double x, double y, double z, double pch, double yaw,
                       double rol) {
  // The tick starts as 0.2 along +y and is turned by the thing's angles, so it shows where the
  // thing faces.
  TVector d{0.0, 0.2, 0.0};
  RotateVectorPYR(d, pch, yaw, rol);
  r.DrawLine(At(x, y, z), At(x + d.x, y + d.y, z + d.z));
}

TBox BoxOf(const TTplBox& b) {
  return TBox{b.x1, b.x2, b.y1, b.y2, b.z1, b.z2};
}

// The template's box, or all zeros when the template is unknown.
TBox TemplateBox(const std::string& name) {
  // With no template library, or with a name it does not hold, the value-initialised box is
  // returned, which HasNoExtent reports as having no extent.
  if (!TemplateLib) return TBox{};
  const int i = TemplateLib->IndexOfName(name);
  return i < 0 ? TBox{} : BoxOf(TemplateLib->GetItem(i)->BBox);
}

// A box of no extent: a template without one (the game's own templates carry none) or an
// unknown template.
bool HasNoExtent(const TBox& b) {
  // A box counts as having extent if any one axis has extent; a box that is flat in x alone still
  // passes here.
  return b.x1 == b.x2 && b.y1 == b.y2 && b.z1 == b.z2;
}

bool LayerShown(int layer) {
  return hooks::IsLayerVisible(layer);
}

} // namespace

// The host's IsShown, Software and OpenGL callbacks are what DrawMap and CreateRenderer use. The
// three thing-view commands are exclusive choices, and the menu states are refreshed once they are
// installed.
void TMoxMain::InstallMapDrawing(TMapDrawingHost host) {
  MapHost = std::move(host);
  SetCommand("miThingsDots", [this] { SetThingView(0); });
  SetCommand("miThingsBoxes", [this] { SetThingView(1); });
  SetCommand("miThingsWireframes", [this] { SetThingView(2); });
  SetCommand("miSnapGrid", [this] { SnapGridToItem(); });
  SetCommand("miViewToGrid", [this] { ViewToGrid(); });
  SetCommand("miGridToView", [this] { GridToView(); });
  UpdateMenuStates();
}

// ---- things ----

void TMoxMain::DrawThing(TThing& thing) {
  DrawThingAt(thing, thing.X, thing.Y, thing.Z, thing.PCH, thing.YAW, thing.ROL);
}

void TMoxMain::DrawThingAt(TThing& thing, double X, double Y, double Z, double PCH, double YAW,
                           double ROL) {
  // Requires a renderer; every caller in this file runs only after DrawMap or a command has
  // checked Renderer. The thing's dot is always drawn first.
  TRenderer& r = *Renderer;
  r.DrawVertex(X, Y, Z);
  // In the wireframe view a loaded model replaces the box completely: each mesh is drawn at the
  // given place and angles, and nothing else.
  if (ThingView == 2 && thing.a3DO) {
    for (int i = 0; i < thing.a3DO->Meshes.Count(); ++i)
      r.DrawPolygonsAt(thing.a3DO->Meshes.GetItem(i)->faces, X, Y, Z, PCH, YAW, ROL);
    return;
  }
  // Boxes, and wireframes of things whose model could not be had, show the box.
  if (ThingView == 0 || thing.BBox.x1 == thing.BBox.x2 || !ThingBox.VXList ||
      ThingBox.VXList->Count() < 8)
    return;
  // The corners are written into the first eight vertices of the shared ThingBox mesh on every
  // call, so the mesh holds the box of the last thing drawn. A box with no width in x, or a
  // ThingBox with fewer than eight vertices, draws nothing past the dot.
  const TBox& b = thing.BBox;
  const double corners[8][3] = {{b.x1, b.y2, b.z1}, {b.x1, b.y1, b.z1}, {b.x2, b.y1, b.z1},
                                {b.x2, b.y2, b.z1}, {b.x1, b.y2, b.z2}, {b.x2, b.y2, b.z2},
                                {b.x2, b.y1, b.z2}, {b.x1, b.y1, b.z2}};
  for (int i = 0; i < 8; ++i) {
    TVertex* v = ThingBox.VXList->GetItem(i);
    v->x = corners[i][0];
    v->y = corners[i][1];
    v->z = corners[i][2];
  }
  r.DrawPolygonsAt(ThingBox, X, Y, Z, PCH, YAW, ROL);
}

void TMoxMain::DrawThingWithDirection(TThing& thing) {
  // Culling is turned off so the faces of the box or model show from both sides. The tick is added
  // after the thing.
  Renderer->SetCulling(0);
  DrawThing(thing);
  DrawDirectionTick(*Renderer, thing.X, thing.Y, thing.Z, thing.PCH, thing.YAW, thing.ROL);
}

void TMoxMain::DrawFrameItem(int th, int fr) {
  // Draws the thing's box or model at the frame's position and angles instead of at the thing's
  // own, with a dot there and a direction tick.
  TThing* t = ThingAt(th);
  TTplValue* v = FrameValueAt(th, fr);
  if (!t || !v) return;
  double x, y, z, pch, yaw, rol;
  v->GetFrame(x, y, z, pch, yaw, rol);
  Renderer->DrawVertex(x, y, z);
  Renderer->SetCulling(0);
  DrawThingAt(*t, x, y, z, pch, yaw, rol);
  DrawDirectionTick(*Renderer, x, y, z, pch, yaw, rol);
}

void TMoxMain::DrawFrameDot(const TTplValue& value) {
  // Values of any other type are ignored, so DrawMap can pass every value of a thing.
  if (value.vtype != vtFrame) return;
  double x, y, z, pch, yaw, rol;
  value.GetFrame(x, y, z, pch, yaw, rol);
  Renderer->DrawVertex(x, y, z);
}

void TMoxMain::SetThingView(int view) {
  // 0 shows dots, 1 boxes and 2 wireframes, as the commands installed above pass them. Only the
  // item that matches view is left checked.
  ThingView = view;
  static const char* const kItems[3] = {"miThingsDots", "miThingsBoxes", "miThingsWireframes"};
  for (int i = 0; i < 3; ++i)
    if (TMenuItem* item = MenuItem(kItems[i])) {
      item->Checked = i == view;
      View().MenuChanged(*item);
    }
  // Switching to wireframes loads a model for every thing, stepping the progress window once per
  // thing.
  if (view == 2 && Level) {
    // Every missing model is reported again, once, by this load of all models.
    ClearFailedModels();
    Progress.SetMsg("Loading 3DOs...");
    Progress.Reset(Level->Things.Count());
    for (int i = 0; i < Level->Things.Count(); ++i) {
      UpdateThingModel(Level->Things.GetItem(i));
      Progress.Step();
    }
    Progress.Hide();
  }
  View().Invalidate();
}

void TMoxMain::ClearFailedModels() {
  FailedModels.clear();
}

void TMoxMain::LoadThingModel(TThing* thing, bool force) {
  // Without force, a thing that already has a model keeps it. A thing whose template is unknown
  // loses its model and keeps its box.
  if (!thing || (!force && thing->a3DO)) return;
  if (!TemplateLib || TemplateLib->IndexOfName(thing->Template) < 0) {
    Free3DO(thing->a3DO);
    return;
  }
  T3DO* model = nullptr;
  bool failed = false;
  if (const TTplValue* field = TemplateLib->GetTPLField(thing->Template, "model3d")) {
    const std::string name = field->AsString();
    // Failures are remembered under the upper-case name, so "door.3do" and "DOOR.3DO" share one
    // entry and are tried only once until ClearFailedModels.
    const std::string key = UpperCase(name);
    if (std::find(FailedModels.begin(), FailedModels.end(), key) != FailedModels.end()) {
      failed = true;
    } else {
      // The new model is taken before the old one is released, so that a model both name
      // stays in the cache.
      try {
        model = Load3DO(name);
      } catch (const std::exception& e) {
        failed = true;
        FailedModels.push_back(key);
        // The resource search has already warned about a file it cannot find, and the reader
        // about a damaged one.
        const std::string text = e.what();
        // rfind at position 0 tests whether the message starts with that text. Only failures that
        // no one has reported yet are warned about here.
        if (text.rfind("Can't find file anywhere", 0) != 0 && !dynamic_cast<const E3DODamaged*>(&e))
          PanMessage(mkWarning, "Can't load 3DO " + name + ": " + text);
      }
    }
  }
  // Three outcomes for the box: a loaded model gives its own box, a failed load gives the
  // template's box, and a template without a model3d field leaves the box untouched while any old
  // model is freed.
  Free3DO(thing->a3DO);
  thing->a3DO = model;
  if (model)
    thing->BBox = model->GetBBox();
  else if (failed)
    thing->BBox = TemplateBox(thing->Template);
}

void TMoxMain::UpdateThingModel(TThing* thing) {
  // The box is reset to the template's on every call, before any model is loaded.
  if (!thing) return;
  // The template's box first: a model that loads replaces it, and a thing without a model is
  // still drawn as its box in every view that shows boxes. A template that gives no box takes
  // its model's in every view, so that boxes and doors have the thing's size.
  thing->BBox = TemplateBox(thing->Template);
  // Example: in the boxes view (1), a template whose box is all zeros has its model loaded anyway,
  // and the thing's box becomes the model's.
  if (ThingView == 2 || HasNoExtent(thing->BBox)) {
    LoadThingModel(thing, true);
    return;
  }
  // In the other views a model is loaded only while the 3D preview is visible and shows things.
  IPreview3D* p = Preview();
  if (p && P3DThings && p->IsVisible()) LoadThingModel(thing, true);
}

// ---- the frame ----

void TMoxMain::DrawMap() {
  // A host without an IsShown callback counts as shown.
  if (MapHost.IsShown && !MapHost.IsShown()) return;
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  const bool haveLevel = static_cast<bool>(Level);

  // Steps up to the frames: an exception ends them and the selection is still drawn.
  try {
    // The background colour is set before BeginScene; the grid is drawn first, under everything
    // else.
    SetColorOf(r, 2, clMapBack);
    r.BeginScene();

    SetColorOf(r, 0, clGrid);
    r.SetPointSize(1.0);
    r.DrawGrid();

    if (haveLevel) {
      TSectors& secs = Level->sectors;
      // In vertex mode the vertices of visible layers are drawn as large dots before the polygons.
      if (MapMode == mmVertex) {
        r.SetPointSize(4.0);
        SetColorOf(r, 0, clVertex);
        for (int i = 0; i < secs.Count(); ++i) {
          TJKSector* s = secs.GetItem(i);
          if (LayerShown(s->Layer)) r.DrawVertices(s->vertices);
        }
        r.SetPointSize(1.0);
      }

      // The surfaces are drawn twice: once with culling -1 in the back colour, then with culling 1
      // in the front colour.
      SetColorOf(r, 1, clMapGeoBack);
      r.SetCulling(-1);
      for (int i = 0; i < secs.Count(); ++i) {
        TJKSector* s = secs.GetItem(i);
        if (LayerShown(s->Layer)) r.DrawPolygons(s->surfaces);
      }
      SetColorOf(r, 0, clMapGeo);
      r.SetCulling(1);
      for (int i = 0; i < secs.Count(); ++i) {
        TJKSector* s = secs.GetItem(i);
        if (LayerShown(s->Layer)) r.DrawPolygons(s->surfaces);
      }
      // Culling is reset so that the things' boxes and models draw every face.
      r.SetCulling(0);

      SetColorOf(r, 0, clThing);
      r.SetPointSize(4.0);
      for (int i = 0; i < Level->Things.Count(); ++i) {
        TThing* t = Level->Things.GetItem(i);
        if (LayerShown(t->layer)) DrawThing(*t);
      }

      SetColorOf(r, 0, clLight);
      for (int i = 0; i < Level->Lights.Count(); ++i) {
        TMoxLight* l = Level->Lights.GetItem(i);
        if (LayerShown(l->Layer)) r.DrawVertex(l->X, l->Y, l->Z);
      }

      // In frame mode, each thing of a visible layer gets its own dot and a dot for each of its
      // frame values; values that are not frames are skipped in DrawFrameDot.
      if (MapMode == mmFrame) {
        SetColorOf(r, 0, clFrame);
        r.SetPointSize(4.0);
        for (int i = 0; i < Level->Things.Count(); ++i) {
          TThing* t = Level->Things.GetItem(i);
          if (!LayerShown(t->layer)) continue;
          r.DrawVertex(t->X, t->Y, t->Z);
          for (int k = 0; k < t->vals.Count(); ++k)
            DrawFrameDot(*t->vals.GetItem(k));
        }
      }
    }
  } catch (...) {
    // A fault in the level's drawing leaves the rest of the frame to be drawn.
  }

  // The selection and the current item, whatever their layers; entries that name no item are
  // skipped, so a selection that went stale cannot end the frame.
  try {
    // Two passes over polygons: the far sides in the back colour, the near sides in the front.
    const auto twoPasses = [&r](int32_t back, int32_t front, const auto& drawEach) {
      // The back colour goes to slot 1 and the front colour to slot 0, each paired with its
      // culling.
      SetColorOf(r, 1, back);
      r.SetCulling(-1);
      drawEach();
      SetColorOf(r, 0, front);
      r.SetCulling(1);
      drawEach();
    };
    // The selection is drawn in the colours for selected items; only the set that belongs to the
    // current map mode is drawn.
    switch (MapMode) {
    case mmSector:
      twoPasses(clMselBack, clMsel, [&] {
        for (int n = 0; n < SCSel.Count(); ++n)
          if (TJKSector* s = SectorAt(SCSel.GetSC(n))) r.DrawPolygons(s->surfaces);
      });
      break;
    case mmSurface:
      twoPasses(clMselBack, clMsel, [&] {
        for (int n = 0; n < SFSel.Count(); ++n) {
          int sc, sf;
          SFSel.GetSCSF(n, sc, sf);
          if (TJKSurface* f = SurfaceAt(sc, sf)) r.DrawPolygon(*f);
        }
      });
      break;
    case mmEdge:
      twoPasses(clMselBack, clMsel, [&] {
        for (int n = 0; n < EDSel.Count(); ++n) {
          int sc, sf, ed;
          EDSel.GetSCSFED(n, sc, sf, ed);
          TJKSurface* f;
          TVertex *v, *w;
          if (EdgeAt(sc, sf, ed, f, v, w)) r.DrawLine(*v, *w);
        }
      });
      break;
    case mmVertex:
      SetColorOf(r, 0, clMsel);
      r.SetPointSize(4.0);
      for (int n = 0; n < VXSel.Count(); ++n) {
        int sc, vx;
        VXSel.GetSCVX(n, sc, vx);
        if (TJKVertex* v = VertexAt(sc, vx)) DrawDot(r, *v);
      }
      break;
    case mmThing:
      SetColorOf(r, 0, clMsel);
      for (int n = 0; n < THSel.Count(); ++n)
        if (TThing* t = ThingAt(THSel.GetTH(n))) DrawThing(*t);
      break;
    case mmLight:
      SetColorOf(r, 0, clMsel);
      for (int n = 0; n < LTSel.Count(); ++n)
        if (TMoxLight* l = LightAt(LTSel.GetLT(n))) r.DrawVertex(l->X, l->Y, l->Z);
      break;
    case mmFrame:
      SetColorOf(r, 0, clMsel);
      for (int n = 0; n < FRSel.Count(); ++n) {
        int th, fr;
        FRSel.GetTHFR(n, th, fr);
        if (TTplValue* v = FrameValueAt(th, fr)) DrawFrameDot(*v);
      }
      break;
    default:
      break;
    }

    // This colour stays in force for a frame-mode current of -1 (the thing itself), whose dot does
    // not switch to S.
    SetColorOf(r, 0, clMapSel);
    // The current item's lookups below are used without null checks; IsCurrentValid is what gates
    // them.
    if (IsCurrentValid()) {
      bool selected = false;
      switch (MapMode) {
      case mmSector:
        selected = SCSel.FindSC(CurSC) >= 0;
        break;
      case mmSurface:
        selected = SFSel.FindSF(CurSC, CurSF) >= 0;
        break;
      case mmVertex:
        selected = VXSel.FindVX(CurSC, CurVX) >= 0;
        break;
      case mmThing:
        selected = THSel.FindTH(CurTH) >= 0;
        break;
      case mmEdge:
        selected = EDSel.FindED(CurSC, CurSF, CurED) >= 0;
        break;
      case mmLight:
        selected = LTSel.FindLT(CurLT) >= 0;
        break;
      case mmFrame:
        selected = FRSel.FindFR(CurTH, CurFR) >= 0;
        break;
      default:
        break;
      }
      // A current item that is also selected gets clSelMsel and clSelMselBack; one that is not
      // gets clMapSel and clMapSelBack.
      const int32_t S = selected ? clSelMsel : clMapSel;
      const int32_t SB = selected ? clSelMselBack : clMapSelBack;
      switch (MapMode) {
      case mmSector: {
        TJKSector* s = SectorAt(CurSC);
        twoPasses(SB, S, [&] { r.DrawPolygons(s->surfaces); });
        // The dot on the first vertex marks where the sector's or surface's vertex list starts.
        if (s->vertices.Count() > 0) DrawDot(r, *s->vertices.GetItem(0));
        break;
      }
      case mmSurface: {
        TJKSurface* f = SurfaceAt(CurSC, CurSF);
        twoPasses(SB, S, [&] { r.DrawPolygon(*f); });
        if (f->VertexCount() > 0) DrawDot(r, *f->Vertices->GetItem(0));
        break;
      }
      case mmVertex:
        SetColorOf(r, 0, S);
        DrawDot(r, *VertexAt(CurSC, CurVX));
        break;
      case mmThing:
        SetColorOf(r, 0, S);
        DrawThingWithDirection(*ThingAt(CurTH));
        break;
      case mmEdge: {
        TJKSurface* f;
        TVertex *v, *w;
        if (!EdgeAt(CurSC, CurSF, CurED, f, v, w)) break;
        SetColorOf(r, 0, S);
        r.DrawLine(*v, *w);
        r.SetPointSize(4.0);
        DrawDot(r, *v);
        // The tick from the edge's middle, half the edge long, into the surface.
        const TVector V = v->AsVector(), E = Sub(w->AsVector(), V);
        const TVector M{V.x + 0.5 * E.x, V.y + 0.5 * E.y, V.z + 0.5 * E.z};
        const TVector n = CrossProduct(f->normal, E);
        r.DrawLine(At(M), At(M.x + 0.5 * n.x, M.y + 0.5 * n.y, M.z + 0.5 * n.z));
        break;
      }
      case mmLight:
        SetColorOf(r, 0, S);
        if (TMoxLight* l = LightAt(CurLT)) r.DrawVertex(l->X, l->Y, l->Z);
        break;
      case mmFrame:
        if (CurFR == -1) {
          TThing* t = ThingAt(CurTH);
          r.DrawVertex(t->X, t->Y, t->Z);
        } else {
          SetColorOf(r, 0, S);
          DrawFrameItem(CurTH, CurFR);
        }
        break;
      default:
        break;
      }
    }
  } catch (...) {
    // The frame is finished whatever happened to the selection.
  }
  // Reached after both guarded blocks, so every BeginScene is matched.
  r.EndScene();
}

// ---- the renderer ----

void TMoxMain::CreateRenderer() {
  // Before the host is installed there is nothing to make a renderer with; one set already stays.
  if (!MapHost.Software && !MapHost.OpenGL) return;
  // The view and the grid of the old renderer, or those of a first renderer.
  TVector camZ{0, 0, 1}, camX{1, 0, 0}, gridN{0, 0, 1}, gridX{1, 0, 0};
  // These are the defaults of a first renderer: looking down z with x to the right, a scale of 1
  // and the grid in the xy plane at the origin.
  double scale = 1.0, camT[3] = {0, 0, 0}, gridO[3] = {0, 0, 0};
  double gridDot = 0.2, gridLine = 1.0, gridStep = 0.2;
  // The old renderer's view and grid are copied out and it is destroyed before the new one is
  // made, so only one renderer exists at a time.
  if (Renderer) {
    const TRenderer& o = *Renderer;
    camZ = o.CamZAxis;
    camX = o.CamXAxis;
    gridN = o.GridNormal;
    gridX = o.GridXAxis;
    scale = o.Scale;
    camT[0] = o.CamX;
    camT[1] = o.CamY;
    camT[2] = o.CamZ;
    gridO[0] = o.GridX;
    gridO[1] = o.GridY;
    gridO[2] = o.GridZ;
    gridDot = o.GridDot;
    gridLine = o.GridLine;
    gridStep = o.GridStep;
    Renderer.reset();
  }

  std::unique_ptr<TRenderer> made;
  try {
    // WFAPI 1 asks for OpenGL, and any other value asks for software. A missing OpenGL factory is
    // thrown so that it falls into the same software fallback as a factory that fails.
    if (WFAPI == 1) {
      if (!MapHost.OpenGL) throw EMoxError("No OpenGL renderer");
      made = MapHost.OpenGL();
    } else if (MapHost.Software) {
      made = MapHost.Software();
    }
  } catch (const std::exception&) {
    made.reset();
    PanMessage(mkWarning, "Couldn't create a requested wireframe renderer. Reverted to software");
    if (MapHost.Software) made = MapHost.Software();
  }
  // With no renderer made, Renderer stays empty, and DrawMap and the camera and grid commands
  // return early.
  if (!made) return;
  Renderer = TRendererPtr(made.release(), &DeleteRenderer);

  TRenderer& r = *Renderer;
  // The saved view goes back in. The axes go through their setters and the plain fields are set
  // directly.
  r.SetCamZAxis(camZ.x, camZ.y, camZ.z);
  r.SetCamXAxis(camX.x, camX.y, camX.z);
  r.SetGridNormal(gridN.x, gridN.y, gridN.z);
  r.SetGridXAxis(gridX.x, gridX.y, gridX.z);
  r.Scale = scale;
  r.CamX = camT[0];
  r.CamY = camT[1];
  r.CamZ = camT[2];
  r.GridX = gridO[0];
  r.GridY = gridO[1];
  r.GridZ = gridO[2];
  r.GridDot = gridDot;
  r.GridLine = gridLine;
  r.GridStep = gridStep;
}

// ---- camera and grid ----

void TMoxMain::RotateAxisPair(TVector& A, TVector& B, double angle) {
  // Turns A and B by the angle in their common plane. Both are copied first because A is
  // overwritten before B is computed. Example: at 90 degrees A becomes the old B and B becomes
  // minus the old A.
  const double c = std::cos(angle * kPi / 180.0), s = std::sin(angle * kPi / 180.0);
  const TVector a = A, b = B;
  A = TVector{c * a.x + s * b.x, c * a.y + s * b.y, c * a.z + s * b.z};
  B = TVector{-s * a.x + c * b.x, -s * a.y + c * b.y, -s * a.z + c * b.z};
}

void TMoxMain::RotateAxisStep(TVector& A, TVector& B, int direction) {
  // One step is 5 degrees either way; any direction other than -1 or 1 changes nothing.
  if (direction == -1)
    RotateAxisPair(A, B, -5.0);
  else if (direction == 1)
    RotateAxisPair(A, B, 5.0);
}

void TMoxMain::SnapGridToItem() {
  // The grid keeps its origin and axes unless the current item supplies new ones. A sector moves
  // only the origin; a surface also gives its normal and its first edge as the X axis.
  if (!Renderer || !IsCurrentValid()) return;
  TRenderer& r = *Renderer;
  TVector N = r.GridNormal, X = r.GridXAxis, origin{r.GridX, r.GridY, r.GridZ};
  switch (MapMode) {
  case mmSector:
    if (TJKSector* s = SectorAt(CurSC); s->vertices.Count() > 0)
      origin = s->vertices.GetItem(0)->AsVector();
    break;
  case mmSurface: {
    TJKSurface* f = SurfaceAt(CurSC, CurSF);
    if (f->VertexCount() > 0) origin = f->Vertices->GetItem(0)->AsVector();
    N = f->normal;
    if (f->VertexCount() > 1)
      X = Sub(f->Vertices->GetItem(1)->AsVector(), f->Vertices->GetItem(0)->AsVector());
    break;
  }
  case mmVertex: {
    // The current vertex is added to the selection for the moment. If that makes exactly three
    // vertices, their plane sets the normal and the X axis, and AddVX's result is given back to
    // DeleteN afterwards. Example: p0 (0,0,0), p1 (1,0,0) and p2 (1,1,0) give N (0,0,1) and X
    // (1,0,0).
    const int added = VXSel.AddVX(CurSC, CurVX);
    if (VXSel.Count() == 3) {
      TVector p[3];
      bool ok = true;
      for (int n = 0; n < 3; ++n) {
        int sc, vx;
        VXSel.GetSCVX(n, sc, vx);
        TJKVertex* v = VertexAt(sc, vx);
        if (!v) {
          ok = false;
          break;
        }
        p[n] = v->AsVector();
      }
      if (ok) {
        N = CrossProduct(Sub(p[1], p[0]), Sub(p[2], p[1]));
        X = Sub(p[1], p[0]);
      }
    }
    VXSel.DeleteN(added);
    origin = VertexAt(CurSC, CurVX)->AsVector();
    break;
  }
  // An edge puts the origin at its first vertex, takes the surface's normal, and lays X along the
  // edge.
  case mmEdge: {
    TJKSurface* f;
    TVertex *v, *w;
    EdgeAt(CurSC, CurSF, CurED, f, v, w);
    origin = v->AsVector();
    N = f->normal;
    X = Sub(w->AsVector(), origin);
    break;
  }
  case mmLight: {
    TMoxLight* l = LightAt(CurLT);
    origin = TVector{l->X, l->Y, l->Z};
    break;
  }
  case mmFrame: {
    TThing* t = ThingAt(CurTH);
    origin = TVector{t->X, t->Y, t->Z};
    // The thing's own position is used unless CurFR names one of its values, whose frame position
    // then replaces it.
    if (TTplValue* v = FrameValueAt(CurTH, CurFR)) {
      double pch, yaw, rol;
      v->GetFrame(origin.x, origin.y, origin.z, pch, yaw, rol);
    }
    break;
  }
  case mmThing: {
    TThing* t = ThingAt(CurTH);
    origin = TVector{t->X, t->Y, t->Z};
    break;
  }
  default:
    break;
  }
  r.GridX = origin.x;
  r.GridY = origin.y;
  r.GridZ = origin.z;
  // A plane that three collinear points (or a degenerate surface) do not fix leaves both grid
  // axes as they were; setting the X axis alone would skew the grid.
  TVector unitN = N;
  // The copy is used only to test the length; the setters receive N and X as they were computed.
  if (Normalize(unitN)) {
    r.SetGridNormal(N.x, N.y, N.z);
    r.SetGridXAxis(X.x, X.y, X.z);
  }
  View().Invalidate();
}

void TMoxMain::ViewToGrid() {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  // The camera looks along the grid normal. The camera fields hold the negated position, as in
  // SetViewCamera and ZoomAtCursor.
  r.SetCamZAxis(r.GridNormal.x, r.GridNormal.y, r.GridNormal.z);
  r.SetCamXAxis(r.GridXAxis.x, r.GridXAxis.y, r.GridXAxis.z);
  r.CamX = -r.GridX;
  r.CamY = -r.GridY;
  r.CamZ = -r.GridZ;
  View().Invalidate();
  // In angle mode the angles are derived from the new axes and applied again, so the axes are
  // rebuilt from those angles.
  if (MapRot == 1) {
    ViewAnglesFromAxes();
    ApplyViewAngles();
  }
}

void TMoxMain::GridToView() {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  r.SetGridNormal(r.CamZAxis.x, r.CamZAxis.y, r.CamZAxis.z);
  r.SetGridXAxis(r.CamXAxis.x, r.CamXAxis.y, r.CamXAxis.z);
  View().Invalidate();
}

void TMoxMain::ApplyViewAngles() {
  if (!Renderer) return;
  // The camera's X and Z axes start as unit x and unit z and are turned by the pitch, then by the
  // yaw, then by the roll.
  TVector A{1, 0, 0}, C{0, 0, 1};
  for (TVector* v : {&A, &C}) {
    RotateVectorPYR(*v, ViewPitch, 0, 0);
    RotateVectorPYR(*v, 0, ViewYaw, 0);
    RotateVectorPYR(*v, 0, 0, ViewRoll);
  }
  Renderer->SetCamZAxis(C.x, C.y, C.z);
  Renderer->SetCamXAxis(A.x, A.y, A.z);
}

void TMoxMain::ViewAnglesFromAxes() {
  if (!Renderer) return;
  // Arguments are held to [-1, 1] so that rounding never gives a NaN angle.
  const auto asinDeg = [](double a) { return std::asin(std::clamp(a, -1.0, 1.0)) * 180.0 / kPi; };
  const auto acosDeg = [](double a) { return std::acos(std::clamp(a, -1.0, 1.0)) * 180.0 / kPi; };
  const TVector X = Renderer->CamXAxis, Z = Renderer->CamZAxis;
  const double c = std::sqrt(X.x * X.x + X.z * X.z);
  double roll = c != 0.0 ? -asinDeg(X.z / c) : 0.0;
  if (X.x < 0) roll = 180.0 - roll;
  if (roll < 0) roll += 360.0;
  TVector v = X;
  RotateVectorPYR(v, 0, 0, -roll);
  double yaw = acosDeg(v.x);
  if (v.y < 0) yaw = 360.0 - yaw;
  TVector w = Z;
  RotateVectorPYR(w, 0, 0, -roll);
  RotateVectorPYR(w, 0, -yaw, 0);
  double pitch = acosDeg(w.z);
  if (w.y > 0) pitch = 360.0 - pitch;
  // If any angle is not finite, the old angles are kept.
  if (!std::isfinite(roll) || !std::isfinite(yaw) || !std::isfinite(pitch)) return;
  ViewRoll = roll;
  ViewYaw = yaw;
  ViewPitch = pitch;
}

void TMoxMain::SetViewCamera(double X, double Y, double Z, double A1, double A2, double A3) {
  if (!Renderer) return;
  // The point is a world position, stored negated. A1 is the pitch, A2 the roll and A3 the yaw.
  Renderer->CamX = -X;
  Renderer->CamY = -Y;
  Renderer->CamZ = -Z;
  ViewPitch = A1;
  ViewRoll = A2;
  ViewYaw = A3;
  ApplyViewAngles();
  View().Invalidate();
}

void TMoxMain::SetCam(double X, double Y, double Z) {
  if (!Renderer) return;
  // Takes the stored, already negated values as they are; MoveCam passes the stored ones.
  Renderer->CamX = X;
  Renderer->CamY = Y;
  Renderer->CamZ = Z;
  View().Invalidate();
}

void TMoxMain::MoveCam(const TVector& axis, double sign) {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  // One step is Scale along the axis. Example: a Scale of 2, an axis of (1,0,0) and a sign of -1
  // lower CamX by 2.
  SetCam(r.CamX + sign * axis.x * r.Scale, r.CamY + sign * axis.y * r.Scale,
         r.CamZ + sign * axis.z * r.Scale);
}

void TMoxMain::ZoomView(double factor) {
  if (!Renderer) return;
  Renderer->Scale *= factor;
  View().Invalidate();
}

// False when the cursor is outside the client area or no point is found on the plane with normal
// CamZAxis through the camera fields.
bool TMoxMain::ZoomAtCursor() {
  if (!Renderer) return false;
  TRenderer& r = *Renderer;
  int x = 0, y = 0, w = 0, h = 0;
  View().GetCursorClientPos(x, y);
  View().ClientSize(w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  double px, py, pz;
  if (!r.GetXYZonPlaneAt(x, y, r.CamZAxis, r.CamX, r.CamY, r.CamZ, px, py, pz)) return false;
  r.CamX = -px;
  r.CamY = -py;
  r.CamZ = -pz;
  // Example: a Scale of 3 becomes 2.
  r.Scale = r.Scale * 2.0 / 3.0;
  View().Invalidate();
  return true;
}

void TMoxMain::SetViewPreset(int preset, bool withGrid) {
  struct TPreset {
    TVector Z, X;
    double Pitch, Roll, Yaw;
  };
  static const TPreset kPresets[6] = {
      {{0, 0, 1}, {1, 0, 0}, 0, 0, 0},   {{0, 1, 0}, {-1, 0, 0}, -90, 180, 0},
      {{1, 0, 0}, {0, 1, 0}, 90, 0, 90}, {{0, 0, -1}, {-1, 0, 0}, 0, 180, 0},
      {{0, -1, 0}, {1, 0, 0}, 90, 0, 0}, {{-1, 0, 0}, {0, -1, 0}, 0, -90, -90}};
  // Only presets 1 to 6 are handled. In angle mode the preset's angles are applied; otherwise its
  // axes are set directly.
  if (!Renderer || preset < 1 || preset > 6) return;
  const TPreset& p = kPresets[preset - 1];
  TRenderer& r = *Renderer;
  if (MapRot == 1) {
    ViewPitch = p.Pitch;
    ViewRoll = p.Roll;
    ViewYaw = p.Yaw;
    ApplyViewAngles();
  } else {
    r.SetCamZAxis(p.Z.x, p.Z.y, p.Z.z);
    r.SetCamXAxis(p.X.x, p.X.y, p.X.z);
  }
  // The grid takes the preset's listed axes, not the ones produced from its angles.
  if (withGrid) {
    r.SetGridNormal(p.Z.x, p.Z.y, p.Z.z);
    r.SetGridXAxis(p.X.x, p.X.y, p.X.z);
  }
  View().Invalidate();
}

void TMoxMain::TurnView(TViewTurn turn) {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  // In angle mode each turn changes one angle by 5 degrees, and the axes are rebuilt from the
  // angles.
  if (MapRot == 1) {
    switch (turn) {
    case TViewTurn::Up:
      ViewPitch -= 5;
      break;
    case TViewTurn::Down:
      ViewPitch += 5;
      break;
    case TViewTurn::Left:
      ViewRoll += 5;
      break;
    case TViewTurn::Right:
      ViewRoll -= 5;
      break;
    case TViewTurn::PgUp:
      ViewYaw -= 5;
      break;
    case TViewTurn::PgDn:
      ViewYaw += 5;
      break;
    }
    ApplyViewAngles();
  } else {
    switch (turn) {
    case TViewTurn::Right:
      RotateAxisStep(r.CamZAxis, r.CamXAxis, -1);
      break;
    case TViewTurn::Left:
      RotateAxisStep(r.CamZAxis, r.CamXAxis, 1);
      break;
    case TViewTurn::Up:
      RotateAxisStep(r.CamYAxis, r.CamZAxis, -1);
      break;
    case TViewTurn::Down:
      RotateAxisStep(r.CamYAxis, r.CamZAxis, 1);
      break;
    case TViewTurn::PgUp:
      RotateAxisStep(r.CamXAxis, r.CamYAxis, -1);
      break;
    case TViewTurn::PgDn:
      RotateAxisStep(r.CamXAxis, r.CamYAxis, 1);
      break;
    }
    // The rotated axes are passed back through the setters, as every other change of camera axes
    // in this file is.
    const TVector z = r.CamZAxis, x = r.CamXAxis;
    r.SetCamZAxis(z.x, z.y, z.z);
    r.SetCamXAxis(x.x, x.y, x.z);
  }
  View().Invalidate();
}

void TMoxMain::SwapGridAxes() {
  if (!Renderer) return;
  TRenderer& r = *Renderer;
  // The grid's X axis becomes its normal and its Y axis becomes its X axis, which turns the grid
  // plane by a right angle.
  const TVector x = r.GridXAxis, y = r.GridYAxis;
  r.SetGridNormal(x.x, x.y, x.z);
  r.SetGridXAxis(y.x, y.y, y.z);
  View().Invalidate();
}

} // namespace mox
