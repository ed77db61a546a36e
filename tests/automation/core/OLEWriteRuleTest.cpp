// The item wrappers' setters by the level's write rule: a value is taken exactly when both level
// files hold it and the game loads the JKL; anything else is refused where it is set, with the
// reason, and the level keeps what it had.

#include "AutomationFixture.h"

#include "automation/core/OLECOG.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorQueries.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include "../../level/FileFixtures.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <string>

namespace mox::test {
namespace {

using OLEWriteRuleTest = AutomationTest;

struct TRefusal {
  const char* what;
  std::function<void()> set;
  std::string error; // the whole message
};

void ExpectRefused(const std::vector<TRefusal>& cases) {
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(moxtest::ErrorOf(c.set), c.error);
  }
}

// Texts the readers would cut, read back empty or the game would not load: a '#', the empty
// text where a word is needed, "-" where the project file writes none, a sound longer than the
// game's 31 characters.
TEST_F(OLEWriteRuleTest, TextsTheFilesCannotHoldAreRefused) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(0));
  auto surface = Held(lvl.GetSurface(0, 1));
  auto thing = Held(lvl.GetThing(0));
  auto cog = Held(lvl.GetCOG(0));
  ASSERT_EQ(cog->AddValue("tex", "x.mat", "material"), 4);
  const std::string before = DumpLevel(*Level);
  const std::string comment = "holds a '#', which starts a comment in the level's files";
  const std::string dash = "is \"-\", which the project file reads as no name";
  const std::string sound32(32, 's');
  const std::string sound98(98, 's');
  ExpectRefused({
      {"sound with #", [&] { sector->Set_Sound("ab#cd.wav"); },
       "Not a valid name: \"ab#cd.wav\" " + comment},
      {"template with #", [&] { thing->Set_Template("ab#cd"); },
       "Not a valid name: \"ab#cd\" " + comment},
      {"material with #", [&] { surface->Set_Material("a#b.mat"); },
       "Not a valid name: \"a#b.mat\" " + comment},
      {"COG value with #", [&] { cog->AddValue("v", "a#b.mat", "material"); },
       "Not a valid name: \"a#b.mat\" " + comment},
      {"thing value with #", [&] { thing->SetValue(0, "thingflags", "0x1#"); },
       "Not a valid name: \"0x1#\" " + comment},
      {"empty template", [&] { thing->Set_Template(""); }, "Not a valid name: \"\" is empty"},
      {"empty COG value", [&] { cog->AddValue("v", "", "material"); },
       "Not a valid name: \"\" is empty"},
      {"empty colormap", [&] { sector->Set_ColorMap(""); }, "Not a valid name: \"\" is empty"},
      {"empty COG file", [&] { cog->Set_FileName(""); }, "Not a valid name: \"\" is empty"},
      {"new COG without a file", [&] { lvl.AddCOG(""); }, "Not a valid name: \"\" is empty"},
      {"sound -", [&] { sector->Set_Sound("-"); }, "Not a valid name: \"-\" " + dash},
      {"colormap -", [&] { sector->Set_ColorMap("-"); }, "Not a valid name: \"-\" " + dash},
      {"material -", [&] { surface->Set_Material("-"); }, "Not a valid name: \"-\" " + dash},
      {"master colormap -", [&] { lvl.Set_MasterCMP("-"); }, "Not a valid name: \"-\" " + dash},
      {"sound of 32", [&] { sector->Set_Sound(sound32); },
       "Not a valid name: \"" + sound32 +
           "\" is longer than 31 characters, the most the game reads"},
      {"sound of 98", [&] { sector->Set_Sound(sound98); },
       "Not a valid name: \"" + std::string(40, 's') +
           "...\" is longer than 31 characters, the most the game reads"},
      {"COG value name with :", [&] { cog->SetValueName(0, "a:b"); },
       "Not a valid name: \"a:b\" holds a ':', which ends the name in the level's files"},
  });
  EXPECT_FALSE(cog->SetValue(4, "a#b.mat"));
  EXPECT_FALSE(cog->SetValue(4, ""));
  EXPECT_EQ(DumpLevel(*Level), before);
  EXPECT_EQ(Level->Cogs[0]->vals[4]->AsString(), "x.mat");
  // What the files hold is taken: a sound of 31 characters, an empty sound and material.
  sector->Set_Sound(std::string(31, 's'));
  sector->Set_Sound("");
  surface->Set_Material("");
  thing->Set_Template("-");
  EXPECT_EQ(Level->sectors[0]->Sound, "");
  EXPECT_EQ(Level->Things[0]->Template, "-");
}

