/*
 * Checks the values that COG symbols and template entries share. It covers the keyword tables that
 * map game words to COG, value and template types, and how a TValue prints and reads text by its
 * vtype. It also covers the parsers for COG symbol lines, project-file name:type=value entries and
 * template name=value pairs, frame strings, and the value lists. The COGRefTest fixture builds a
 * small level against which sector, surface and thing references are printed, resolved and parsed.
 * Recorded messages are reset around each fixture test so the warnings from resolution can be
 * counted.
 */
#include "level/model/Values.h"
#include "level/base/Exceptions.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mox;

// Lookups ignore letter case ("COG", "SURFACE"), and "flex" gives the same types as "float". An
// unknown or empty word gives COG type 0 and vtOther.
TEST(ValueKeywords, MapTheGameWordsToTheirCodes) {
  struct Case {
    const char* word;
    int cogType;
    int valueType;
  };
  const Case cases[] = {
      {"ai", ctAI, vtString},
      {"COG", ctCog, vtInteger},
      {"keyframe", ctKeyframe, vtString},
      {"Material", ctMaterial, vtString},
      {"message", ctMessage, vtString},
      {"model", ctModel, vtString},
      {"sector", ctSector, vtReference},
      {"sound", ctSound, vtString},
      {"SURFACE", ctSurface, vtReference},
      {"template", ctTemplate, vtString},
      {"thing", ctThing, vtReference},
      {"int", ctInt, vtInteger},
      {"float", ctFloat, vtFloat},
      {"flex", ctFloat, vtFloat},
      {"vector", ctVector, vtVector},
      {"string", 0, vtOther},
      {"", 0, vtOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(GetCOGType(c.word), c.cogType);
    EXPECT_EQ(GetCOGValueType(c.word), c.valueType);
  }
  // Codes with no name, such as 0 and 99, give "unknown" instead of failing.
  EXPECT_EQ(GetCOGTypeName(13), "flex");
  EXPECT_EQ(GetCOGTypeName(9), "surface");
  EXPECT_EQ(GetCOGTypeName(1), "ai");
  EXPECT_EQ(GetCOGTypeName(0), "unknown");
  EXPECT_EQ(GetCOGTypeName(99), "unknown");

  struct Tpl {
    const char* name;
    int tplType;
  };
  // Many names of spawned or attached things all give ptTemplate, and names that carry no template
  // type give ptNone.
  const Tpl tpls[] = {
      {"material", ptMaterial}, {"cog", ptCog},           {"SoundClass", ptSoundClass},
      {"puppet", ptPuppet},     {"sprite", ptSprite},     {"particle", ptParticle},
      {"model3d", ptModel3D},   {"aiclass", ptAIClass},   {"creatething", ptTemplate},
      {"explode", ptTemplate},  {"fleshhit", ptTemplate}, {"weapon", ptTemplate},
      {"WEAPON2", ptTemplate},  {"debris", ptTemplate},   {"trailthing", ptTemplate},
      {"frame", ptFrame},       {"thingflags", ptNone},   {"", ptNone},
  };
  for (const Tpl& t : tpls) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(GetTplType(t.name), t.tplType);
    // Only frame entries hold vtFrame; every other name, typed or not, is kept as a string.
    EXPECT_EQ(GetTplValueType(t.name), t.tplType == ptFrame ? vtFrame : vtString);
  }
}

