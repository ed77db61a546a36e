/*
 * Checks the things, lights and COGs a TJKLevel creates. It covers the defaults that NewThing and
 * NewLight give, how a thing's template values take their types and order, and how frame values
 * are found by name. It also covers what Assign copies and what it leaves with the target. Each
 * test builds its own level, so no state passes between tests.
 */
#include "level/model/Level.h"

#include <gtest/gtest.h>

using namespace mox;

TEST(Thing, NewThingDefaults) {
  TJKLevel lev;
  auto t = lev.NewThing();
  EXPECT_EQ(t->Template, "walkplayer");
  EXPECT_TRUE(t->vals.Empty());
  EXPECT_EQ(t->Sec, nullptr);
  EXPECT_EQ(t->a3DO, nullptr);
  EXPECT_EQ(t->X + t->Y + t->Z + t->PCH + t->YAW + t->ROL, 0.0);
  EXPECT_EQ(t->BBox.x2, 0.0f);
}

TEST(Thing, ValuesTakeTheirTypesFromTheName) {
  TJKLevel lev;
  auto t = lev.NewThing();
  TTplValue* a = t->AddValue("model3d", "ky.3do");
  TTplValue* f = t->AddValue("FRAME", "(1/2/3:0/90/0)");
  // Inserting at index 0 puts this value ahead of the two already added, so the expected order is
  // b, a, f.
  TTplValue* b = t->InsertValue(0, "thingflags", "0x400");
  ASSERT_EQ(t->vals.Count(), 3);
  EXPECT_EQ(t->vals[0], b);
  EXPECT_EQ(t->vals[1], a);
  EXPECT_EQ(t->vals[2], f);
  EXPECT_EQ(a->Name, "model3d");
  EXPECT_EQ(a->tpltype, ptModel3D);
  EXPECT_EQ(a->vtype, vtString);
  EXPECT_EQ(a->String, "ky.3do");
  EXPECT_EQ(f->tpltype, ptFrame);
  EXPECT_EQ(f->vtype, vtFrame);
  EXPECT_EQ(f->String, "(1/2/3:0/90/0)");
  EXPECT_EQ(b->String, "0x400");
  // Index 5 is past the three values, so InsertValue throws EListError instead of appending.
  EXPECT_THROW(t->InsertValue(5, "x", "1"), EListError);
}

TEST(Thing, FramesAreCountedAndSteppedByName) {
  TJKLevel lev;
  auto t = lev.NewThing();
  t->AddValue("frame", "(0/0/0:0/0/0)"); // 0
  t->AddValue("type", "actor");          // 1
  t->AddValue("Frame", "(1/0/0:0/0/0)"); // 2
  t->AddValue("framex", "1");            // 3
  t->AddValue("FRAME", "(2/0/0:0/0/0)"); // 4
  // Only the three values named "frame", in any letter case, count: "framex" and "type" do not.
  EXPECT_EQ(t->Nframes(), 3);
  struct Case {
    int n, next, prev;
  };
  // Frames sit at indices 0, 2 and 4. NextFrame from any negative start gives the first (0), and
  // from 4 or beyond gives -1. PrevFrame from 0 or below gives -1, and from 99 gives the last (4).
  for (Case c : {Case{-1, 0, -1}, Case{0, 2, -1}, Case{1, 2, 0}, Case{2, 4, 0}, Case{4, -1, 2},
                 Case{5, -1, 4}, Case{99, -1, 4}, Case{-7, 0, -1}}) {
    EXPECT_EQ(t->NextFrame(c.n), c.next) << c.n;
    EXPECT_EQ(t->PrevFrame(c.n), c.prev) << c.n;
  }
  // A thing with no values has no frame to step to, so both directions give -1.
  auto empty = lev.NewThing();
  EXPECT_EQ(empty->Nframes(), 0);
  EXPECT_EQ(empty->NextFrame(-1), -1);
  EXPECT_EQ(empty->PrevFrame(0), -1);
}

