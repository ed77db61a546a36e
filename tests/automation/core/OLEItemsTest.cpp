/*
 * Tests the scripting wrappers that TOLELevel hands out for sectors, surfaces, things, lights and
 * COGs, checking each wrapper call against the fixture's raw level structures. Each test takes
 * wrappers through Held(...), calls their getters and setters, and compares the results with
 * fields read straight from Level. Setters change the data at once, but the notification log and
 * main->Changed move only when Update is called. Bad input never changes the level: an
 * out-of-range index throws EListError, a bad value throws EMoxError with a message naming the
 * field, and a wrapper whose item is gone throws EObjectGone.
 */
#include "AutomationFixture.h"

#include "automation/core/OLECOG.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"

#include "../../level/FileFixtures.h"
#include "../../level/TextureCoordinates.h"
#include "level/geometry/TextureMapping.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

namespace mox::test {
namespace {

using OLEItemsTest = AutomationTest;

// Writes change the level without undo or notification; Update notifies as the editor's own
// commands do.
TEST_F(OLEItemsTest, WritesWaitForUpdate) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(0));
  auto surface = Held(lvl.GetSurface(0, 1));
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(0));
  auto cog = Held(lvl.GetCOG(0));
  // Empties the notification log so that only the calls made below are compared.
  ClearLog();
  sector->Set_Ambient(7);
  surface->Set_Material("x.mat");
  thing->SetXYZ(4, 5, 6);
  light->Set_Range(9);
  cog->SetValueName(3, "count");
  // Five setters on five kinds of item leave no log entry and do not mark the document changed.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(main->Changed);

  sector->Update();
  surface->Update();
  surface->UpdateSector();
  thing->Update();
  light->Update();
  cog->Update();
  // Sector Update gives one P.SectorChanged/Invalidate pair, and the two surface calls add one
  // more pair between them. The thing gives P.ThingChanged and Invalidate, the light only
  // Invalidate, and the COG UpdateCog with its index. That makes the 2+2+2+1+1 = 8 entries
  // expected here.
  const std::vector<std::string> expected{"P.SectorChanged", "Invalidate",     "P.SectorChanged",
                                          "Invalidate",      "P.ThingChanged", "Invalidate",
                                          "Invalidate",      "UpdateCog 0"};
  EXPECT_EQ(log, expected);
  // Changed is set by the Updates, since it was still false after the plain writes.
  EXPECT_TRUE(main->Changed);
}

// Update on every surface, nothing changed, gives back every coordinate of the game's mappings;
// after a scale or the mirror bit set through the wrapper, the coordinates follow it.
TEST_F(OLEItemsTest, SurfaceUpdateKeepsTheTextureAndFollowsItsScale) {
  // PPU is set before the mapping, so the game-like coordinates are laid out at 320 per unit.
  Level->PPU = 320;
  moxtest::MapLikeTheGame(Level->sectors[0]);
  // Snapshots every surface's coordinates in sector-then-surface order; the check below walks the
  // same order with k.
  std::vector<std::vector<moxtest::UV>> read;
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* f : s->surfaces)
      read.push_back(moxtest::UVs(f));
  // Each surface gets a freshly obtained wrapper and an Update with nothing changed.
  for (int sc = 0; sc < Level->sectors.Count(); ++sc)
    for (int sf = 0; sf < Level->sectors[sc]->surfaces.Count(); ++sf)
      Held(Lvl().GetSurface(sc, sf))->Update();
  size_t k = 0;
  for (const TJKSector* s : Level->sectors)
    for (const TJKSurface* f : s->surfaces)
      EXPECT_EQ(moxtest::UVs(f), read[k++]);

  auto w = Held(Lvl().GetSurface(0, 1));
  TJKSurface* f = Level->sectors[0]->surfaces[1];
  const std::vector<moxtest::UV> was = moxtest::UVs(f);
  // Clears the mirror bit on the raw surface first, so that the wrapper's write below really turns
  // it on.
  f->SurfFlags &= ~kSurfTexMirrored;
  w->Set_UScale(f->UScale * 3);
  w->Set_SurfFlags(f->SurfFlags | kSurfTexMirrored);
  // Scale and flag writes are stored but do not move any coordinate until Update runs.
  EXPECT_EQ(moxtest::UVs(f), was); // not before Update
  w->Update();
  const std::vector<moxtest::UV> got = moxtest::UVs(f);
  for (size_t i = 0; i < was.size(); ++i) {
    // Corner 0 stays put and every other corner's U offset from it is tripled, while the V offset
    // is negated by the mirror. For example, if corner 0 had (1, 1) and corner i had (2, 3),
    // corner i should become (1+3·1, 1−2) = (4, −1), within 2e-3.
    EXPECT_NEAR(got[i].first, was[0].first + 3 * (was[i].first - was[0].first), 2e-3) << i;
    EXPECT_NEAR(got[i].second, was[0].second - (was[i].second - was[0].second), 2e-3) << i;
  }
  // A second Update with nothing changed gives exactly the same coordinates, so Update does not
  // compound the scale or the mirror.
  w->Update();
  EXPECT_EQ(moxtest::UVs(f), got);
}