// AsString picks its field by vtype. It gives the integer for vtInteger and vtReference, the
// double for vtFloat, upper-case hex with 0x for vtFlags, and the stored text for the string-like
// types. Type 8 prints nothing.
TEST(Value, PrintsByItsType) {
  TValue v;
  v.Int = 255;
  v.Double = 0.5;
  v.String = "text";
  struct Case {
    uint8_t type;
    const char* text;
  };
  const Case cases[] = {
      {vtInteger, "255"}, {vtReference, "255"}, {vtFloat, "0.5"},
      {vtFlags, "0xFF"},  {vtString, "text"},   {vtVector, "text"},
      {vtFrame, "text"},  {vtOther, "text"},    {8, ""},
  };
  for (const Case& c : cases) {
    v.vtype = c.type;
    EXPECT_EQ(v.AsString(), c.text) << int(c.type);
  }
  // Flags print the 32-bit pattern, so -1 shows as 0xFFFFFFFF, while the same Int as vtInteger
  // stays "-1".
  v.vtype = vtFlags;
  v.Int = -1;
  EXPECT_EQ(v.AsString(), "0xFFFFFFFF");
  v.vtype = vtInteger;
  EXPECT_EQ(v.AsString(), "-1");

  // Floats print up to 15 significant digits and read back through ValDouble.
  v.vtype = vtFloat;
  for (double d : {0.1, -2.5, 1.0 / 3.0, 123456.789, 1e-7, 1.5e20, 0.0, -1e300}) {
    v.Double = d;
    const std::string s = v.AsString();
    // The text must hold no comma and read back within a relative error of 1e-14; for 0.0 this
    // means exactly.
    EXPECT_EQ(s.find(','), std::string::npos) << s;
    TValue back;
    back.vtype = vtFloat;
    ASSERT_TRUE(back.Val(s)) << s;
    EXPECT_NEAR(back.Double, d, std::fabs(d) * 1e-14) << s;
  }
  v.Double = 1.0 / 3.0;
  // One third shows 15 significant digits after the leading zero.
  EXPECT_EQ(v.AsString(), "0.333333333333333");
}

