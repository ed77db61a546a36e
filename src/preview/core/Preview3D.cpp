/*
 * Keeps one back-end alive from FormShow to FormHide and feeds it the level. Edits from the main
 * window go into SectorQueue and ThingQueue only while a back-end exists, and every paint empties
 * them through ApplyChanges before redrawing. ReloadLevel throws the queues away and rebuilds the
 * whole scene, so ShowPreview and RebuildKeepingCamera depend on it. The back-end holds the
 * camera, with Pitch and Yaw of the opposite sign to the angles the level uses. A click is turned
 * back into level indices for the map.
 */
#include "preview/core/Preview3D.h"

#include "editor/ops/Frames.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"
#include "preview/core/SceneRules.h"

#include <cmath>
#include <exception>
#include <unordered_set>

namespace mox {

namespace {

// Shown when a picked sector, surface or thing can no longer be found in the level.
constexpr const char* kOutOfSync = "3D preview is out of sync with the level! Reload it";

// The objects of a level list, for the look-ups of one ApplyChanges.
template <class List> auto LiveSet(const List& list) {
  // A pointer set makes each membership test in ApplyChanges cost about the same however many
  // objects the level holds.
  std::unordered_set<const void*> live;
  live.reserve(static_cast<size_t>(list.Count()));
  for (const auto* o : list)
    live.insert(o);
  return live;
}

} // namespace

TPreview3D::TPreview3D(IPreviewWindow& window, IPreviewMain& main, TPreviewBackEndFactory factory)
    : window_(window), main_(main), factory_(std::move(factory)) {
  menu_.Name = "Preview3DMenu";
  BuildMenus();
}

TPreview3D::~TPreview3D() = default;

// ---- queues ----

void TPreview3D::SectorChanged(TJKSector* sector) {
  // The window is invalidated even when nothing is queued, because the paint is what applies the
  // queue.
  if (Renderer) SectorQueue.Changed(sector);
  window_.Invalidate();
}

void TPreview3D::SectorAdded(TJKSector* sector) {
  if (Renderer) SectorQueue.Added(sector);
  window_.Invalidate();
}

void TPreview3D::SectorDeleted(TJKSector* sector) {
  if (Renderer) SectorQueue.Deleted(sector);
  window_.Invalidate();
}

void TPreview3D::ThingChanged(TThing* thing) {
  if (Renderer) ThingQueue.Changed(thing);
  window_.Invalidate();
}

void TPreview3D::ThingAdded(TThing* thing) {
  if (Renderer) ThingQueue.Added(thing);
  window_.Invalidate();
}

void TPreview3D::ThingDeleted(TThing* thing) {
  if (Renderer) ThingQueue.Deleted(thing);
  window_.Invalidate();
}

void TPreview3D::AddThingToScene(TThing* thing) {
  if (!P3DThings) return;
  main_.LoadThingModel(thing);
  Renderer->AddThing(thing);
}

void TPreview3D::ApplyChanges() {
  // Taken first: a change that raises is not applied again by every later paint.
  auto sectors = SectorQueue.Take();
  auto things = ThingQueue.Take();
  // Both queues are already empty here, so without a back-end or a level the changes are dropped.
  if (!Renderer || !Level) return;
  // An addition or a change of an object the level no longer holds (a level cleared before its
  // rebuild) would read freed memory: only live objects are built.
  if (!sectors.empty()) {
    const auto live = LiveSet(Level->sectors);
    for (const auto& e : sectors) {
      // A deletion skips the live check, because an object the level already dropped must still
      // leave the scene.
      if (e.Letter == 'D')
        Renderer->DeleteSector(e.Object);
      else if (live.count(e.Object) == 0)
        continue;
      else if (e.Letter == 'A')
        Renderer->AddSector(e.Object);
      else
        Renderer->UpdateSector(e.Object);
    }
  }
  if (!things.empty()) {
    const auto live = LiveSet(Level->Things);
    for (const auto& e : things) {
      if (e.Letter == 'D')
        Renderer->DeleteThing(e.Object);
      else if (live.count(e.Object) == 0)
        continue;
      else if (e.Letter == 'A')
        AddThingToScene(e.Object);
      else
        Renderer->UpdateThing(e.Object);
    }
  }
}

// ---- rebuild ----

void TPreview3D::ReloadLevel() {
  if (!Renderer) return;
  // The rebuild covers every queued change, so applying them afterwards would repeat work.
  SectorQueue.Clear();
  ThingQueue.Clear();
  Renderer->ClearThings();
  Renderer->ClearSectors();
  Renderer->SetGamma(P3Gamma);
  if (Level) {
    const TJKLevel& level = *Level;
    // The count includes objects that layers hide, so the bar still reaches its end: 10 sectors
    // and 5 things give 15 steps.
    Progress.Reset(level.sectors.Count() + level.Things.Count());
    Progress.SetMsg("Loading sectors...");
    for (TJKSector* sector : level.sectors) {
      Progress.Step();
      // Layers filter the scene only when P3DVisLayers is set.
      if (P3DVisLayers && !hooks::IsLayerVisible(sector->Layer)) continue;
      Renderer->AddSector(sector);
    }
    Progress.SetMsg("Loading things...");
    for (TThing* thing : level.Things) {
      Progress.Step();
      if (P3DVisLayers && !hooks::IsLayerVisible(thing->layer)) continue;
      AddThingToScene(thing);
    }
    Progress.Hide();
  }
  window_.Invalidate();
}

void TPreview3D::ShowPreview() {
  if (window_.IsShown()) {
    window_.BringToFront();
    return;
  }
  // The Options dialog may have been made since the menus were built.
  if (TMenuItem* options = menu_.Find("miOptions");
      options && options->Enabled != main_.HasOptions()) {
    options->Enabled = main_.HasOptions();
    window_.MenuChanged(*options);
  }
  window_.Place(P3DX, P3DY, P3DWinSize);
  window_.SetStayOnTop(P3DOnTop);
  window_.Show();
  // No back-end came up, because the factory returned none or Initialize raised; the window goes
  // away again instead of staying blank.
  if (!Renderer) {
    window_.Hide();
    return;
  }
  ReloadLevel();
  // Searches from index 0 forward for the first player start.
  GoToPlayerStart(0, 1);
}

void TPreview3D::RebuildKeepingCamera() {
  // The camera is read before the hide frees the back-end. It is restored only when a back-end
  // existed before, so the zeros GetCamera gives without one are never applied.
  const bool had = static_cast<bool>(Renderer);
  double x = 0, y = 0, z = 0, pch = 0, yaw = 0;
  GetCamera(x, y, z, pch, yaw);
  window_.Hide();
  ShowPreview();
  if (had && Renderer) SetCamera(x, y, z, pch, yaw);
}

// ---- camera ----

void TPreview3D::SetCamera(double x, double y, double z, double pch, double yaw) {
  if (!Renderer) return;
  Renderer->CamX = x;
  Renderer->CamY = y;
  Renderer->CamZ = z;
  // The sign flip: a yaw of 90 passed in is stored as Renderer->Yaw = -90.
  Renderer->Pitch = -pch;
  Renderer->Yaw = -yaw;
  window_.Invalidate();
}

void TPreview3D::GetCamera(double& x, double& y, double& z, double& pch, double& yaw) {
  if (!Renderer) {
    x = y = z = pch = yaw = 0.0;
    return;
  }
  x = Renderer->CamX;
  y = Renderer->CamY;
  z = Renderer->CamZ;
  pch = -Renderer->Pitch;
  yaw = -Renderer->Yaw;
}

void TPreview3D::GoToPlayerStart(int start, int dir) {
  if (!Renderer || !Level) return;
  const TThings& things = Level->Things;
  const int n = things.Count();
  // Brings start back into range at either end, so n = 5 and start = 5 become 0, and start = -1
  // becomes 4. The loop then tests each thing at most once. With no things it never runs.
  if (start >= n) start = 0;
  if (start < 0) start = n - 1;
  for (int i = 0; i < n; ++i) {
    const TThing* t = things[start];
    if (SameText(t->Template, "walkplayer")) {
      SetCamera(t->X, t->Y, t->Z, t->PCH, t->YAW);
      PlayerIndex = start;
      return;
    }
    start += dir;
    if (start >= n) start = 0;
    if (start < 0) start = n - 1;
  }
}

void TPreview3D::MoveCamera(double forward, double right) {
  // Callers must hold a back-end, because it is dereferenced without a check.
  TPreviewRender& r = *Renderer;
  const double y = DegToRad(r.Yaw), s = P3DStep;
  // At Yaw 0, forward 1 adds the step to CamY and right 1 adds it to CamX. At Yaw 90, forward adds
  // it to CamX.
  r.CamX += (std::sin(y) * forward + std::cos(y) * right) * s;
  r.CamY += (std::cos(y) * forward - std::sin(y) * right) * s;
}

std::string TPreview3D::CameraAsFrame() const {
  if (!Renderer) return {};
  const TPreviewRender& r = *Renderer;
  // Turns the back-end angles back into level ones: Yaw 30 is written as a yaw of 330, and Pitch
  // is negated.
  return FrameText(r.CamX, r.CamY, r.CamZ, -r.Pitch, 360.0 - r.Yaw, 0.0, 5);
}

// ---- window events ----

void TPreview3D::FormShow() {
  try {
    Renderer = factory_(window_.Control());
    // The factory may return none, and then Initialize is not called. If either raises, the
    // half-made back-end is dropped.
    if (Renderer) Renderer->Initialize();
  } catch (const std::exception& e) {
    Renderer.reset();
    PanMessage(mkError, e.what());
  }
}

void TPreview3D::FormHide() {
  Renderer.reset();
  int size = 0;
  // Only the position is kept on hiding; the size is read and discarded. FormClose stores the
  // size.
  window_.GetPlacement(P3DX, P3DY, size);
}

void TPreview3D::FormClose() {
  P3DOnTop = window_.IsStayOnTop();
  window_.GetPlacement(P3DX, P3DY, P3DWinSize);
}

void TPreview3D::FormResize(int width, int height) {
  if (!Renderer) return;
  Renderer->SetViewPort(0, 0, width, height);
  window_.Invalidate();
}

void TPreview3D::FormPaint() {
  // Runs before the back-end check, so the queues are drained even when no back-end exists.
  ApplyChanges();
  if (!Renderer) return;
  main_.SetCameraText(Format("%.5f,%.5f,%.5f", Renderer->CamX, Renderer->CamY, Renderer->CamZ));
  Renderer->Redraw();
}

void TPreview3D::FormActivate(bool active) {
  if (Renderer) Renderer->HandleActivate(active);
}

void TPreview3D::FormMouseUp(int x, int y) {
  if (!Renderer || !Level) return;
  const TPreviewPick pick = Renderer->PickAt(x, y);
  if (pick == ppSurface) {
    const TJKSector* sector = Renderer->SelSC;
    // IndexOf gives -1 for a sector the level no longer holds, and the check below catches that.
    const int sc = Level->sectors.IndexOf(sector);
    const int sf = Renderer->SelSF;
    // A stale surface index would make the map's look-up fail: the pick must name a surface the
    // sector still has.
    if (sc < 0 || sf < 0 || sf >= sector->surfaces.Count()) {
      PanMessage(mkWarning, kOutOfSync);
      return;
    }
    main_.GotoSurface(sc, sf);
    main_.ClearMultiselection();
  } else if (pick == ppThing) {
    const int th = Level->Things.IndexOf(Renderer->SelTH);
    if (th < 0) {
      PanMessage(mkWarning, kOutOfSync);
      return;
    }
    main_.GotoThing(th);
  }
}

void TPreview3D::FormDblClick() {
  // Only map modes 1 and 3 have a picker; any other mode ignores the double click.
  switch (main_.MapMode()) {
  case 1:
    main_.PickSurfaceMaterial();
    break;
  case 3:
    main_.PickThingTemplate();
    break;
  default:
    break;
  }
}

// ---- menu commands ----

void TPreview3D::CloseClick() {
  window_.Close();
}

void TPreview3D::SetViewToCameraClick() {
  // The map view is moved to the eye with all three angles zero.
  if (Renderer) main_.SetViewCamera(Renderer->CamX, Renderer->CamY, Renderer->CamZ, 0, 0, 0);
}

void TPreview3D::ToggleFullyLitClick() {
  FullyLit = !FullyLit;
  // A full rebuild is needed for the new lighting to reach the display lists.
  RebuildKeepingCamera();
}

void TPreview3D::OptionsClick() {
  // Rebuilds only when the dialog reports true.
  if (main_.ShowPreviewOptions()) RebuildKeepingCamera();
}

} // namespace mox