// The game reads 128 fields on a line of the JKL (256 in MOTS) and surfaces of at most 24
// corners: a value or corner more is refused.
TEST_F(OLEWriteRuleTest, CountsTheGameReadsAreKept) {
  TOLELevel& lvl = Lvl();
  auto thing = Held(lvl.GetThing(1));
  auto cog = Held(lvl.GetCOG(0));
  auto surface = Held(lvl.GetSurface(0, 0));
  for (const bool mots : {false, true}) {
    SCOPED_TRACE(mots ? "MOTS" : "JK");
    Level->MotsFormat = mots;
    Level->Things[1]->vals.Clear();
    Level->Cogs[0]->vals.Clear();
    const int things = MaxThingValues(mots);
    const int cogs = MaxCogValues(mots);
    EXPECT_EQ(things, mots ? 245 : 118);
    EXPECT_EQ(cogs, mots ? 254 : 126);
    // Values as short as they come, so that the line still fits the game's line buffer.
    for (int i = 0; i < things; ++i)
      thing->AddValue("a", "1");
    for (int i = 0; i < cogs; ++i)
      cog->AddValue("a", "1", "int");
    const std::string thingError = "Too many values: a thing has at most " +
                                   std::to_string(things) + ", the most its line in the JKL holds";
    const std::string cogError = "Too many values: a COG has at most " + std::to_string(cogs) +
                                 ", the most its line in the JKL holds";
    ExpectRefused({
        {"thing AddValue", [&] { thing->AddValue("more", "1"); }, thingError},
        {"thing InsertValue", [&] { thing->InsertValue(0, "more", "1"); }, thingError},
        {"COG AddValue", [&] { cog->AddValue("more", "1", "int"); }, cogError},
        {"COG InsertValue", [&] { cog->InsertValue(3, "more", "1", "int"); }, cogError},
    });
    EXPECT_EQ(thing->Get_NValues(), things);
    EXPECT_EQ(cog->Get_NValues(), cogs);
  }
  // A surface of 24 corners takes no more.
  TJKSector* s = Level->sectors[0];
  TJKSurface* f = s->surfaces[0];
  while (f->VertexCount() < kMaxSurfaceVertices)
    surface->InsertVertex(f->VertexCount(), f->VertexCount() % 4);
  EXPECT_EQ(moxtest::ErrorOf([&] { surface->InsertVertex(0, 0); }),
            "Too many corners: a surface has at most 24, the most the game takes");
  EXPECT_EQ(f->VertexCount(), 24);
}