TEST(Value, ReadsTextByItsType) {
  struct Case {
    uint8_t type;
    const char* text;
    bool ok;
    int32_t i;
    double d;
    const char* s;
  };
  // On success only the field of the type changes. On failure every field keeps its old value: Int
  // 7, Double 9, String "old". "4294967295" wraps into 32 bits as -1. Flags read hex with or
  // without 0x. An unknown type 9 fails.
  const Case cases[] = {
      {vtInteger, "42", true, 42, 0, "old"},
      {vtInteger, "4294967295", true, -1, 0, "old"},
      {vtInteger, "-1", true, -1, 0, "old"},
      {vtInteger, "12a", false, 7, 0, "old"},
      {vtReference, "3", true, 3, 0, "old"},
      {vtFlags, "0x1F", true, 31, 0, "old"},
      {vtFlags, "ff", true, 255, 0, "old"},
      {vtFlags, "0xZZ", false, 7, 0, "old"},
      {vtFloat, "2.5", true, 7, 2.5, ""},
      {vtFloat, "abc", false, 7, 9, ""},
      {vtString, "a b", true, 7, 9, "a b"},
      {vtFrame, "(1/2/3:0/0/0)", true, 7, 9, "(1/2/3:0/0/0)"},
      {vtOther, "", true, 7, 9, ""},
      {9, "1", false, 7, 9, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TValue v;
    v.vtype = c.type;
    v.Int = 7;
    v.Double = 9;
    v.String = "old";
    EXPECT_EQ(v.Val(c.text), c.ok);
    EXPECT_EQ(v.Int, c.i);
    // Float cases check Double; the others check String, which the integer types must leave as
    // "old".
    if (c.type == vtFloat) {
      EXPECT_EQ(v.Double, c.d);
    } else {
      EXPECT_EQ(v.String, c.s);
    }
  }
}

// TValue::Assign copies every field. TCOGValue::Assign copies only the definition: name, COG type,
// vtype and local. It clears Int, String and obj.
TEST(Value, AssignCopiesEverythingButCOGAssignOnlyTheDefinition) {
  TValue a;
  a.Name = "x";
  a.vtype = vtFloat;
  a.Int = 3;
  a.Double = 1.5;
  a.String = "s";
  TValue b;
  b.Assign(a);
  EXPECT_EQ(b.Name, "x");
  EXPECT_EQ(b.vtype, vtFloat);
  EXPECT_EQ(b.Int, 3);
  EXPECT_EQ(b.Double, 1.5);
  EXPECT_EQ(b.String, "s");

  TCOGValue sym;
  sym.Name = "door";
  sym.cogtype = ctThing;
  sym.vtype = vtReference;
  sym.local = true;
  sym.Int = 5;
  sym.String = "kept";
  // The address of a local int only gives obj a non-null value whose loss can be seen.
  int dummy = 0;
  sym.obj = &dummy;
  TCOGValue placed;
  placed.Assign(sym);
  EXPECT_EQ(placed.Name, "door");
  EXPECT_EQ(placed.cogtype, ctThing);
  EXPECT_EQ(placed.vtype, vtReference);
  EXPECT_TRUE(placed.local);
  EXPECT_EQ(placed.Int, 0);
  EXPECT_EQ(placed.String, "");
  EXPECT_EQ(placed.obj, nullptr);

  TTplValue t;
  t.Name = "model3d";
  t.String = "a.3do";
  t.tpltype = ptModel3D;
  TTplValue u;
  u.Assign(t);
  EXPECT_EQ(u.Name, "model3d");
  EXPECT_EQ(u.String, "a.3do");
  EXPECT_EQ(u.tpltype, ptModel3D);
}

// The first word is the type and the second is the name, with an optional =default. "local" in any
// case, after other key=value words, sets local. A blank or whitespace-only line gives no value.
TEST(COGSymbolLine, ParsesTypeNameDefaultAndLocal) {
  auto v = ParseCOGSymbolLine("thing player local");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Name, "player");
  EXPECT_EQ(v->cogtype, ctThing);
  EXPECT_EQ(v->vtype, vtReference);
  EXPECT_TRUE(v->local);

  v = ParseCOGSymbolLine("int count=5");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Name, "count");
  EXPECT_EQ(v->vtype, vtInteger);
  EXPECT_EQ(v->Int, 5);
  EXPECT_FALSE(v->local);

  v = ParseCOGSymbolLine("\tFlex  Speed=0.25   desc=fast LOCAL mask=0x400");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Name, "Speed");
  EXPECT_EQ(v->cogtype, ctFloat);
  EXPECT_EQ(v->Double, 0.25);
  EXPECT_TRUE(v->local);

  // A default is stored as the number only; obj stays null until the value is resolved.
  v = ParseCOGSymbolLine("sector door=-1");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Int, -1);
  EXPECT_EQ(v->obj, nullptr);

  v = ParseCOGSymbolLine("message activated");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->cogtype, ctMessage);
  EXPECT_EQ(v->vtype, vtString);

  // An unknown type word still parses, as ctUnknown with vtOther.
  v = ParseCOGSymbolLine("widget w");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->cogtype, ctUnknown);
  EXPECT_EQ(v->vtype, vtOther);

  EXPECT_FALSE(ParseCOGSymbolLine(""));
  EXPECT_FALSE(ParseCOGSymbolLine("  \t "));
}

// The name ends at the first colon and the type at the next '='. The value keeps any colons of its
// own, as "a:b.wav" shows.
TEST(COGNameTypeValue, ParsesTheProjectFileForm) {
  TCOGValue v;
  EXPECT_TRUE(ParseCOGNameTypeValue("switch:surface=12", v));
  EXPECT_EQ(v.Name, "switch");
  EXPECT_EQ(v.cogtype, ctSurface);
  EXPECT_EQ(v.vtype, vtReference);
  EXPECT_EQ(v.Int, 12);

  TCOGValue f;
  EXPECT_TRUE(ParseCOGNameTypeValue("mask:flex=0.5", f));
  EXPECT_EQ(f.Double, 0.5);

  TCOGValue s;
  EXPECT_TRUE(ParseCOGNameTypeValue("snd:sound=a:b.wav", s));
  EXPECT_EQ(s.Name, "snd");
  EXPECT_EQ(s.String, "a:b.wav");

  TCOGValue bad;
  // A value that fails to read returns false, but the name is already set.
  EXPECT_FALSE(ParseCOGNameTypeValue("n:int=abc", bad));
  EXPECT_EQ(bad.Name, "n");

  TCOGValue u;
  EXPECT_TRUE(ParseCOGNameTypeValue("x:unknown=hello", u));
  EXPECT_EQ(u.cogtype, ctUnknown);
  EXPECT_EQ(u.vtype, vtOther);
  EXPECT_EQ(u.String, "hello");
}