TEST_F(OLEItemsTest, SectorValues) {
  auto s = Held(Lvl().GetSector(0));
  TJKSector* sec = Level->sectors[0];
  // The expected values are those of the fixture's sector 0, which has 8 vertices and 6 surfaces.
  EXPECT_EQ(s->Get_NVertices(), 8);
  EXPECT_EQ(s->Get_NSurfaces(), 6);
  EXPECT_EQ(s->Get_Flags(), 0x40);
  EXPECT_EQ(s->Get_Ambient(), 2.5);
  EXPECT_EQ(s->Get_ExtraLight(), 0.25);
  EXPECT_EQ(s->Get_ColorMap(), "mine.cmp");
  EXPECT_EQ(s->Get_Sound(), "drip.wav");
  EXPECT_EQ(s->Get_Volume(), 0.75);
  EXPECT_EQ(s->Get_Layer(), 1);
  EXPECT_EQ(s->Get_Tinx_R(), 0.5);
  EXPECT_EQ(s->Get_Tinx_G(), 0.25);
  EXPECT_EQ(s->Get_Tinx_B(), 0.125);
  double r = 0, g = 0, b = 0;
  s->GetTint(r, g, b);
  // 0.5 + 0.25 + 0.125 = 0.875, which is exact in binary, so equality is safe here.
  EXPECT_EQ(r + g + b, 0.875);

  s->Set_Flags(3);
  s->Set_Ambient(1.5);
  s->Set_ExtraLight(2.5);
  s->Set_ColorMap("b.cmp");
  s->Set_Sound("hum.wav");
  s->Set_Volume(0.5);
  s->Set_Layer(0);
  s->SetTint(0.1, 0.2, 0.3);
  // Each setter writes straight into the matching TJKSector field, with no Update needed.
  EXPECT_EQ(sec->Flags, 3);
  EXPECT_EQ(sec->Ambient, 1.5);
  EXPECT_EQ(sec->ExtraLight, 2.5);
  EXPECT_EQ(sec->ColorMap, "b.cmp");
  EXPECT_EQ(sec->Sound, "hum.wav");
  EXPECT_EQ(sec->Volume, 0.5);
  EXPECT_EQ(sec->Layer, 0);
  EXPECT_EQ(sec->Tint.R, 0.1);
  EXPECT_EQ(sec->Tint.G, 0.2);
  EXPECT_EQ(sec->Tint.B, 0.3);
}

TEST_F(OLEItemsTest, SectorVertices) {
  auto s = Held(Lvl().GetSector(0));
  TJKSector* sec = Level->sectors[0];
  double x = 0, y = 0, z = 0;
  s->GetVertex(6, x, y, z);
  EXPECT_EQ(sec->vertices[6]->x, x);
  EXPECT_EQ(sec->vertices[6]->y, y);
  EXPECT_EQ(sec->vertices[6]->z, z);
  // SetVertex writes the sector vertex itself, so only z moves, by 2.
  s->SetVertex(6, x, y, z + 2);
  EXPECT_EQ(sec->vertices[6]->z, z + 2);
  // Adding never merges; finding gives the first within 1e-4.
  EXPECT_EQ(s->AddVertex(5, 5, 5), 8);
  EXPECT_EQ(s->AddVertex(5, 5, 5), 9);
  // Both coordinates are 5e-5 away, which is inside 1e-4, and the first of the two equal vertices
  // (8) is returned.
  EXPECT_EQ(s->FindVertex(5.00005, 5, 4.99995), 8);
  // 2e-4 off is outside the tolerance, so no vertex is found and the answer is -1.
  EXPECT_EQ(s->FindVertex(5.0002, 5, 5), -1);
  // 8 original vertices plus the two added ones give 10.
  EXPECT_EQ(s->Get_NVertices(), 10);
  // A vertex used by three surfaces: each of them loses that corner.
  TJKVertex* v = sec->vertices[0];
  // Records each surface's corner count and how many surfaces use vertex 0, so the loss can be
  // measured afterwards.
  std::vector<int> counts;
  int users = 0;
  for (TJKSurface* f : sec->surfaces) {
    counts.push_back(f->VertexCount());
    if (f->Vertices->IndexOf(v) >= 0) ++users;
  }
  // The test relies on vertex 0 being shared by exactly three surfaces; stopping here keeps the
  // later count meaningful.
  ASSERT_EQ(users, 3);
  s->DeleteVertex(0);
  int lost = 0;
  for (int i = 0; i < sec->surfaces.Count(); ++i) {
    TJKSurface* f = sec->surfaces[i];
    // Sums each surface's drop in corners; the total must equal the three users.
    lost += counts[static_cast<size_t>(i)] - f->VertexCount();
    // The texture-vertex list shrinks in step with the corner list on every surface.
    EXPECT_EQ(f->TXVertices->Count(), f->VertexCount());
  }
  EXPECT_EQ(lost, 3);
  // 10 − 1 = 9 vertices remain, renumbered 0 to 8 without a gap.
  EXPECT_EQ(sec->vertices.Count(), 9);
  EXPECT_EQ(sec->vertices[0]->num, 0);
  EXPECT_EQ(sec->vertices[8]->num, 8);
  // Index 9 is now one past the end, so every vertex access with it throws.
  EXPECT_THROW(s->GetVertex(9, x, y, z), EListError);
  EXPECT_THROW(s->SetVertex(-1, 0, 0, 0), EListError);
  EXPECT_THROW(s->DeleteVertex(9), EListError);
}