// A thing's or a COG's values whose JKL line would be longer than the game's line buffer.
TEST_F(OLEWriteRuleTest, LinesTheGameReadsAreKept) {
  TOLELevel& lvl = Lvl();
  auto thing = Held(lvl.GetThing(1));
  auto cog = Held(lvl.GetCOG(0));
  const std::string data(MaxValueLength, 'd');
  int added = 0;
  std::string error;
  while (added < 20 &&
         (error = moxtest::ErrorOf([&] { thing->AddValue("note", data); })) == "(no error)")
    ++added;
  // "1: walkplayer walkplayer 0 0 0 0 0 0 -1" and seven values of 133 characters: 970.
  EXPECT_EQ(error, "Not a valid value: the thing's line in the JKL would be 1103 characters "
                   "long, longer than the 1022 the game reads");
  EXPECT_EQ(added, 7);
  EXPECT_EQ(JklThingLine(*Level->Things[1], 1, -1, false).size(), 970u);
  // A longer name or template in place of a shorter one.
  EXPECT_NE(moxtest::ErrorOf([&] { thing->SetValue(0, std::string(60, 'n'), data); }),
            "(no error)");
  EXPECT_NE(moxtest::ErrorOf([&] { thing->Set_Template(std::string(98, 't')); }), "(no error)");
  EXPECT_EQ(Level->Things[1]->Template, "walkplayer");
  EXPECT_EQ(Level->Things[1]->vals[0]->Name, "note");
  // The COG's line: AddValue raises, SetValue answers false, and nothing changes.
  Level->Cogs[0]->vals.Clear();
  for (int i = 0; i < 7; ++i)
    cog->AddValue("m", std::string(MaxValueLength, 'm'), "material");
  cog->AddValue("x", "x", "material");
  EXPECT_EQ(JklCogLine(*Level->Cogs[0], 0).size(), 909u);
  EXPECT_EQ(moxtest::ErrorOf([&] { cog->AddValue("m", data, "material"); }),
            "Not a valid value: the COG's line in the JKL would be 1037 characters long, longer "
            "than the 1022 the game reads");
  EXPECT_FALSE(cog->SetValue(7, data));
  EXPECT_EQ(cog->GetValue(7), "x");
  EXPECT_EQ(cog->Get_NValues(), 8);
}

// The sector's number is written on the thing's line too: Sector refuses a sector whose number
// would make the line longer than the game reads, as the item editor's sector row does, and the
// thing keeps its sector.
TEST_F(OLEWriteRuleTest, AThingsSectorKeepsItsLineReadable) {
  TOLELevel& lvl = Lvl();
  for (int i = 0; i < 9; ++i)
    lvl.AddSector();
  auto thing = Held(lvl.GetThing(0));
  TThing* t = Level->Things[0];
  ASSERT_EQ(t->Sec, Level->sectors[0]);
  const auto length = [&] { return JklThingLine(*t, 0, 0, Level->MotsFormat).size(); };
  // Values of at most MaxValueLength characters, " n=" each, until the line is full.
  while (const size_t room = MaxJklLineLength - length()) {
    size_t k = std::min<size_t>(room - 3, MaxValueLength);
    if (room - 3 > MaxValueLength && room - 3 < MaxValueLength + 4) k = 60;
    thing->AddValue("n", std::string(k, 'x'));
  }
  ASSERT_EQ(length(), static_cast<size_t>(MaxJklLineLength));
  const std::string before = DumpLevel(*Level);
  EXPECT_EQ(moxtest::ErrorOf([&] { thing->Set_Sector(10); }),
            "Not a valid value: the thing's line in the JKL would be 1023 characters long, longer "
            "than the 1022 the game reads");
  EXPECT_EQ(moxtest::ErrorOf([&] { thing->Set_Sector(-1); }),
            "Not a valid value: the thing's line in the JKL would be 1023 characters long, longer "
            "than the 1022 the game reads");
  EXPECT_EQ(DumpLevel(*Level), before);
  // A sector of a number as long is taken.
  thing->Set_Sector(9);
  EXPECT_EQ(t->Sec, Level->sectors[9]);
  EXPECT_EQ(JklThingLine(*t, 0, 9, Level->MotsFormat).size(),
            static_cast<size_t>(MaxJklLineLength));
}