TEST(Thing, AssignCopiesPlacementAndAppendsValues) {
  TJKLevel lev;
  TJKSector* sec = lev.sectors.Add(lev.NewSector());
  auto src = lev.NewThing();
  src->Template = "ky";
  src->X = 1;
  src->Y = 2;
  src->Z = 3;
  src->PCH = 10;
  src->YAW = 20;
  src->ROL = 30;
  src->layer = 4;
  src->Sec = sec;
  src->num = 9;
  src->BBox.x2 = 1;
  src->AddValue("frame", "(1/2/3:0/0/0)");
  src->AddValue("health", "100");

  auto dst = lev.NewThing();
  dst->AddValue("light", "0.5");
  // Assign copies the template, position, angles and layer. It leaves Sec, num and BBox at the
  // target's own values and keeps a distinct ID. It appends copies of the source's values after
  // the target's "light".
  dst->Assign(*src);
  EXPECT_EQ(dst->Template, "ky");
  EXPECT_EQ(dst->X + dst->Y + dst->Z, 6.0);
  EXPECT_EQ(dst->PCH, 10);
  EXPECT_EQ(dst->YAW, 20);
  EXPECT_EQ(dst->ROL, 30);
  EXPECT_EQ(dst->layer, 4);
  EXPECT_EQ(dst->Sec, nullptr);
  EXPECT_EQ(dst->num, 0);
  EXPECT_EQ(dst->BBox.x2, 0.0f);
  EXPECT_NE(dst->ID, src->ID);
  ASSERT_EQ(dst->vals.Count(), 3);
  EXPECT_EQ(dst->vals[0]->Name, "light");
  EXPECT_EQ(dst->vals[1]->Name, "frame");
  EXPECT_EQ(dst->vals[1]->tpltype, ptFrame);
  EXPECT_EQ(dst->vals[2]->String, "100");
  EXPECT_NE(dst->vals[2], src->vals[1]); // copies, not shared

  // Only the two values present when the call starts are copied, so the count goes from 2 to 4 and
  // not on.
  src->Assign(*src); // doubles the values once, without running away
  EXPECT_EQ(src->vals.Count(), 4);
}

TEST(Light, DefaultsAndCopyRule) {
  TJKLevel lev;
  auto l = lev.NewLight();
  EXPECT_EQ(l->Intensity, 10.0);
  EXPECT_EQ(l->Range, 2.0);
  EXPECT_EQ(l->R, 1.0f);
  EXPECT_EQ(l->G, 1.0f);
  EXPECT_EQ(l->B, 1.0f);
  EXPECT_EQ(l->RGBIntensity, 10.0f);
  EXPECT_EQ(l->RGBRange, 0.0);
  EXPECT_EQ(l->Flags, 0);

  auto src = lev.NewLight();
  src->X = 1;
  src->Y = 2;
  src->Z = 3;
  src->Intensity = 4;
  src->Range = 5;
  src->R = 0.1f;
  src->G = 0.2f;
  src->B = 0.3f;
  src->RGBIntensity = 6;
  src->Layer = 2;
  src->Flags = 1;
  src->RGBRange = 7;
  // A light's Assign copies intensity, range, colour, RGBIntensity and layer, but not position,
  // Flags or RGBRange.
  l->Assign(*src);
  EXPECT_EQ(l->Intensity, 4);
  EXPECT_EQ(l->Range, 5);
  EXPECT_EQ(l->R, 0.1f);
  EXPECT_EQ(l->G, 0.2f);
  EXPECT_EQ(l->B, 0.3f);
  EXPECT_EQ(l->RGBIntensity, 6.0f);
  EXPECT_EQ(l->Layer, 2);
  EXPECT_EQ(l->X + l->Y + l->Z, 0.0);
  EXPECT_EQ(l->Flags, 0);
  EXPECT_EQ(l->RGBRange, 0.0);
  EXPECT_NE(l->ID, src->ID);
}

TEST(Cog, OwnsItsValues) {
  TJKLevel lev;
  TCOG* c = lev.Cogs.Add(std::make_unique<TCOG>());
  c->FileName = "door.cog";
  auto v = std::make_unique<TCOGValue>();
  v->Name = "door";
  c->vals.Add(std::move(v));
  EXPECT_EQ(lev.Cogs[0]->vals.Count(), 1);
  // The list holds the COG through a unique_ptr, so Delete frees it along with the values it owns.
  lev.Cogs.Delete(0); // frees the COG with its values (checked by the sanitizers)
  EXPECT_TRUE(lev.Cogs.Empty());
}