TEST_F(OLEItemsTest, SectorSurfaces) {
  auto s = Held(Lvl().GetSector(1));
  TJKSector* sec = Level->sectors[1];
  // Appended with the count as its number, the sector not renumbered.
  sec->surfaces[0]->num = 42;
  // With 6 surfaces the new one gets index 6 and num 6. Surface 0 keeps the planted 42, which
  // proves nothing else was renumbered.
  EXPECT_EQ(s->AddSurface(), 6);
  EXPECT_EQ(sec->surfaces[6]->num, 6);
  EXPECT_EQ(sec->surfaces[6]->VertexCount(), 0);
  EXPECT_EQ(sec->surfaces[0]->num, 42);
  // Inserted, the sector renumbered.
  TJKSurface* second = sec->surfaces[1];
  // Inserting at 1 shifts the old surface 1 to index 2 with num 2. Surface 0 going back from 42 to
  // 0 proves the whole sector was renumbered.
  EXPECT_EQ(s->InsertSurface(1), 1);
  EXPECT_EQ(sec->surfaces[2], second);
  EXPECT_EQ(second->num, 2);
  EXPECT_EQ(sec->surfaces[0]->num, 0);
  // The sector now holds 7 surfaces, so 9 lies beyond the end and is refused.
  EXPECT_THROW(s->InsertSurface(9), EListError);
  // 6 + 1 added + 1 inserted = 8.
  EXPECT_EQ(s->Get_NSurfaces(), 8);
  // A new surface without corners survives its Update.
  auto fresh = Held(s->GetSurface(7));
  fresh->Update();
  EXPECT_EQ(fresh->Get_Nvertices(), 0);
  // Index 8 equals the count, which is one past the last surface.
  EXPECT_THROW(s->GetSurface(8), EListError);
}

TEST_F(OLEItemsTest, SurfaceValues) {
  auto f = Held(Lvl().GetSurface(0, 2));
  TJKSurface* sf = Level->sectors[0]->surfaces[2];
  // Writes the raw flags and reads them through the wrapper, then works the other way round below.
  sf->AdjoinFlags = 1;
  sf->SurfFlags = 2;
  sf->FaceFlags = 3;
  int a = 0, s = 0, c = 0;
  f->GetFlags(a, s, c);
  // Packs the three flags as decimal digits: 1, 2, 3 give 123.
  EXPECT_EQ(a * 100 + s * 10 + c, 123);
  f->SetFlags(4, 5, 6);
  EXPECT_EQ(sf->AdjoinFlags * 100 + sf->SurfFlags * 10 + sf->FaceFlags, 456);
  // Writing FaceFlags leaves the adjoin flags.
  f->Set_FaceFlags(9);
  EXPECT_EQ(f->Get_FaceFlags(), 9);
  EXPECT_EQ(f->Get_AdjoinFlags(), 4);
  f->Set_AdjoinFlags(7);
  f->Set_SurfFlags(8);
  EXPECT_EQ(sf->AdjoinFlags, 7);
  EXPECT_EQ(f->Get_SurfFlags(), 8);
  f->SetGeoLightTex(1, 2, 3);
  f->GetGeoLightTex(a, s, c);
  EXPECT_EQ(a * 100 + s * 10 + c, 123);
  EXPECT_EQ(f->Get_Geo(), 1);
  EXPECT_EQ(f->Get_Light(), 2);
  EXPECT_EQ(f->Get_Tex(), 3);
  EXPECT_EQ(f->Get_Material(), "wall2.mat");
  f->Set_Material("new.mat");
  EXPECT_EQ(sf->Material, "new.mat");
  EXPECT_EQ(f->Get_ExtraLight(), 1.0);
  f->Set_ExtraLight(0.5);
  EXPECT_EQ(sf->ExtraLight, 0.5);
  // TXScale reads U and writes both; VScale alone changes only V.
  f->Set_TXScale(2.0);
  EXPECT_EQ(f->Get_UScale(), 2.0);
  EXPECT_EQ(f->Get_VScale(), 2.0);
  f->Set_VScale(3.0);
  EXPECT_EQ(f->Get_TXScale(), 2.0);
  // VScale is stored as a single, so it is compared with 3.0f, and TXScale still reads the U scale
  // of 2.0.
  EXPECT_EQ(sf->VScale, 3.0f);
  f->Set_UScale(0.5);
  EXPECT_EQ(sf->UScale, 0.5f);
  // Singles refuse the client's numbers beyond their range, rather than storing another.
  EXPECT_EQ(moxtest::ErrorOf([&] { f->Set_UScale(1e300); }),
            "Not a valid number: 1e+300 is too large for the level's files");
  EXPECT_EQ(sf->UScale, 0.5f);
  // The largest writable number is accepted and stored as its single value.
  f->Set_UScale(MaxWritableNumber);
  EXPECT_EQ(sf->UScale, static_cast<float>(MaxWritableNumber));
  double x = 0, y = 0, z = 0;
  // The normal getters only report the stored normal; they are checked field by field.
  f->GetNormal(x, y, z);
  EXPECT_EQ(x, sf->normal.x);
  EXPECT_EQ(y, sf->normal.y);
  EXPECT_EQ(z, sf->normal.z);
  EXPECT_EQ(f->Get_NormalX(), sf->normal.x);
  EXPECT_EQ(f->Get_NormalY(), sf->normal.y);
  EXPECT_EQ(f->Get_NormalZ(), sf->normal.z);
  EXPECT_EQ(f->Get_Nvertices(), 4);
}