// A value the level's readers give a thing is taken when a plug-in sets it back as it read it:
// a frame whose last numbers are left out, as the game's levels hold some, among them.
TEST_F(OLEWriteRuleTest, AThingValueReadIsTakenWhenSetBack) {
  auto thing = Held(Lvl().GetThing(0));
  TThing* t = Level->Things[0];
  for (const char* text : {"(1/2/3:0/90)", "(1/2/3)", "(1.5/-2/3e2:0/90/0)", "(-.5/0/2:45)"}) {
    SCOPED_TRACE(text);
    // As the JKL and project readers add it.
    t->AddValue("frame", text);
    const int i = t->vals.Count() - 1;
    std::string name, data;
    thing->GetValue(i, name, data);
    EXPECT_EQ(moxtest::ErrorOf([&] { thing->SetValue(i, name, data); }), "(no error)");
    EXPECT_EQ(thing->GetValueData(i), text);
    EXPECT_EQ(t->vals[i]->vtype, vtFrame);
    EXPECT_EQ(moxtest::ErrorOf([&] { thing->AddValue(name, data); }), "(no error)");
  }
  // A COG value that keeps the text a file gave it (an int "12.7") is taken back as it was read.
  auto cog = Held(Lvl().GetCOG(0));
  const int n = cog->AddValue("count", "5", "int");
  TCOGValue* count = Level->Cogs[0]->vals[n];
  EXPECT_FALSE(count->ValAsRead("12.7"));
  EXPECT_EQ(cog->GetValue(n), "12.7");
  EXPECT_TRUE(cog->SetValue(n, cog->GetValue(n)));
  EXPECT_TRUE(count->asRead);
  EXPECT_EQ(cog->GetValue(n), "12.7");
  EXPECT_FALSE(cog->SetValue(n, "12.8"));
  EXPECT_EQ(cog->GetValue(n), "12.7");
  EXPECT_TRUE(cog->SetValue(n, "13"));
  EXPECT_EQ(cog->GetValue(n), "13");
  EXPECT_FALSE(count->asRead);
  // A text no frame reader reads whole is still refused.
  EXPECT_EQ(moxtest::ErrorOf([&] { thing->SetValue(0, "frame", "(1/2/3:0/90/0/5)"); }),
            "Not a valid value: \"(1/2/3:0/90/0/5)\" is not a frame of up to six numbers, "
            "(x/y/z:pitch/yaw/roll)");
}

// Numbers whose written text would not read back finite, and vertices that would leave a normal,
// the sector's centre or its radius not finite.
TEST_F(OLEWriteRuleTest, NumbersTheFilesCannotHoldAreRefused) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(0));
  auto empty = Held(lvl.GetSector(lvl.AddSector()));
  auto surface = Held(lvl.GetSurface(0, 1));
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(0));
  const std::string before = DumpLevel(*Level);
  const std::string large =
      "Not a valid number: 1.79769313486232e+308 is too large for the level's files";
  const std::string single = "Not a valid number: 1e+300 is too large for the level's files";
  const std::string radius = "Not a valid vertex: the sector centres or radii would not be finite";
  double x1 = 0, y1 = 0, z1 = 0;
  sector->GetVertex(1, x1, y1, z1);
  ExpectRefused({
      {"thing position", [&] { thing->SetXYZ(0, 0, DBL_MAX); }, large},
      {"thing orientation", [&] { thing->SetOrient(-DBL_MAX, 0, 0); },
       "Not a valid number: -" + large.substr(20)},
      {"sector ambient", [&] { sector->Set_Ambient(DBL_MAX); }, large},
      {"sector tint", [&] { sector->SetTint(0, 0, DBL_MAX); }, large},
      {"surface light", [&] { surface->Set_ExtraLight(DBL_MAX); }, large},
      {"light range", [&] { light->Set_Range(DBL_MAX); }, large},
      {"corner UV", [&] { surface->SetVertexUV(0, 1e300, 0); }, single},
      {"corner colour", [&] { surface->SetVertexRGB(0, 0, 1e300, 0); }, single},
      {"light colour", [&] { light->SetRGB(1e300, 0, 0); }, single},
      {"light colour intensity", [&] { light->SetIntensity(1, 1e300); }, single},
      {"texture scale", [&] { surface->Set_VScale(-1e300); },
       "Not a valid number: -1e+300 is too large for the level's files"},
      {"vertex beyond the singles", [&] { sector->SetVertex(0, 1e300, 0, 0); }, single},
      {"vertex far out", [&] { sector->SetVertex(0, 3e38, 3e38, 0); }, radius},
      {"new vertex far out", [&] { sector->AddVertex(3e38, 3e38, 0); }, radius},
      // The JKL writes vertices within 1e-4 of each other on every axis as one.
      {"vertex onto another", [&] { sector->SetVertex(0, x1 + 1e-5, y1, z1 - 5e-5); },
       "Not a valid vertex: sector 0 vertices 0 and 1 would lie within 0.0001 of each other: "
       "the JKL would write them as one vertex"},
  });
  EXPECT_EQ(DumpLevel(*Level), before);
  // Two vertices of an empty sector at (3e38, 3e38) and (-3e38, -3e38), each a number the game
  // holds: the second is refused, by its radius.
  empty->AddVertex(3e38, 3e38, 0);
  EXPECT_EQ(moxtest::ErrorOf([&] { empty->AddVertex(-3e38, -3e38, 0); }), radius);
  EXPECT_EQ(empty->Get_NVertices(), 1);
  empty->AddVertex(1, 0, 0);
  EXPECT_EQ(moxtest::ErrorOf([&] { empty->SetVertex(1, -3e38, -3e38, 0); }), radius);
  double x = 0, y = 0, z = 0;
  empty->GetVertex(1, x, y, z);
  EXPECT_EQ(x, 1.0);
  lvl.DeleteSector(2);
  // The largest number the game holds is taken, and a tiny one too.
  thing->SetXYZ(MaxWritableNumber, 1e-300, 0);
  light->SetRGB(MaxWritableNumber, 0, 0);
}