// The split is at the first '=', so the value may contain '='. Text with no '=' becomes the name
// with an empty value.
TEST(TplValue, ParsesNameValueAndTypesFromTheName) {
  auto v = ParseTplValue("frame=(0/0/0:0/0/0)");
  EXPECT_EQ(v->Name, "frame");
  EXPECT_EQ(v->vtype, vtFrame);
  EXPECT_EQ(v->tpltype, ptFrame);
  EXPECT_EQ(v->String, "(0/0/0:0/0/0)");

  v = ParseTplValue("Explode=+debris=x");
  EXPECT_EQ(v->Name, "Explode");
  EXPECT_EQ(v->tpltype, ptTemplate);
  EXPECT_EQ(v->vtype, vtString);
  EXPECT_EQ(v->String, "+debris=x");
  EXPECT_EQ(v->AsString(), "+debris=x");

  v = ParseTplValue("noequals");
  EXPECT_EQ(v->Name, "noequals");
  EXPECT_EQ(v->String, "");
}

// SetFrame rounds each number to six decimals and drops a leading zero. For example -0.5 becomes
// "-.5", 1e-7 becomes "0" and 359.9999999 becomes "360".
TEST(TplValue, FramesReadAndWriteSixNumbers) {
  auto v = ParseTplValue("FRAME=x");
  v->SetFrame(1, 2, 3, 0, 90, 0);
  EXPECT_EQ(v->String, "(1/2/3:0/90/0)");
  v->SetFrame(-0.5, 1.25, 1e-7, 45.1234567, -90, 359.9999999);
  EXPECT_EQ(v->String, "(-.5/1.25/0:45.123457/-90/360)");

  double x, y, z, p, yw, r;
  // Missing trailing numbers read as 0, so r goes from its preset 7 to 0.
  v->String = "(1/2/3:0/90)";
  r = 7;
  v->GetFrame(x, y, z, p, yw, r);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(yw, 90);
  EXPECT_EQ(r, 0);
  v->String = "(1.5/-2/.25:10/20/30)";
  v->GetFrame(x, y, z, p, yw, r);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(z, 0.25);
  EXPECT_EQ(r, 30);
  // Text that is no frame reads as zeros.
  v->String = "garbage";
  v->GetFrame(x, y, z, p, yw, r);
  EXPECT_EQ(x, 0);

  auto other = ParseTplValue("model3d=a.3do");
  // On a value that is not a frame, SetFrame leaves the string unchanged.
  other->SetFrame(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(other->String, "a.3do");
}

// IndexOfName ignores case and returns the first match. An index outside 0..Count-1 throws
// EListError, and the message names the index.
TEST(ValueLists, CheckIndicesAndFindByName) {
  TTPLValues l;
  l.Add(ParseTplValue("model3d=a.3do"));
  l.Add(ParseTplValue("frame=(1/2/3:0/0/0)"));
  l.Add(ParseTplValue("FRAME=(4/5/6:0/0/0)"));
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.IndexOfName("Frame"), 1);
  EXPECT_EQ(l.IndexOfName("missing"), -1);
  try {
    l.GetItem(3);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Value Index is out of bounds: 3");
  }
  EXPECT_THROW(l.GetItem(-1), EListError);
  EXPECT_THROW(l.SetItem(5, nullptr), EListError);
  // Deleting index 1 shifts the later values down, so "FRAME" is then found at 1.
  l.Delete(1);
  EXPECT_EQ(l.IndexOfName("frame"), 1);

  TCOGValues c;
  auto* v = c.Add(std::make_unique<TCOGValue>());
  v->Name = "door";
  EXPECT_EQ(c.IndexOfName("DOOR"), 0);
}