TEST_F(OLEItemsTest, SurfaceAdjoin) {
  TOLELevel& lvl = Lvl();
  // Surface 5 of sector 0 is a portal into surface 4 of sector 1; surface 1 of sector 0 is a plain
  // wall.
  auto portal = Held(lvl.GetSurface(0, 5));
  auto wall = Held(lvl.GetSurface(0, 1));
  TJKSurface* a = Level->sectors[0]->surfaces[5];
  TJKSurface* b = Level->sectors[1]->surfaces[4];
  int sc = 0, sf = 0;
  portal->GetAdjoin(sc, sf);
  EXPECT_EQ(sc, 1);
  EXPECT_EQ(sf, 4);
  EXPECT_EQ(portal->GetAdjoinSC(), 1);
  EXPECT_EQ(portal->GetAdjoinSF(), 4);
  wall->GetAdjoin(sc, sf);
  EXPECT_EQ(sc, -1);
  EXPECT_EQ(sf, -1);
  EXPECT_EQ(wall->GetAdjoinSC(), -1);
  EXPECT_EQ(wall->GetAdjoinSF(), -1);
  // Sector -1 unadjoins both sides as the editor's Unadjoin does: no one-sided adjoin is left
  // for the JKL save to refuse, and both surfaces get the unadjoined flags.
  ClearLog();
  portal->SetAdjoin(-1, 0);
  EXPECT_EQ(a->Adjoin, nullptr);
  EXPECT_EQ(b->Adjoin, nullptr);
  // The portal side gets adjoin flags 3 once unadjoined.
  EXPECT_EQ(a->AdjoinFlags, 3);
  for (const TJKSurface* f : {a, b})
    EXPECT_EQ(f->SurfFlags * 100 + f->FaceFlags * 10 + f->Geo, 444);
  // One P.SectorChanged/Invalidate pair is logged for each side's sector.
  EXPECT_EQ(log, (std::vector<std::string>{"P.SectorChanged", "Invalidate", "P.SectorChanged",
                                           "Invalidate"}));
  // Without an adjoin it does nothing.
  portal->SetAdjoin(-1, -1);
  EXPECT_EQ(a->Adjoin, nullptr);
  // A positive pair links this side only.
  portal->SetAdjoin(1, 4);
  EXPECT_EQ(a->Adjoin, b);
  EXPECT_EQ(b->Adjoin, nullptr);
  // Refused pairs: surface 6 is past sector 1's six surfaces, sector 2 does not exist, and surface
  // -1 does not name a surface when the sector is real.
  EXPECT_THROW(wall->SetAdjoin(1, 6), EListError);
  EXPECT_THROW(wall->SetAdjoin(2, 0), EListError);
  EXPECT_THROW(wall->SetAdjoin(1, -1), EListError);
  // Other negative sectors name none.
  for (int sc : {-2, -5, INT_MIN}) {
    try {
      // Only -1 has a meaning among negative sectors; these must throw with the message below.
      portal->SetAdjoin(sc, 0);
      ADD_FAILURE() << sc;
    } catch (const EMoxError& e) {
      EXPECT_EQ(std::string(e.what()), "Not a valid adjoin: sector " + std::to_string(sc) +
                                           " does not exist; -1 removes the adjoin");
    }
  }
  // The refused calls left the one-sided link from a to b as it was.
  EXPECT_EQ(a->Adjoin, b);
  EXPECT_EQ(Level->sectors[0]->surfaces[1]->Adjoin, nullptr);
}

// Numbered values outside what the game draws or the level holds are refused with a message
// naming the field and its range, before anything changes.
TEST_F(OLEItemsTest, ModesAndLayersOutOfRangeAreRefused) {
  TOLELevel& lvl = Lvl();
  auto f = Held(lvl.GetSurface(0, 1));
  const TJKSurface* sf = Level->sectors[0]->surfaces[1];
  // Fails the test if the call returns, and otherwise checks the exact message it threw.
  const auto refused = [](const std::function<void()>& call, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const EMoxError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  };
  // The upper limits 5, 5 and 3 are accepted, then reset to 0 so the unchanged state can be
  // checked.
  f->SetGeoLightTex(5, 5, 3);
  f->SetGeoLightTex(0, 0, 0);
  // All three modes are wrong, but only the geometry mode is named, since it is checked first.
  refused([&] { f->SetGeoLightTex(99, -7, INT_MIN); },
          "Not a valid surface mode: the geometry mode must be 0 to 5, not 99");
  refused([&] { f->SetGeoLightTex(4, 6, 1); },
          "Not a valid surface mode: the lighting mode must be 0 to 5, not 6");
  refused([&] { f->SetGeoLightTex(4, 3, 4); },
          "Not a valid surface mode: the texturing mode must be 0 to 3, not 4");
  // Still 0, 0, 0 from the reset above: no refused call wrote part of its values.
  EXPECT_EQ(sf->Geo * 100 + sf->Light * 10 + sf->Tex, 0);

  // The fixture's level has the layers 0 and 1.
  auto sector = Held(lvl.GetSector(0));
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(0));
  // Snapshots the three layers so that the refused calls can be shown to have changed nothing.
  const int before[] = {Level->sectors[0]->Layer, Level->Things[0]->layer, Level->Lights[0]->Layer};
  refused([&] { sector->Set_Layer(-5); },
          "Not a valid layer: layer -5 does not exist: the layers are 0 to 1");
  refused([&] { thing->Set_layer(9999); },
          "Not a valid layer: layer 9999 does not exist: the layers are 0 to 1");
  refused([&] { light->Set_Layer(2); },
          "Not a valid layer: layer 2 does not exist: the layers are 0 to 1");
  EXPECT_EQ(Level->sectors[0]->Layer, before[0]);
  EXPECT_EQ(Level->Things[0]->layer, before[1]);
  EXPECT_EQ(Level->Lights[0]->Layer, before[2]);
  sector->Set_Layer(1);
  thing->Set_layer(1);
  light->Set_Layer(0);
  // Valid layers are taken: 1, 1 and 0 pack as 110.
  EXPECT_EQ(Level->sectors[0]->Layer * 100 + Level->Things[0]->layer * 10 + Level->Lights[0]->Layer,
            110);
}