// A value added to a COG is the value its text converts to, as SetValue takes it; a sector,
// surface or thing given by its number as the files write it refers to that item.
TEST_F(OLEWriteRuleTest, COGValuesAreAddedAsTheirTypeReadsThem) {
  TOLELevel& lvl = Lvl();
  auto cog = Held(lvl.GetCOG(0));
  const std::string before = DumpLevel(*Level);
  ExpectRefused({
      {"int abc", [&] { cog->AddValue("n", "abc", "int"); },
       "Not a valid value: \"abc\" is not a value of the type \"int\""},
      {"int beyond 32 bits", [&] { cog->AddValue("n", "4294967296", "int"); },
       "Not a valid value: \"4294967296\" is not a value of the type \"int\""},
      {"flex beyond the doubles", [&] { cog->InsertValue(0, "f", "1e400", "flex"); },
       "Not a valid value: \"1e400\" is not a value of the type \"flex\""},
      {"sector that is not there", [&] { cog->AddValue("r", "5", "sector"); },
       "Not a valid value: there is no sector 5 in the level"},
      {"surface that is not there", [&] { cog->AddValue("w", "12", "surface"); },
       "Not a valid value: there is no surface 12 in the level"},
      {"thing that is not there", [&] { cog->AddValue("t", "2", "thing"); },
       "Not a valid value: there is no thing 2 in the level"},
      {"surface of no number", [&] { cog->AddValue("w", "", "surface"); },
       "Not a valid name: \"\" is empty"},
      {"sector that is no number", [&] { cog->AddValue("r", "room", "sector"); },
       "Not a valid value: \"room\" is not a value of the type \"sector\""},
  });
  EXPECT_EQ(DumpLevel(*Level), before);
  EXPECT_EQ(cog->Get_NValues(), 4);
  const TCOG* c = Level->Cogs[0];
  EXPECT_EQ(cog->GetValue(cog->AddValue("r", "1", "sector")), "1");
  EXPECT_EQ(c->vals[4]->obj, Level->sectors[1]);
  // A surface by its level-wide number: sector 0 has 6 surfaces.
  EXPECT_EQ(cog->GetValue(cog->AddValue("w", "7", "surface")), "7");
  EXPECT_EQ(c->vals[5]->obj, Level->sectors[1]->surfaces[1]);
  EXPECT_EQ(cog->GetValue(cog->AddValue("t", "1", "thing")), "1");
  EXPECT_EQ(c->vals[6]->obj, Level->Things[1]);
  EXPECT_EQ(cog->GetValue(cog->AddValue("none", "-1", "sector")), "-1");
  EXPECT_EQ(c->vals[7]->obj, nullptr);
  EXPECT_EQ(cog->GetValue(cog->AddValue("n", "-1", "int")), "-1");
  EXPECT_EQ(cog->GetValue(cog->AddValue("f", "1e-300", "flex")), "1E-300");
}