namespace {

// A level of three sectors with 6, 5 and 4 surfaces and ten things.
class COGRefTest : public ::testing::Test {
protected:
  // Level-wide surface numbers run 0 to 5 in sector 0, 6 to 10 in sector 1 and 11 to 14 in sector
  // 2, and the things are 0 to 9. The renumbering calls run after all adds so these numbers hold.
  void SetUp() override {
    ResetMessages();
    for (int n : {6, 5, 4}) {
      auto sc = lev.NewSector();
      for (int i = 0; i < n; ++i)
        sc->surfaces.Add(sc->NewSurface());
      sc->Renumber();
      // release hands the sector to the level's list, which takes a raw pointer.
      lev.sectors.Add(sc.release());
    }
    for (int i = 0; i < 10; ++i)
      lev.Things.Add(lev.NewThing());
    lev.RenumSecs();
    lev.RenumThings();
  }
  void TearDown() override { ResetMessages(); }

  static TCOGValue Ref(uint8_t cogtype) {
    TCOGValue v;
    v.cogtype = cogtype;
    v.vtype = vtReference;
    return v;
  }

  TJKLevel lev;
};

} // namespace

// A surface reference is written as its level-wide number: sector 1, surface 2 gives 6 + 2 = 8. It
// is shown as "sector surface". With no object, both forms are "-1".
TEST_F(COGRefTest, SurfaceIsWrittenByLevelWideNumberAndShownBySectorAndSurface) {
  TCOGValue v = Ref(ctSurface);
  EXPECT_EQ(v.AsString(), "-1");
  EXPECT_EQ(v.AsMoxString(), "-1");
  v.obj = lev.sectors.GetItem(1)->surfaces.GetItem(2);
  EXPECT_EQ(v.AsString(), "8");
  EXPECT_EQ(v.AsMoxString(), "1 2");
  EXPECT_EQ(v.ObjSurface(), lev.sectors.GetItem(1)->surfaces.GetItem(2));
  // ObjSector gives null for a reference of surface type.
  EXPECT_EQ(v.ObjSector(), nullptr);

  TCOGValue s = Ref(ctSector);
  s.obj = lev.sectors.GetItem(2);
  EXPECT_EQ(s.AsString(), "2");
  EXPECT_EQ(s.AsMoxString(), "2");
  TCOGValue t = Ref(ctThing);
  t.obj = lev.Things.GetItem(7);
  EXPECT_EQ(t.AsString(), "7");
  EXPECT_EQ(t.ObjThing(), lev.Things.GetItem(7));

  // Val keeps the number and leaves obj alone.
  EXPECT_TRUE(t.Val("3"));
  EXPECT_EQ(t.Int, 3);
  EXPECT_EQ(t.obj, lev.Things.GetItem(7));
  EXPECT_TRUE(t.Val("-1"));
  EXPECT_EQ(t.Int, -1);
  EXPECT_FALSE(t.Val("x"));
}

TEST_F(COGRefTest, ResolveFindsObjectsAndWarnsOnlyForRealNumbers) {
  TCOGValue sf = Ref(ctSurface);
  // Number 12 lies past sector 0's 6 and sector 1's 5 surfaces, so it is the second surface of
  // sector 2.
  sf.Int = 12; // sector 2, surface 1
  sf.Resolve(lev);
  EXPECT_EQ(sf.obj, lev.sectors.GetItem(2)->surfaces.GetItem(1));
  EXPECT_EQ(sf.AsString(), "12");

  TCOGValue sc = Ref(ctSector);
  sc.Int = 1;
  sc.Resolve(lev);
  EXPECT_EQ(sc.obj, lev.sectors.GetItem(1));
  EXPECT_TRUE(RecordedMessages().lines.empty());

  TCOGValue th = Ref(ctThing);
  th.obj = lev.Things.GetItem(0);
  th.Int = 12;
  // Thing 12 is outside 0..9, so obj is cleared and one warning is recorded.
  th.Resolve(lev);
  EXPECT_EQ(th.obj, nullptr);
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_EQ(RecordedMessages().lines[0],
            "Warning: Cog parameter resolution failed: no thing num: 12");

  // A negative number clears obj silently; only non-negative numbers that match nothing warn.
  th.Int = -1;
  th.Resolve(lev);
  EXPECT_EQ(th.obj, nullptr);
  sf.Int = 15; // one past the last surface
  sf.Resolve(lev);
  EXPECT_EQ(sf.obj, nullptr);
  ASSERT_EQ(RecordedMessages().lines.size(), 2u);
  EXPECT_EQ(RecordedMessages().lines[1],
            "Warning: Cog parameter resolution failed: no surface num: 15");

  // Values of other COG types are left alone.
  TCOGValue i;
  i.cogtype = ctInt;
  i.vtype = vtInteger;
  i.Int = 99;
  i.Resolve(lev);
  EXPECT_EQ(RecordedMessages().lines.size(), 2u);
}