TEST_F(OLEItemsTest, SurfaceCorners) {
  auto f = Held(Lvl().GetSurface(0, 0));
  TJKSector* sec = Level->sectors[0];
  TJKSurface* sf = sec->surfaces[0];
  // A corner is reported as the index of its vertex in the sector's vertex list.
  EXPECT_EQ(f->GetVertex(2), sec->vertices.IndexOf(sf->Vertices->GetItem(2)));
  f->SetVertex(2, 7);
  EXPECT_EQ(sf->Vertices->GetItem(2), sec->vertices[7]);
  EXPECT_EQ(f->GetVertex(2), 7);
  // Inserting vertex 6 at corner 1 raises the corners from 4 to 5, and the texture-vertex list
  // grows with it.
  f->InsertVertex(1, 6);
  EXPECT_EQ(f->Get_Nvertices(), 5);
  EXPECT_EQ(sf->TXVertices->Count(), 5);
  EXPECT_EQ(f->GetVertex(1), 6);
  f->SetVertexUV(1, 1.5, 2.5);
  f->SetVertexLight(1, 0.75);
  f->SetVertexRGB(1, 0.25, 0.5, 1.0);
  double u = 0, v = 0;
  f->GetVertexUV(1, u, v);
  EXPECT_EQ(u, 1.5);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(f->GetVertexU(1), 1.5);
  EXPECT_EQ(f->GetVertexV(1), 2.5);
  EXPECT_EQ(f->GetVertexLight(1), 0.75);
  double r = 0, g = 0, b = 0;
  f->GetVertexRGB(1, r, g, b);
  // 0.25·100 + 0.5·10 + 1.0 = 31.0.
  EXPECT_EQ(r * 100 + g * 10 + b, 31.0);
  EXPECT_EQ(f->GetVertexR(1), 0.25);
  EXPECT_EQ(f->GetVertexG(1), 0.5);
  EXPECT_EQ(f->GetVertexB(1), 1.0);
  // Stored as singles.
  f->SetVertexUV(0, 0.1, 0.2);
  // 0.1 is stored as a single, so it reads back as the double value of 0.1f, not 0.1.
  EXPECT_EQ(f->GetVertexU(0), static_cast<double>(0.1f));
  f->DeleteVertex(1);
  EXPECT_EQ(f->Get_Nvertices(), 4);
  EXPECT_EQ(sf->TXVertices->Count(), 4);
  // The deleted corner's UV of 1.5 is no longer at position 1.
  EXPECT_NE(f->GetVertexU(1), 1.5);
  // With 4 corners, corner index 4 is out of range, and so are sector vertex 8 (the sector has 8),
  // insertion position 6, vertex -1, corner -1 and corner 9.
  for (auto call : std::vector<std::function<void()>>{
           [&] { f->GetVertex(4); }, [&] { f->SetVertex(0, 8); }, [&] { f->InsertVertex(6, 0); },
           [&] { f->InsertVertex(0, -1); }, [&] { f->DeleteVertex(4); }, [&] { f->GetVertexU(-1); },
           [&] { f->SetVertexRGB(4, 0, 0, 0); }, [&] { f->GetVertexLight(9); }})
    EXPECT_THROW(call(), EListError);
  // The refused calls left the corner count at 4.
  EXPECT_EQ(f->Get_Nvertices(), 4);
}

TEST_F(OLEItemsTest, ThingValues) {
  auto t = Held(Lvl().GetThing(0));
  TThing* th = Level->Things[0];
  double x = 0, y = 0, z = 0;
  t->GetXYZ(x, y, z);
  // 0.5·100 + 0.25·10 + 0.125 = 52.625.
  EXPECT_EQ(x * 100 + y * 10 + z, 52.625);
  EXPECT_EQ(t->Get_X(), 0.5);
  EXPECT_EQ(t->Get_Y(), 0.25);
  EXPECT_EQ(t->Get_Z(), 0.125);
  t->SetXYZ(1, 2, 3);
  EXPECT_EQ(th->X * 100 + th->Y * 10 + th->Z, 123);
  t->GetOrient(x, y, z);
  // The fixture's orientation is 10, 20, 30, packed as 1000 + 200 + 30 = 1230.
  EXPECT_EQ(x * 100 + y * 10 + z, 1230);
  EXPECT_EQ(t->Get_PCH(), 10);
  EXPECT_EQ(t->Get_YAW(), 20);
  EXPECT_EQ(t->Get_ROL(), 30);
  t->SetOrient(4, 5, 6);
  EXPECT_EQ(th->PCH * 100 + th->YAW * 10 + th->ROL, 456);
  EXPECT_EQ(t->Get_Template(), "ky");
  t->Set_Template("bryar");
  EXPECT_EQ(th->Template, "bryar");
  EXPECT_EQ(t->Get_layer(), 1);
  t->Set_layer(0);
  EXPECT_EQ(th->layer, 0);
  // The sector: a position, −1 for none.
  EXPECT_EQ(t->Get_Sector(), 0);
  t->Set_Sector(1);
  EXPECT_EQ(th->Sec, Level->sectors[1]);
  EXPECT_EQ(t->Get_Sector(), 1);
  t->Set_Sector(-1);
  EXPECT_EQ(th->Sec, nullptr);
  EXPECT_EQ(t->Get_Sector(), -1);
  // The level has sectors 0 and 1 only, so 2 is refused, and so is any negative number other than
  // -1.
  EXPECT_THROW(t->Set_Sector(2), EListError);
  EXPECT_THROW(t->Set_Sector(-5), EListError);
  // The refused calls left the thing without a sector.
  EXPECT_EQ(th->Sec, nullptr);
}

