#pragma once
// Generated levels for the JKL reader's round trips and benchmarks: a grid of box sectors, each
// joined to its neighbour along x by a pair of adjoined walls, with things, COGs, lights and
// layers. Everything the file holds is chosen so that it survives a write and a read exactly:
// names in upper case (the reader upper-cases), coordinates and lights with few decimals,
// texture scales that follow the scale bits, sector vertices in the order of their first use,
// and the mirror bit as the texture coordinates imply.

#include "level/model/Level.h"
#include "level/geometry/TextureMapping.h"

#include <string>

namespace mox::testing {

struct TGeneratedLevelOptions {
  int nx = 3;        // sectors along x (each joined to the next)
  int ny = 2;        // rows of sectors along y
  bool mots = false; // coloured corner lights and the MOTS columns
  bool cogs = true;  // a placed COG script "DOOR.COG" naming a sector, a surface and a thing
  int thingsPerSector = 1;
};

// The script GenerateLevel places: the symbols it reads, locals and messages besides.
inline const char* GeneratedCogScript() {
  return "# a door\r\n"
         "symbols\r\n"
         "message startup\r\n"
         "sector doorsec\r\n"
         "surface wall\r\n"
         "thing player\r\n"
         "float speed=1.0\r\n"
         "int tmp local\r\n"
         "end\r\n"
         "code\r\n"
         "startup:\r\n"
         "  return;\r\n"
         "end\r\n";
}

// Fills `lev` (which should be empty) with the generated level.
inline void GenerateLevel(TJKLevel& lev, const TGeneratedLevelOptions& o = {}) {
  lev.SetDefaultHeader();
  lev.Version = 1;
  lev.Gravity = 3.5;
  lev.CeilingSkyZ = 20.0;
  lev.HorizonDistance = 150.0;
  lev.HorizonPixelsPerRev = 1024.0;
  lev.HorizonSkyOffset = {1.5, 2.25};
  lev.CeilingSkyOffset = {0.5, 0.75};
  lev.MipMapDistances = {1.5, 2.5, 3.5, 4.5};
  lev.LODDistances = {0.25, 0.5, 0.75, 1.25};
  lev.PerspectiveDistance = 2.5;
  lev.GouraudDistance = 3.5;
  lev.MotsFormat = o.mots;
  lev.AddLayer("DEFAULT");
  lev.AddLayer("UPPER");

  const double size = 4.0;
  const char* materials[] = {"DFLT.MAT", "00TGREY.MAT", "STONE.MAT"};
  const int scaleBits[] = {0x0, 0x10, 0x20, 0x40};
  const float scales[] = {1.0f, 2.0f, 0.5f, 0.125f};
  // Corners of the six faces, counter-clockwise seen from inside: floor, ceiling, the walls at
  // min y, max y, min x, max x.
  const int faces[6][4][3] = {
      {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}};

  int n = 0;
  for (int j = 0; j < o.ny; ++j) {
    for (int i = 0; i < o.nx; ++i, ++n) {
      TJKSector* s = lev.sectors.Add(lev.NewSector());
      s->Flags = (n % 3) * 0x40;
      s->Ambient = 0.25 * (n % 5);
      s->ExtraLight = 0.5 * (n % 2);
      s->ColorMap = n % 4 == 3 ? "SKY.CMP" : "DFLT.CMP";
      s->Tint = {0.125 * (n % 3), 0.25, 0.5};
      if (n % 2 == 1) {
        s->Sound = "DRIP.WAV";
        s->Volume = 0.75;
      }
      s->Layer = n % 2;
      const double x0 = i * size, y0 = j * size * 2.0, z0 = 0.0;
      for (int f = 0; f < 6; ++f) {
        TJKSurface* sf = s->surfaces.Add(s->NewSurface());
        const int k = (n + f) % 4;
        sf->Material = materials[(n + f) % 3];
        sf->SurfFlags = 0x4 | scaleBits[k] | (f == 0 ? 0x1 : 0);
        sf->UScale = sf->VScale = scales[k];
        sf->FaceFlags = f == 1 ? 0x2 : 0x4;
        sf->Geo = f == 1 ? 0 : 4;
        sf->Light = 3;
        sf->Tex = 1 + f % 2;
        sf->ExtraLight = 0.25 * (f % 3);
        sf->AdjoinFlags = 7;
        for (int c = 0; c < 4; ++c) {
          const int* p = faces[f][c];
          TJKVertex* v = s->AddVertex(x0 + p[0] * size, y0 + p[1] * size, z0 + p[2] * size);
          sf->AddVertex(v);
          TTXVertex* t = sf->TXVertices->GetItem(c);
          t->u = static_cast<float>(p[0] * 32 + p[2] * 16 + 0.25 * f);
          t->v = static_cast<float>(p[1] * 32 - p[2] * 8 + 0.5 * (n % 4));
          t->Intensity = static_cast<float>(0.0625 * ((n + c) % 16));
          if (o.mots) {
            t->R = static_cast<float>(0.125 * (c + 1));
            t->G = static_cast<float>(0.25 * (f % 4));
            t->B = 1.0f;
          } else {
            t->R = t->G = t->B = t->Intensity;
          }
        }
        sf->ReCalc();
        UpdateMirrorFlag(sf);
      }
      // Join to the sector before along x: its max-x wall and this min-x wall.
      if (i > 0) {
        TJKSurface* a = lev.sectors.GetItem(n - 1)->surfaces.GetItem(5);
        TJKSurface* b = s->surfaces.GetItem(4);
        a->Adjoin = b;
        b->Adjoin = a;
        a->AdjoinFlags = b->AdjoinFlags = 0x7 | ((n % 2) * 0x10);
        a->Material = b->Material = "";
      }
    }
  }

  int t = 0;
  for (int si = 0; si < lev.sectors.Count(); ++si) {
    for (int k = 0; k < o.thingsPerSector; ++k, ++t) {
      TThing* th = lev.Things.Add(lev.NewThing());
      th->Template = t % 2 ? "GHOST" : "WALKPLAYER";
      const TJKSector* s = lev.sectors.GetItem(si);
      th->X = s->vertices.GetItem(0)->x + 1.0 + 0.5 * k;
      th->Y = s->vertices.GetItem(0)->y + 1.5;
      th->Z = 0.25;
      th->PCH = 0.0;
      th->YAW = 90.0 * (t % 4);
      th->ROL = 0.5;
      th->Sec = t % 7 == 6 ? nullptr : lev.sectors.GetItem(si);
      th->layer = t % 2;
      th->AddValue("THINGFLAGS", "0X400");
      if (t % 3 == 0) th->AddValue("FRAME", "(1/2/3:0/90/0)");
    }
  }

  if (o.cogs && lev.sectors.Count() > 1 && lev.Things.Count() > 0) {
    TCOG* cog = lev.Cogs.Add(std::make_unique<TCOG>());
    cog->FileName = "DOOR.COG";
    const char* symbols[] = {"sector doorsec", "surface wall", "thing player", "float speed"};
    const char* texts[] = {"1", "3", "0", "2.5"};
    for (int k = 0; k < 4; ++k) {
      std::unique_ptr<TCOGValue> v = ParseCOGSymbolLine(symbols[k]);
      v->Val(texts[k]);
      v->Resolve(lev);
      cog->vals.Add(std::move(v));
    }
  }

  for (int k = 0; k < 3; ++k) {
    TMoxLight* l = lev.Lights.Add(lev.NewLight());
    l->X = 1.0 + k;
    l->Y = 2.0;
    l->Z = 0.5 * k;
    l->Intensity = 4.5 + k;
    l->RGBIntensity = static_cast<float>(l->Intensity);
    l->Range = 3.0;
    l->Layer = k % 2;
  }

  lev.RenumSecs();
  lev.RenumThings();
  for (TJKSector* s : lev.sectors)
    s->Renumber();
}

} // namespace mox::testing