// When the text fails to read, the reference stays -1, so resolution finds nothing and records no
// warning.
TEST_F(COGRefTest, AReferenceThatIsNotANumberResolvesToNone) {
  for (const uint8_t type : {ctSector, ctSurface, ctThing}) {
    SCOPED_TRACE(int(type));
    TCOGValue v = Ref(type);
    EXPECT_FALSE(v.Val("door"));
    v.Resolve(lev);
    EXPECT_EQ(v.obj, nullptr);
    EXPECT_EQ(v.AsString(), "-1");
  }
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// MoxVal reads the shown form. If it fails, obj is left unchanged. Any negative number clears obj,
// but a negative surface index such as "1 -1" fails.
TEST_F(COGRefTest, MoxValIsTheInverseOfTheShownText) {
  TCOGValue sf = Ref(ctSurface);
  EXPECT_TRUE(sf.MoxVal("1 2", lev));
  EXPECT_EQ(sf.obj, lev.sectors.GetItem(1)->surfaces.GetItem(2));
  EXPECT_FALSE(sf.MoxVal("2 99", lev)); // sector 2 has 4 surfaces
  EXPECT_FALSE(sf.MoxVal("3 0", lev));  // no sector 3
  EXPECT_FALSE(sf.MoxVal("1", lev));    // no surface number
  EXPECT_FALSE(sf.MoxVal("1 -1", lev));
  EXPECT_EQ(sf.obj, lev.sectors.GetItem(1)->surfaces.GetItem(2));
  EXPECT_TRUE(sf.MoxVal("-1", lev));
  EXPECT_EQ(sf.obj, nullptr);

  TCOGValue th = Ref(ctThing);
  EXPECT_TRUE(th.MoxVal("9", lev));
  EXPECT_EQ(th.obj, lev.Things.GetItem(9));
  EXPECT_FALSE(th.MoxVal("10", lev));
  EXPECT_EQ(th.obj, lev.Things.GetItem(9));
  EXPECT_FALSE(th.MoxVal("abc", lev));
  EXPECT_FALSE(th.MoxVal("", lev));
  EXPECT_TRUE(th.MoxVal("-5", lev));
  EXPECT_EQ(th.obj, nullptr);

  TCOGValue sc = Ref(ctSector);
  EXPECT_TRUE(sc.MoxVal("2", lev));
  EXPECT_EQ(sc.obj, lev.sectors.GetItem(2));
  EXPECT_FALSE(sc.MoxVal("3", lev));

  // For a non-reference type MoxVal reads the text as Val does.
  TCOGValue f;
  f.cogtype = ctFloat;
  f.vtype = vtFloat;
  EXPECT_TRUE(f.MoxVal("1.5", lev));
  EXPECT_EQ(f.Double, 1.5);
}

// Resolve and MoxVal without a level use the global Level. The test sets it up through ResetLevel
// and ends with FreeLevel.
TEST(COGRefGlobal, UsesTheGlobalLevel) {
  ResetLevel();
  auto sc = Level->NewSector();
  Level->sectors.Add(sc.release());
  Level->RenumSecs();
  TCOGValue v;
  v.cogtype = ctSector;
  v.vtype = vtReference;
  v.Int = 0;
  v.Resolve();
  EXPECT_EQ(v.obj, Level->sectors.GetItem(0));
  EXPECT_TRUE(v.MoxVal("-1"));
  EXPECT_EQ(v.obj, nullptr);
  FreeLevel();
}