TEST_F(OLEItemsTest, ThingTemplateValues) {
  auto t = Held(Lvl().GetThing(0));
  TThing* th = Level->Things[0];
  std::string name, data;
  t->GetValue(0, name, data);
  EXPECT_EQ(name, "thingflags");
  EXPECT_EQ(data, "0x4");
  EXPECT_EQ(t->GetValueName(1), "frame");
  EXPECT_EQ(t->GetValueData(1), "(1/2/3:0/90/0)");
  EXPECT_EQ(t->Get_NValues(), 2);
  // Parsed anew: the types follow from the name.
  t->SetValue(0, "frame", "(0/0/0:0/0/0)");
  EXPECT_EQ(th->vals[0]->vtype, vtFrame);
  EXPECT_EQ(th->vals[0]->tpltype, ptFrame);
  // Appended after the two values, so it gets index 2.
  EXPECT_EQ(t->AddValue("model3d", "ky.3do"), 2);
  EXPECT_EQ(th->vals[2]->tpltype, ptModel3D);
  t->InsertValue(0, "cog", "door.cog");
  EXPECT_EQ(t->GetValueName(0), "cog");
  EXPECT_EQ(th->vals[0]->tpltype, ptCog);
  // After the insert the values are cog, frame, frame, model3d; deleting index 1 leaves cog,
  // frame, model3d.
  t->DeleteValue(1);
  EXPECT_EQ(t->Get_NValues(), 3);
  EXPECT_EQ(t->GetValueName(1), "frame");
  // Index 3 equals the count of 3, so it is refused.
  EXPECT_THROW(t->GetValue(3, name, data), EListError);
  EXPECT_THROW(t->SetValue(3, "a", "b"), EListError);
  EXPECT_THROW(t->InsertValue(5, "a", "b"), EListError);
  EXPECT_THROW(t->DeleteValue(-1), EListError);
  EXPECT_EQ(t->Get_NValues(), 3);
}

TEST_F(OLEItemsTest, LightValues) {
  auto l = Held(Lvl().GetLight(1));
  TMoxLight* lt = Level->Lights[1];
  // Sets the raw colour as singles so that the getters have known values to report.
  lt->R = 0.25f;
  lt->G = 0.5f;
  lt->B = 0.75f;
  double a = 0, b = 0, c = 0;
  l->GetXYZ(a, b, c);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(l->Get_X(), 1.0);
  l->SetXYZ(2, 3, 4);
  EXPECT_EQ(l->Get_Y(), 3.0);
  EXPECT_EQ(l->Get_Z(), 4.0);
  EXPECT_EQ(lt->X, 2.0);
  l->GetRGB(a, b, c);
  // 0.25·100 + 0.5·10 + 0.75 = 30.75.
  EXPECT_EQ(a * 100 + b * 10 + c, 30.75);
  EXPECT_EQ(l->Get_R(), 0.25);
  EXPECT_EQ(l->Get_G(), 0.5);
  EXPECT_EQ(l->Get_B(), 0.75);
  l->SetRGB(1, 0, 0.5);
  EXPECT_EQ(lt->B, 0.5f);
  l->GetIntensity(a, b);
  // The first out-value is the intensity and the second the RGB intensity, as the setter's check
  // below shows.
  EXPECT_EQ(a, 3.0);
  EXPECT_EQ(b, 10.0);
  l->SetIntensity(4.5, 2.25);
  EXPECT_EQ(l->Get_Intensity(), 4.5);
  EXPECT_EQ(l->Get_RGBIntensity(), 2.25);
  EXPECT_EQ(l->Get_Range(), 2.0);
  l->Set_Range(5);
  l->Set_Layer(1);
  l->Set_Flags(1);
  // Range 5, layer 1 and flags 1 pack as 511.
  EXPECT_EQ(lt->Range * 100 + lt->Layer * 10 + lt->Flags, 511);
  EXPECT_EQ(l->Get_Layer(), 1);
  EXPECT_EQ(l->Get_Flags(), 1);
}

TEST_F(OLEItemsTest, COGValues) {
  auto c = Held(Lvl().GetCOG(0));
  TCOG* cog = Level->Cogs[0];
  EXPECT_EQ(c->Get_FileName(), "door.cog");
  c->Set_FileName("lift.cog");
  EXPECT_EQ(cog->FileName, "lift.cog");
  EXPECT_EQ(c->Get_NValues(), 4);
  // The file notation out, the editor's notation in: surface 7 is sector 1's surface 1.
  EXPECT_EQ(c->GetValue(1), "7");
  EXPECT_EQ(c->GetValueType(1), "surface");
  // "0 3" names sector 0's surface 3; with 6 surfaces in sector 0 that is 3 in file notation.
  EXPECT_TRUE(c->SetValue(1, "0 3"));
  EXPECT_EQ(c->GetValue(1), "3");
  EXPECT_EQ(cog->vals[1]->obj, Level->sectors[0]->surfaces[3]);
  // This text is not accepted for value 0, so SetValue answers false and the old "1" stays.
  EXPECT_FALSE(c->SetValue(0, "9"));
  EXPECT_EQ(c->GetValue(0), "1");
  EXPECT_EQ(c->GetValueName(2), "who");
  c->SetValueName(2, "victim");
  EXPECT_EQ(cog->vals[2]->Name, "victim");
  // The COG type changes, the value type stays, and no reference of the old kind is kept.
  const uint8_t vtype = cog->vals[2]->vtype;
  c->SetValueType(2, "sector");
  EXPECT_EQ(cog->vals[2]->cogtype, ctSector);
  EXPECT_EQ(cog->vals[2]->vtype, vtype);
  EXPECT_EQ(cog->vals[2]->obj, nullptr);
  // -1 is reported for a value that refers to nothing.
  EXPECT_EQ(c->GetValue(2), "-1");
  c->SetValueType(3, "nonsense");
  // An unrecognised type name is stored and read back as "unknown".
  EXPECT_EQ(c->GetValueType(3), "unknown");
  // Added values are typed from the keyword; a sector, surface or thing given by its number
  // refers to that item.
  EXPECT_EQ(c->AddValue("speed", "2.5", "flex"), 4);
  EXPECT_EQ(cog->vals[4]->cogtype, ctFloat);
  EXPECT_EQ(cog->vals[4]->vtype, vtFloat);
  EXPECT_EQ(c->GetValue(4), "2.5");
  c->InsertValue(0, "dest", "1", "sector");
  EXPECT_EQ(cog->vals[0]->Int, 1);
  EXPECT_EQ(cog->vals[0]->obj, Level->sectors[1]);
  EXPECT_EQ(c->GetValue(0), "1");
  // The insert moved the old value 0 to index 1; deleting index 0 brings the count back to 5.
  EXPECT_EQ(c->GetValueName(1), "room");
  c->DeleteValue(0);
  EXPECT_EQ(c->Get_NValues(), 5);
  // Index 5 equals the count of 5, and 7 is past it even for an insert.
  EXPECT_THROW(c->GetValue(5), EListError);
  EXPECT_THROW(c->SetValue(-1, "1"), EListError);
  EXPECT_THROW(c->InsertValue(7, "a", "1", "int"), EListError);
  EXPECT_THROW(c->DeleteValue(5), EListError);
  EXPECT_THROW(c->GetValueType(5), EListError);
  EXPECT_EQ(c->Get_NValues(), 5);
}

