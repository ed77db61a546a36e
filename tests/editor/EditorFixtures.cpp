/*
 * Helpers shared by the editor tests: two functions put the editor's globals into their start
 * state or free them, one renders a level as text, and one builds a small two-room level.
 * DumpLevel writes the fields of sectors, vertices, surfaces, corners, things, lights and placed
 * COGs one line each, so two dumps differ whenever a dumped field differs. No pointer is printed.
 * Adjoins, a thing's sector and COG references are written as sector IDs, surface indexes and
 * thing IDs, so a dump taken before an edit can be compared with one taken after it is undone.
 */
#include "EditorFixtures.h"

#include "../level/CubeSector.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/files/ContainerCache.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cstdio>

namespace mox::test {

namespace {
// Seventeen significant digits are enough to round-trip any double, so a change in the last bit
// shows in the dump: 0.1 prints as 0.10000000000000001.
std::string Num(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}
} // namespace

// The model cache is only initialised here, not freed. ReleaseEditorGlobals is the call that frees
// the model and container caches.
void ResetEditorGlobals() {
  ResetMessages();
  ResetSettings();
  ResetLevelHooks();
  ResetLevel();
  ResetGameMode();
  ResetTemplateLib();
  InitModelCache();
  ClearUndoBuffer();
  SetProjectDir("");
}

// This runs roughly the reset in reverse: the project folder, undo and the caches go before the
// level and the settings they were used with.
void ReleaseEditorGlobals() {
  SetProjectDir("");
  ClearUndoBuffer();
  FreeModelCache();
  FreeContainerCache();
  ResetTemplateLib();
  ResetLevelHooks();
  ResetLevel();
  ResetGameMode();
  ResetSettings();
  ResetMessages();
}

std::string DumpLevel(const TJKLevel& lev) {
  std::string out;
  std::vector<const TJKSector*> secs(lev.sectors.begin(), lev.sectors.end());
  // Sorting by ID makes the dump independent of the order of the sector list, so two levels
  // holding the same sectors in a different order dump alike.
  std::sort(secs.begin(), secs.end(), [](auto a, auto b) { return a->ID < b->ID; });
  for (const TJKSector* s : secs) {
    out += "sector " + std::to_string(s->ID) + " flags " + std::to_string(s->Flags) + " amb " +
           Num(s->Ambient) + " extra " + Num(s->ExtraLight) + " cmp " + s->ColorMap + " tint " +
           Num(s->Tint.R) + "," + Num(s->Tint.G) + "," + Num(s->Tint.B) + " snd " + s->Sound +
           " vol " + Num(s->Volume) + " layer " + std::to_string(s->Layer) + "\n";
    for (int i = 0; i < s->vertices.Count(); ++i) {
      const TJKVertex* v = s->vertices.GetItem(i);
      // A vertex whose Sector pointer names another sector is flagged rather than skipped, so a
      // broken owner link makes the before/after dumps differ.
      out += " vx " + std::to_string(i) + " " + Num(v->x) + " " + Num(v->y) + " " + Num(v->z) +
             " num " + std::to_string(v->num) + (v->Sector == s ? "" : " WRONG-OWNER") + "\n";
    }
    for (int i = 0; i < s->surfaces.Count(); ++i) {
      const TJKSurface* f = s->surfaces.GetItem(i);
      out += " sf " + std::to_string(i) + " num " + std::to_string(f->num) + " adj ";
      // An adjoin is named by the other sector's ID and the wall's index in that sector, for
      // example "1/4" for BuildTwoRooms' link from sector 0's surface 5.
      if (f->Adjoin)
        out += std::to_string(f->Adjoin->sector->ID) + "/" +
               std::to_string(f->Adjoin->sector->surfaces.IndexOf(f->Adjoin));
      else
        out += "none";
      out += " aflags " + std::to_string(f->AdjoinFlags) + " mat " + f->Material + " sflags " +
             std::to_string(f->SurfFlags) + " fflags " + std::to_string(f->FaceFlags) + " geo " +
             std::to_string(f->Geo) + " light " + std::to_string(f->Light) + " tex " +
             std::to_string(f->Tex) + " extra " + Num(f->ExtraLight) + " scale " + Num(f->UScale) +
             "," + Num(f->VScale) + " normal " + Num(f->normal.x) + "," + Num(f->normal.y) + "," +
             Num(f->normal.z) + "\n";
      for (int j = 0; j < f->VertexCount(); ++j) {
        const TTXVertex* t = f->TXVertices->GetItem(j);
        // Each corner is written as the index of its vertex in the owning sector's vertex list,
        // then its texture and light values.
        out += "  c " + std::to_string(s->vertices.IndexOf(f->Vertices->GetItem(j))) + " uv " +
               Num(t->u) + "," + Num(t->v) + " i " + Num(t->Intensity) + " rgb " + Num(t->R) + "," +
               Num(t->G) + "," + Num(t->B) + "\n";
      }
    }
  }
  for (const TThing* t : lev.Things) {
    out += "thing " + std::to_string(t->ID) + " num " + std::to_string(t->num) + " sec " +
           (t->Sec ? std::to_string(t->Sec->ID) : "none") + " tpl " + t->Template + " pos " +
           Num(t->X) + "," + Num(t->Y) + "," + Num(t->Z) + " pyr " + Num(t->PCH) + "," +
           Num(t->YAW) + "," + Num(t->ROL) + " layer " + std::to_string(t->layer) + "\n";
    for (const TTplValue* v : t->vals)
      out += " val " + v->Name + "=" + v->AsString() + " vt " + std::to_string(v->vtype) + " pt " +
             std::to_string(v->tpltype) + "\n";
  }
  for (const TMoxLight* l : lev.Lights)
    out += "light " + std::to_string(l->ID) + " pos " + Num(l->X) + "," + Num(l->Y) + "," +
           Num(l->Z) + " int " + Num(l->Intensity) + " range " + Num(l->Range) + " flags " +
           std::to_string(l->Flags) + " rgb " + Num(l->R) + "," + Num(l->G) + "," + Num(l->B) +
           " rgbi " + Num(l->RGBIntensity) + " rgbr " + Num(l->RGBRange) + " layer " +
           std::to_string(l->Layer) + "\n";
  for (int i = 0; i < lev.Cogs.Count(); ++i) {
    const TCOG* c = lev.Cogs.GetItem(i);
    out += "cog " + std::to_string(i) + " " + c->FileName + "\n";
    for (const TCOGValue* v : c->vals) {
      out += " val " + v->Name + " type " + std::to_string(v->cogtype) + " ";
      // A value that refers to a sector, surface or thing is named by ID or sector/index. Any
      // other value is written as its text.
      if (const TJKSector* s = v->ObjSector())
        out += "sector " + std::to_string(s->ID);
      else if (const TJKSurface* f = v->ObjSurface())
        out += "surface " + std::to_string(f->sector->ID) + "/" +
               std::to_string(f->sector->surfaces.IndexOf(f));
      else if (const TThing* t = v->ObjThing())
        out += "thing " + std::to_string(t->ID);
      else
        out += "= " + v->AsString();
      out += "\n";
    }
  }
  return out;
}

void BuildTwoRooms(TJKLevel& lev) {
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 1, 0, 0);
  a->Flags = 0x40;
  a->Ambient = 2.5;
  a->ExtraLight = 0.25;
  a->ColorMap = "mine.cmp";
  a->Tint = TTint{0.5, 0.25, 0.125};
  a->Sound = "drip.wav";
  a->Volume = 0.75;
  a->Layer = 1;
  b->Layer = 2;
  // k counts surfaces across both sectors, so every surface gets its own material name (wall0.mat,
  // wall1.mat and so on) and Light cycles through 1, 2 and 3.
  int k = 0;
  for (TJKSector* s : {a, b})
    for (TJKSurface* f : s->surfaces) {
      f->Material = "wall" + std::to_string(k) + ".mat";
      f->ExtraLight = k * 0.5;
      f->UScale = 2.0f;
      f->Light = 1 + k % 3;
      for (int j = 0; j < f->VertexCount(); ++j) {
        TTXVertex* t = f->TXVertices->GetItem(j);
        // For example, surface k=2, corner j=3 gets uv 35,24 and intensity 1.5, so no two corners
        // share texture data.
        t->u = static_cast<float>(k * 16 + j);
        t->v = static_cast<float>(j * 8);
        t->Intensity = 0.5f * static_cast<float>(j);
      }
      ++k;
    }
  TJKSurface* sa = a->surfaces.GetItem(5);
  TJKSurface* sb = b->surfaces.GetItem(4);
  sa->Adjoin = sb;
  sb->Adjoin = sa;
  sa->AdjoinFlags = 3;
  sb->AdjoinFlags = 3;
  // The adjoined walls have their surface, face and geometry flags cleared to 0, which the loop
  // above left at their prior values.
  sa->SurfFlags = sa->FaceFlags = sa->Geo = 0;
  sb->SurfFlags = sb->FaceFlags = sb->Geo = 0;
  // Numbering is done once both sectors and their adjoins exist. Each surface is then recalculated
  // after its sector is renumbered.
  lev.RenumSecs();
  for (TJKSector* s : lev.sectors) {
    s->Renumber();
    for (TJKSurface* f : s->surfaces)
      f->ReCalc();
  }
}

} // namespace mox::test
