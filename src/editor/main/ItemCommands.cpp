// The main window's item commands: copies of lights, things and sectors and new frames at the
// cursor, deleting frames, putting things into sectors, making doors, and handing the current
// item to a COG value.

#include "editor/main/MoxMain.h"
#include "editor/ops/Doors.h"
#include "editor/ops/Frames.h"
#include "editor/ops/ItemCopies.h"
#include "editor/ops/ThingSectors.h"
#include "editor/render/Renderer.h"
#include "editor/selection/LevelLookup.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

namespace mox {

namespace {

// The selection becomes exactly the items from first to the end of a list of count items; a
// selection of one is emptied, since the one copy is the current item.
template <class Sel, class Add> void SelectCopies(Sel& sel, int first, int count, Add add) {
  sel.Clear();
  for (int i = first; i < count; ++i)
    add(sel, i);
  if (sel.Count() == 1) sel.Clear();
}

// A command whose new items the level's files could not hold is refused before anything changes,
// with the Error that names the first of them; true when it is refused.
bool Refused(const char* verb, const std::string& fault) {
  if (fault.empty()) return false;
  PanMessage(mkError, std::string("Can't ") + verb + " - " + fault);
  return true;
}

} // namespace

// ---- adding at the cursor ----

int TMoxMain::NamedNewLayer(int layer) {
  if (!Level) return layer;
  const int layers = Level->Layers.Count();
  const int named = Level->NamedLayer(layer, layers);
  if (Level->Layers.Count() != layers) FileParts.RefreshLayers(false);
  return named;
}

void TMoxMain::AddLightsAtCursor(int X, int Y) {
  TVector p;
  if (!Level || !GetCursorXYZ(X, Y, p.x, p.y, p.z)) return;
  TJKLevel& level = *Level;
  PurgeMultiselection();
  if (level.Lights.Count() == 0) {
    std::unique_ptr<TMoxLight> light = level.NewLight();
    light->X = p.x;
    light->Y = p.y;
    light->Z = p.z;
    if (Refused("add light(s)", LightFault(*light, 0))) return;
    TUndoScope undo("Add light(s)");
    light->Layer = NamedNewLayer(light->Layer);
    SaveUndoForLight(level.Lights.Add(std::move(light)), ucCreated);
    LevelChanged();
    return;
  }
  if (CurLT < 0 || CurLT >= level.Lights.Count()) return;
  const TMoxLight* cur = level.Lights.GetItem(CurLT);
  const TVector offset{p.x - cur->X, p.y - cur->Y, p.z - cur->Z};
  std::string fault;
  {
    TAddedEntry current(LTSel, LTSel.AddLT(CurLT));
    fault = LightCopiesFault(level, LTSel, offset);
  }
  if (Refused("add light(s)", fault)) return;
  TUndoScope undo("Add light(s)");
  LTSel.AddLT(CurLT);
  const int first = CopyLightsBy(level, LTSel, offset);
  SelectCopies(LTSel, first, level.Lights.Count(), [](TLTMultiSel& s, int i) { s.AddLT(i); });
  SetCurLT(first);
  LevelChanged();
}

void TMoxMain::AddThingsAtCursor(int X, int Y) {
  TVector p;
  if (!Level || !GetCursorXYZ(X, Y, p.x, p.y, p.z)) return;
  TJKLevel& level = *Level;
  PurgeMultiselection();
  if (level.Things.Count() == 0) {
    std::unique_ptr<TThing> thing = level.NewThing();
    thing->X = p.x;
    thing->Y = p.y;
    thing->Z = p.z;
    if (Refused("add thing(s)",
                ThingFault(*thing, 0, FindSectorAt(&level, p.x, p.y, p.z), level.MotsFormat)))
      return;
    TUndoScope undo("Add thing(s)");
    thing->layer = NamedNewLayer(thing->layer);
    TThing* t = level.Things.Add(std::move(thing));
    level.RenumThings();
    SaveUndoForThing(t, ucCreated);
    ThingAdded(t);
    AssignThingToSector(0);
    return;
  }
  const TThing* cur = ThingAt(CurTH);
  if (!cur) return;
  TVector offset{p.x - cur->X, p.y - cur->Y, p.z - cur->Z};
  std::string fault;
  {
    TAddedEntry current(THSel, THSel.AddTH(CurTH));
    if (NewOnFloor && THSel.Count() == 1) {
      // The copy's box stands with its lower corner on the point.
      offset.x -= cur->BBox.x1;
      offset.y -= cur->BBox.y1;
      offset.z -= cur->BBox.z1;
    }
    fault = ThingCopiesFault(level, THSel, offset);
  }
  if (Refused("add thing(s)", fault)) return;
  TUndoScope undo("Add thing(s)");
  THSel.AddTH(CurTH);
  const int first = CopyThingsBy(level, THSel, offset);
  SelectCopies(THSel, first, level.Things.Count(), [](TTHMultiSel& s, int i) { s.AddTH(i); });
  SetCurTH(first);
  View().Invalidate();
}

void TMoxMain::CopySectorsAtCursor(int X, int Y) {
  TVector p;
  if (!Level || !GetCursorXYZ(X, Y, p.x, p.y, p.z)) return;
  TJKLevel& level = *Level;
  PurgeMultiselection();
  const TJKSector* cur = SectorAt(CurSC);
  if (!cur || cur->vertices.Count() == 0) return;
  // One centre for all copies, so that a group keeps its layout on any grid.
  const TVector c = cur->vertices.GetItem(0)->AsVector();
  const TVector offset{p.x - c.x, p.y - c.y, p.z - c.z};
  const TVector& x = Renderer->GridXAxis;
  const TVector& y = Renderer->GridYAxis;
  const TVector& z = Renderer->GridNormal;
  std::string fault;
  {
    TAddedEntry current(SCSel, SCSel.AddSC(CurSC));
    fault = SectorCopiesFault(level, SCSel, c, x, y, z, offset);
  }
  if (Refused("copy sector(s)", fault)) return;
  SCSel.AddSC(CurSC);
  int first = 0;
  {
    TUndoScope undo("Copy sector(s)");
    first = CopySectorsBy(level, SCSel, c, x, y, z, offset);
  }
  SelectCopies(SCSel, first, level.sectors.Count(), [](TSCMultiSel& s, int i) { s.AddSC(i); });
  SetCurSC(first);
  View().Invalidate();
}

void TMoxMain::AddFrameAtCursor(int X, int Y) {
  TVector p;
  if (!Level || !GetCursorXYZ(X, Y, p.x, p.y, p.z)) return;
  TThing* thing = ThingAt(CurTH);
  if (!thing) return;
  // The frame and "numframes" are written on the thing's line in the JKL.
  TThing trial;
  trial.Assign(*thing);
  InsertFrame(trial, CurFR, p);
  if (Refused("add a frame",
              ThingFault(trial, thing->num, thing->Sec ? thing->Sec->num : -1, Level->MotsFormat)))
    return;
  int frame = 0;
  {
    TUndoScope undo("Add frame");
    frame = AddFrame(*thing, CurFR, p);
  }
  SetCurFR(CurTH, frame);
}

void TMoxMain::DeleteFrame(int th, int fr) {
  TThing* thing = ThingAt(th);
  if (!thing || !mox::DeleteFrame(*thing, fr)) return;
  // The value after the last frame, or the thing itself when no frame is left.
  const int last = thing->PrevFrame(thing->vals.Count());
  SetCurFR(th, last < 0 ? -1 : last + 1);
}

// ---- things to sectors ----

bool TMoxMain::AssignThingToSector(int th) {
  if (!ThingAt(th)) return false;
  return mox::AssignThingToSector(*Level, th);
}

void TMoxMain::AssignThingsToSectors() {
  if (MapMode != mmThing || !Level) return;
  PurgeMultiselection();
  int found = 0;
  {
    TAddedEntry current(THSel, ThingAt(CurTH) ? THSel.AddTH(CurTH) : -1);
    for (int i = 0; i < THSel.Count(); ++i)
      if (AssignThingToSector(THSel.GetTH(i))) ++found;
  }
  PanMessageFmt(mkInfo, "%d thing(s) layered", found);
}

// ---- doors ----

void TMoxMain::MakeDoor() {
  if (MapMode != mmThing) {
    MsgBox("You must be in Thing mode", "MOX", MB_OK);
    return;
  }
  TThing* thing = ThingAt(CurTH);
  if (!thing || !CanMakeDoor(*thing)) return;
  {
    TUndoScope undo("Make door");
    mox::MakeDoor(*Level, CurTH);
  }
  if (FileParts.RefreshCogList) FileParts.RefreshCogList();
}

// ---- COG values ----

void TMoxMain::UseItemInCog() {
  int type = 0;
  void* item = nullptr;
  switch (MapMode) {
  case mmSector:
    type = ctSector;
    item = SectorAt(CurSC);
    break;
  case mmSurface:
    type = ctSurface;
    item = SurfaceAt(CurSC, CurSF);
    break;
  case mmThing:
    type = ctThing;
    item = ThingAt(CurTH);
    break;
  default:
    return;
  }
  if (!item || !Parts.PickCOGValue) return;
  int cogIndex = -1, valueIndex = -1;
  if (!Parts.PickCOGValue(cogIndex, valueIndex, type)) return;
  // The picker's answer is checked, so a value never refers to an object of another type.
  if (cogIndex < 0 || cogIndex >= Level->Cogs.Count()) return;
  TCOG* cog = Level->Cogs.GetItem(cogIndex);
  if (valueIndex < 0 || valueIndex >= cog->vals.Count()) return;
  TCOGValue* value = cog->vals.GetItem(valueIndex);
  if (value->cogtype != type) return;
  // The item's number is written on the COG's line in the JKL, which the game reads only so long.
  if (const std::string fault =
          CogReferenceFault(*cog, cogIndex, valueIndex, item, Level->MotsFormat);
      !fault.empty()) {
    PanMessageFmt(mkError, "Can't assign the item to value %s in cog %s: %s", value->Name,
                  cog->FileName, fault);
    return;
  }
  value->obj = item;
  value->asRead = false;
  if (Parts.UpdateCog) Parts.UpdateCog(cogIndex);
  PanMessageFmt(mkInfo, "Item is assigned to value %s in cog %s", value->Name, cog->FileName);
  LevelChanged();
}

} // namespace mox