// Values a level file cannot hold (numbers that are not finite, names with a blank or a control
// character, names longer than 98 and value texts longer than 127 characters) are refused by
// every setter with the error of a bad value, and the level keeps what it had.
TEST_F(OLEItemsTest, ValuesALevelFileCannotHoldAreRefused) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(0));
  auto surface = Held(lvl.GetSurface(0, 1));
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(0));
  auto cog = Held(lvl.GetCOG(0));
  // Adds a material value at 4 and a float value at 5 so that SetValue's answer for bad text can
  // be checked on both kinds.
  ASSERT_EQ(cog->AddValue("tex", "x.mat", "material"), 4);
  ASSERT_EQ(cog->AddValue("speed", "2.5", "flex"), 5);
  // Gives the thing a frame value before the snapshot, so the snapshot includes it.
  thing->AddValue("frame", "(0/0/0:0/0/0)");
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // Snapshot of the whole level, compared after every refused call has run.
  const std::string before = DumpLevel(*Level);
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* error; // the start of the message
  };
  const Case cases[] = {
      {"sector Ambient", [&] { sector->Set_Ambient(nan); }, "Not a finite number"},
      {"sector ExtraLight", [&] { sector->Set_ExtraLight(-inf); }, "Not a finite number"},
      {"sector Volume", [&] { sector->Set_Volume(nan); }, "Not a finite number"},
      {"sector tint", [&] { sector->SetTint(0, nan, 0); }, "Not a finite number"},
      {"sector vertex", [&] { sector->SetVertex(0, inf, 0, 0); }, "Not a finite number"},
      {"sector new vertex", [&] { sector->AddVertex(0, 0, nan); }, "Not a finite number"},
      {"sector Sound", [&] { sector->Set_Sound("a b.wav"); },
       "Not a valid name: \"a b.wav\" holds a blank"},
      {"sector ColorMap", [&] { sector->Set_ColorMap("x.cmp\r"); },
       "Not a valid name: \"x.cmp\\x0D\" holds a control character"},
      {"surface Material", [&] { surface->Set_Material("a.mat\nSECTION: HEADER"); },
       "Not a valid name: \"a.mat\\x0ASECTION: HEADER\" holds a control character"},
      {"surface ExtraLight", [&] { surface->Set_ExtraLight(nan); }, "Not a finite number"},
      {"surface scale", [&] { surface->Set_TXScale(inf); }, "Not a finite number"},
      {"surface U scale", [&] { surface->Set_UScale(nan); }, "Not a finite number"},
      {"surface V scale", [&] { surface->Set_VScale(nan); }, "Not a finite number"},
      {"corner UV", [&] { surface->SetVertexUV(0, nan, 0); }, "Not a finite number"},
      {"corner light", [&] { surface->SetVertexLight(0, inf); }, "Not a finite number"},
      {"corner colour", [&] { surface->SetVertexRGB(0, 0, 0, nan); }, "Not a finite number"},
      {"thing position", [&] { thing->SetXYZ(nan, 0, 0); }, "Not a finite number"},
      {"thing orientation", [&] { thing->SetOrient(0, inf, 0); }, "Not a finite number"},
      {"thing template", [&] { thing->Set_Template("walk player"); }, "Not a valid name: "},
      {"thing value text", [&] { thing->SetValue(0, "thingflags", "0x1 0x2"); },
       "Not a valid name: "},
      {"thing value name", [&] { thing->AddValue("a=b", "1"); }, "Not a valid name: "},
      {"thing frame", [&] { thing->InsertValue(0, "frame", "(nan/0/0:0/0/0)"); },
       "Not a finite number"},
      {"light position", [&] { light->SetXYZ(0, 0, inf); }, "Not a finite number"},
      {"light colour", [&] { light->SetRGB(nan, 0, 0); }, "Not a finite number"},
      {"light intensity", [&] { light->SetIntensity(1, nan); }, "Not a finite number"},
      {"light range", [&] { light->Set_Range(inf); }, "Not a finite number"},
      {"COG file", [&] { cog->Set_FileName("my door.cog"); }, "Not a valid name: "},
      {"COG value name", [&] { cog->SetValueName(0, "a\tb"); }, "Not a valid name: "},
      {"COG new value", [&] { cog->AddValue("v", "a b.mat", "material"); }, "Not a valid name: "},
      {"COG new float", [&] { cog->InsertValue(0, "v", "nan", "flex"); }, "Not a finite number"},
      {"new COG", [&] { lvl.AddCOG("a b.cog"); }, "Not a valid name: "},
      {"master colormap", [&] { lvl.Set_MasterCMP("a b.cmp"); }, "Not a valid name: "},
      {"layer", [&] { lvl.AddLayer("two\nlines"); }, "Not a valid name: "},
      {"long sector Sound", [&] { sector->Set_Sound(std::string(2000, 's')); },
       "Not a valid name: \"ssssssssssssssssssssssssssssssssssssssss...\" is longer than 98 "
       "characters"},
      {"long sector ColorMap", [&] { sector->Set_ColorMap(std::string(99, 'c')); },
       "Not a valid name: \"cccccccccccccccccccccccccccccccccccccccc...\" is longer than 98 "
       "characters"},
      {"long surface Material", [&] { surface->Set_Material(std::string(1500, 'm')); },
       "Not a valid name: "},
      {"long thing template", [&] { thing->Set_Template(std::string(99, 't')); },
       "Not a valid name: "},
      {"long thing value name", [&] { thing->AddValue(std::string(99, 'n'), "1"); },
       "Not a valid name: "},
      {"long thing value", [&] { thing->SetValue(0, "thingflags", std::string(300, '1')); },
       "Not a valid name: \"1111111111111111111111111111111111111111...\" is longer than 127 "
       "characters"},
      {"long frame", [&] { thing->InsertValue(0, "frame", "(" + std::string(200, '1') + ")"); },
       "Not a valid name: "},
      {"long COG file", [&] { cog->Set_FileName(std::string(1 << 20, 'f')); },
       "Not a valid name: "},
      {"long COG value name", [&] { cog->SetValueName(0, std::string(99, 'v')); },
       "Not a valid name: "},
      {"long COG new value", [&] { cog->AddValue("v", std::string(300, 'x'), "material"); },
       "Not a valid name: "},
      {"long COG new int", [&] { cog->InsertValue(0, "v", std::string(16 << 20, '7'), "int"); },
       "Not a valid name: "},
      {"long new COG", [&] { lvl.AddCOG(std::string(1 << 20, 'g')); }, "Not a valid name: "},
      {"long master colormap", [&] { lvl.Set_MasterCMP(std::string(120, 'h')); },
       "Not a valid name: "},
      {"long layer", [&] { lvl.AddLayer(std::string(200, 'L')); }, "Not a valid name: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = moxtest::ErrorOf(c.set);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the expected prefix.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // A COG value that does not parse answers false, as SetValue answers for any bad text.
  EXPECT_FALSE(cog->SetValue(4, "a b.mat"));
  EXPECT_FALSE(cog->SetValue(4, "a.mat\n"));
  EXPECT_FALSE(cog->SetValue(5, "nan"));
  EXPECT_FALSE(cog->SetValue(4, std::string(300, 'x')));
  EXPECT_FALSE(cog->SetValue(5, std::string(16 << 20, '1')));
  // No refused setter, even one that failed partway through a group of values, left any change in
  // the level.
  EXPECT_TRUE(DumpLevel(*Level) == before);
  EXPECT_EQ(Level->Cogs[0]->vals[4]->AsString(), "x.mat");
  EXPECT_EQ(Level->Cogs[0]->vals[5]->AsString(), "2.5");
  // Good values are still taken, a surface value in the editor's notation of two numbers too,
  // and names and values as long as the files hold.
  sector->Set_Sound("b.wav");
  // 98 characters are accepted where 99 were refused.
  sector->Set_ColorMap(std::string(98, 'c'));
  // 127 characters are accepted where 300 were answered with false.
  EXPECT_TRUE(cog->SetValue(4, std::string(127, 'x')));
  EXPECT_TRUE(cog->SetValue(4, "b.mat"));
  EXPECT_TRUE(cog->SetValue(1, "0 3"));
}

// Every member of a wrapper whose item is gone answers so, without touching the freed item.
TEST_F(OLEItemsTest, DeadWrappersAnswerEveryMember) {
  TOLELevel& lvl = Lvl();
  auto s = Held(lvl.GetSector(1));
  auto f = Held(lvl.GetSurface(1, 0));
  auto g = Held(lvl.GetSurface(0, 0));
  // Removes sector 1 straight from the level's list rather than through the level wrapper; the
  // wrappers of that sector and of its surface must still die.
  Level->sectors.Delete(1);
  double x = 0;
  int i = 0;
  std::string n;
  // Every member throws EObjectGone, including plain reads and SetAdjoin(-1, -1), which does
  // nothing on a live surface.
  for (auto call : std::vector<std::function<void()>>{[&] { s->AddSurface(); },
                                                      [&] { s->InsertSurface(0); },
                                                      [&] { s->DeleteSurface(0); },
                                                      [&] { s->GetSurface(0); },
                                                      [&] { s->AddVertex(0, 0, 0); },
                                                      [&] { s->FindVertex(0, 0, 0); },
                                                      [&] { s->DeleteVertex(0); },
                                                      [&] { s->GetVertex(0, x, x, x); },
                                                      [&] { s->SetVertex(0, 0, 0, 0); },
                                                      [&] { s->Update(); },
                                                      [&] { s->GetTint(x, x, x); },
                                                      [&] { s->SetTint(0, 0, 0); },
                                                      [&] { s->Get_NVertices(); },
                                                      [&] { s->Set_ColorMap("a"); },
                                                      [&] { f->Update(); },
                                                      [&] { f->UpdateSector(); },
                                                      [&] { f->GetAdjoin(i, i); },
                                                      [&] { f->SetAdjoin(-1, -1); },
                                                      [&] { f->InsertVertex(0, 0); },
                                                      [&] { f->GetVertexRGB(0, x, x, x); },
                                                      [&] { f->Set_TXScale(1); },
                                                      [&] { f->Get_Nvertices(); }})
    EXPECT_THROW(call(), EObjectGone);
  // The rest of the level still answers.
  EXPECT_EQ(g->Get_Nvertices(), 4);
  // Only sector 0 remains, and its wrapper still answers normally.
  EXPECT_EQ(lvl.Get_NSectors(), 1);
}

} // namespace
} // namespace mox::test