// A COG's values are written in their places on its line in the JKL, an empty one left out: a
// value given after an empty one would take the empty one's place, and is refused by every setter,
// while a COG whose script gave it such values is mended one value at a time.
TEST_F(OLEWriteRuleTest, ACogValueIsNeverGivenWhereItWouldTakeThePlaceOfAnEmptyOne) {
  auto cog = Held(Lvl().GetCOG(0));
  TCOG* c = Level->Cogs[0];
  // As a script gives its symbols without a default: two empty materials after the four values.
  for (const char* name : {"tex", "mat"}) {
    TCOGValue* v = c->vals.Add(std::make_unique<TCOGValue>());
    v->Name = name;
    v->cogtype = ctMaterial;
    v->vtype = vtString;
  }
  const std::string before = DumpLevel(*Level);
  const std::string fifth = "Not a valid value: value 4 (tex) is empty, and value 5 would take its "
                            "place";
  EXPECT_FALSE(cog->SetValue(5, "a.mat"));
  ExpectRefused({
      {"added after them", [&] { cog->AddValue("n", "1", "int"); },
       "Not a valid value: value 4 (tex) is empty, and value 6 would take its place"},
      {"inserted between them", [&] { cog->InsertValue(5, "n", "1", "int"); }, fifth},
      {"made a reference, which has a number", [&] { cog->SetValueType(5, "sector"); }, fifth},
  });
  EXPECT_EQ(DumpLevel(*Level), before);
  // Before them, and in their order, values are taken.
  cog->InsertValue(4, "n", "1", "int");
  EXPECT_TRUE(cog->SetValue(5, "b.mat"));
  EXPECT_TRUE(cog->SetValue(6, "a.mat"));
  EXPECT_EQ(CogValuesFault(*c), "");
  // A COG that holds such values already takes any value: it is mended a value at a time.
  c->vals[5]->String.clear();
  ASSERT_NE(CogValuesFault(*c), "");
  EXPECT_TRUE(cog->SetValue(4, "2"));
  EXPECT_TRUE(cog->SetValue(5, "c.mat"));
  EXPECT_EQ(CogValuesFault(*c), "");
}

// A placed COG takes its values from its script's symbols, each kept by its name in the project
// file: a script with a name that file could not keep (a ':' ends the name there) is not placed,
// as the Placed Cogs window does not place it.
TEST_F(OLEWriteRuleTest, AScriptWhoseValueNamesTheProjectFileCannotKeepIsNotPlaced) {
  moxtest::TempDir dir;
  const auto saved = ResContainers;
  ResContainers = {};
  SetProjectDir(dir.Path() + "/");
  moxtest::WriteBytes(dir / "cog/colon.cog", "symbols\nint a:b=5\nend\n");
  moxtest::WriteBytes(dir / "cog/plain.cog", "symbols\nint ab=5\nend\n");
  TOLELevel& lvl = Lvl();
  EXPECT_EQ(moxtest::ErrorOf([&] { lvl.AddCOG("colon.cog"); }),
            "Not a valid name: \"a:b\" holds a ':', which ends the name in the level's files");
  EXPECT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(lvl.AddCOG("plain.cog"), 1);
  EXPECT_EQ(Level->Cogs[1]->vals[0]->Name, "ab");
  SetProjectDir("");
  ResContainers = saved;
}

} // namespace
} // namespace mox::test
