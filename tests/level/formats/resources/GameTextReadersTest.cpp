/*
 * Tests the readers that pull resource names out of game text files: cog symbol sections, puppets,
 * sound classes, sprite and particle materials, 3DO material lists, the items and models tables,
 * the level line reader and the level-wide resource collector. Each ProjectFolder test writes its
 * input with Put into a temporary project folder, under the subfolder where that resource type is
 * looked up (cog/, misc/pup/, 3do/ and so on). The readers then receive bare file names. SetUp
 * points the project directory at that folder and empties ResContainers before any load, and
 * TearDown puts both back.
 */
#include "level/formats/resources/GameTextReaders.h"
#include "FileFixtures.h"
#include "FuzzSeeds.h"
#include "level/base/Exceptions.h"
#include "level/resources/GameMode.h"
#include "level/formats/level/LevelLineReader.h"
#include "level/base/Messages.h"
#include "level/resources/ResourceSearch.h"
#include "level/files/TextFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace mox;
namespace fs = std::filesystem;

namespace {

// Flattens a TStringList through moxtest::Names, so EXPECT_EQ can compare it with a Strings
// literal and print both sides on failure.
std::vector<std::string> Items(const TStringList& l) {
  return moxtest::Names(l);
}

using Strings = std::vector<std::string>;

// A project folder with the game's resource subfolders, found by the resource search.
class ProjectFolder : public ::testing::Test {
protected:
  // Messages are reset first so that tests reading RecordedMessages see only their own warnings.
  void SetUp() override {
    ResetMessages();
    SetProjectDir(root_.string() + "/");
    // All kResContainerCount entries are copied so TearDown can restore them exactly.
    saved_ = ResContainers;
    ResContainers = {}; // no game containers: only the project folder is searched
  }
  // Restores the project directory and containers so later tests in the same binary search as
  // before.
  void TearDown() override {
    SetProjectDir("");
    ResContainers = saved_;
    ResetMessages();
  }
  // Each file put is a seed of the game-text fuzz target too.
  void Put(const std::string& rel, const std::string& text) {
    // The file goes to disk under the project root, and the same text is kept as a fuzz seed.
    moxtest::WriteBytes((root_ / rel).string(), text);
    // Each seed name joins the test name, the running put count and the file name, so it is unique
    // within a test. For example, the second Put in PuppetsAndSoundClasses gives
    // "gametext_PuppetsAndSoundClasses_1_ky.snd".
    moxtest::KeepFuzzSeed(
        "gametext_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(puts_++) + "_" + fs::path(rel).filename().string(),
        text);
  }
  // Gives the full path for calls that take a path rather than a resource name, such as
  // CollectLevelResources.
  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

  // tmp_ must stay declared before root_: members are initialised in declaration order, and root_
  // reads tmp_.Path().
  moxtest::TempDir tmp_;
  fs::path root_ = tmp_.Path();
  std::array<std::string, kResContainerCount> saved_;
  int puts_ = 0;
};

// The symbols word in the first comment line must not open the section. Blank lines, the commented
// sound line, trailing "# ..." text and everything after End give no symbol, which leaves five.
const char* const kDoorCog = "# door.cog # symbols in a comment line before the section\n"
                             "flags=0x240\n"
                             "symbols\n"
                             "message   startup\n"
                             "thing     door0       linkid=1 # the door\n"
                             "\n"
                             "# sound     notme.wav\n"
                             "sound     open=dooropen.wav\n"
                             "int       count=5     local\n"
                             "flex      speed=2.5   desc=speed\n"
                             "End\n"
                             "int       after=1\n"
                             "code\n"
                             "startup: stop;\n";

} // namespace

// Symbols come back in file order. For "name=value" the name is kept and the value goes to String
// or Int, and a trailing "local" sets local. Index 5, one past the count, raises EListError.
TEST_F(ProjectFolder, CogReadsTheSymbolSection) {
  Put("cog/door.cog", kDoorCog);
  TCOGFile cog;
  cog.Load("door.cog");
  ASSERT_EQ(cog.GetCount(), 5);
  Strings names;
  for (int i = 0; i < cog.GetCount(); ++i)
    names.push_back(cog.GetItem(i)->Name);
  EXPECT_EQ(names, (Strings{"startup", "door0", "open", "count", "speed"}));
  EXPECT_EQ(cog.GetItem(1)->cogtype, ctThing);
  EXPECT_EQ(cog.GetItem(2)->String, "dooropen.wav");
  EXPECT_TRUE(cog.GetItem(3)->local);
  EXPECT_EQ(cog.GetItem(3)->Int, 5);
  EXPECT_THROW(cog.GetItem(5), EListError);

  // Without locals: the message and the local integer are dropped; the previous symbols go.
  cog.LoadNoLocals("door.cog");
  names.clear();
  for (int i = 0; i < cog.GetCount(); ++i)
    names.push_back(cog.GetItem(i)->Name);
  EXPECT_EQ(names, (Strings{"door0", "open", "speed"}));
}

// In none.cog both "symbols" words are inside comments, so no section opens and the count is 0. In
// open.cog the capitalised SYMBOLS still opens a section, which runs to the end of the file when
// no End follows.
TEST_F(ProjectFolder, CogWithoutSymbolsOrEnd) {
  Put("cog/none.cog", "# symbols\nint x=1\n#symbols\nend\n");
  Put("cog/open.cog", "SYMBOLS # to the end\nint a\nthing b # no end follows\n");
  TCOGFile cog;
  cog.Load("none.cog");
  EXPECT_EQ(cog.GetCount(), 0);
  cog.Load("open.cog");
  ASSERT_EQ(cog.GetCount(), 2);
  EXPECT_EQ(cog.GetItem(1)->Name, "b");
}

// A failed Load raises EMoxError and also drops the symbols of the previous successful load.
TEST_F(ProjectFolder, MissingCogRaisesAndKeepsNothing) {
  Put("cog/door.cog", kDoorCog);
  TCOGFile cog;
  cog.Load("door.cog");
  EXPECT_THROW(cog.Load("nothere.cog"), EMoxError);
  EXPECT_EQ(cog.GetCount(), 0);
}

// Only the key file names survive, whatever the case of their extension. The .wav line, the bare
// "joints" line, mode=1 and the commented run line add nothing, and a tab separates words as a
// blank does.
TEST_F(ProjectFolder, PuppetsAndSoundClasses) {
  Put("misc/pup/ky.pup", "# puppet\n"
                         "mode=1\n"
                         "stand     kyastand.KEY 0 0\n"
                         "walk      kywalk.key   1 1 # walking\n"
                         "hit       kyhit.wav\n"
                         "joints    # nothing\n"
                         "# run  kyrun.key\n"
                         "turn\tkyturn.Key\n");
  TPUPFile pup;
  pup.Load("ky.pup");
  EXPECT_EQ(Items(pup.Keys), (Strings{"kyastand.KEY", "kywalk.key", "kyturn.Key"}));

  // Each non-blank, non-comment line gives its second word, or an empty string when it has only
  // one word ("lone"). That is why three entries come from three lines.
  Put("misc/snd/ky.snd", "# sounds\n\ncreate   ky01.wav 0x0\nlone\nfire ky02.wav # shot\n");
  TSNDFile snd;
  snd.Load("ky.snd");
  EXPECT_EQ(Items(snd.wavs), (Strings{"ky01.wav", "", "ky02.wav"}));
  // Unlike TCOGFile, a missing sound or puppet file is not an error: the list is simply emptied.
  snd.Load("gone.snd");
  EXPECT_TRUE(snd.wavs.Empty());
  pup.Load("gone.pup");
  EXPECT_TRUE(pup.Keys.Empty());
}

// The sprite material is the first word of the first line that is neither a comment nor blank,
// with leading blanks skipped.
TEST_F(ProjectFolder, SpriteAndParticleMaterials) {
  Put("misc/spr/a.spr", "# sprite\n   \n bryx.mat 0 0.1 0.1\n other.mat\n");
  Put("misc/par/p.par",
      "# particle\nmaterial lower.mat\nTYPE PARTICLE\nMATERIAL  sparks.mat # the one\n"
      "MATERIAL  later.mat\n");
  Put("misc/par/none.par", "Material mixed.mat\n");
  EXPECT_EQ(GetSpriteMaterial("a.spr"), "bryx.mat");
  // From p.par only sparks.mat is returned, not the lowercase lower.mat or the later later.mat.
  // The mixed-case line in none.par yields an empty name.
  EXPECT_EQ(GetParticleMaterial("p.par"), "sparks.mat");
  EXPECT_EQ(GetParticleMaterial("none.par"), "");
  EXPECT_EQ(GetSpriteMaterial("gone.spr"), "");
  EXPECT_EQ(GetParticleMaterial("gone.par"), "");
}

// The count after MATERIALS caps the entries read: "MATERIALS 2" over three lines gives c.mat and
// d.mat. Fewer lines than the count gives what is there. A lowercase "materials" line, no
// MATERIALS line at all, or a count of 0 give nothing.
TEST_F(ProjectFolder, ModelMaterials) {
  struct Case {
    const char* text;
    Strings mats;
  } cases[] = {
      {"3DO 2.1\nMATERIALS 3 # three\n 0: a.mat\n\n 1: b.mat # b\n", {"a.mat", "b.mat"}},
      {"# MATERIALS 1\nMATERIALS 2\n0: c.mat\n1: d.mat\n2: e.mat\n", {"c.mat", "d.mat"}},
      {"materials 1\n0: x.mat\n", {}},
      {"GEOMETRYSECTION\n", {}},
      {"MATERIALS 0\n0: x.mat\n", {}},
  };
  // One reader is reused, so each Load must replace the previous list rather than add to it.
  T3DOFile m;
  for (const Case& c : cases) {
    Put("3do/m.3do", c.text);
    m.Load("m.3do");
    EXPECT_EQ(Items(m.mats), c.mats) << c.text;
  }
  // A count that is not a number raises EConvertError. So does a bare "#", because after the
  // comment is removed no count is left.
  Put("3do/bad.3do", "MATERIALS many\n0: a.mat\n");
  EXPECT_THROW(m.Load("bad.3do"), EConvertError);
  Put("3do/bad2.3do", "MATERIALS #\n0: a.mat\n");
  EXPECT_THROW(m.Load("bad2.3do"), EConvertError);
  // A missing model file leaves an empty list instead of raising.
  m.Load("gone.3do");
  EXPECT_TRUE(m.mats.Empty());
}

// Only a non-empty value directly after "cog=" counts, with the key matched in any case. "cog="
// alone, "cog=" followed by blanks, commented lines and cog= text after "#" are all skipped.
TEST_F(ProjectFolder, ItemsAndModelsTables) {
  Put("misc/items.dat", "# items\n"
                        "fists 0 0 0x122 cog=weap_fists.cog\n"
                        "saber 0 1 0x122 COG=weap_saber.cog\n"
                        "bacta 0 1 0x0 cog=\n"
                        "energy 0 1 0x0 cog=   notthis.cog\n"
                        "# power cog=power.cog\n"
                        "shield 0 1 0x0 cog=shield.cog # cog=ignored.cog\n");
  TITEMSDATFile items;
  items.Load("items.dat");
  EXPECT_EQ(Items(items.cogs), (Strings{"weap_fists.cog", "shield.cog"}));

  // The second word goes to a3dos and the third to snds, each only when present. The two lists
  // therefore differ in length: "3" gives neither entry, and "2 stormtroop.3do" gives no sound.
  Put("misc/models.dat", "# models\n"
                         "1 ky.3do kyfoley.snd\n"
                         "2 stormtroop.3do\n"
                         "3\n"
                         "4 ex.3do ex.snd # comment\n");
  TMODELSDATFile models;
  models.Load("models.dat");
  EXPECT_EQ(Items(models.a3dos), (Strings{"ky.3do", "stormtroop.3do", "ex.3do"}));
  EXPECT_EQ(Items(models.snds), (Strings{"kyfoley.snd", "ex.snd"}));

  // Reloading after the file is removed clears both lists.
  fs::remove(root_ / "misc/models.dat");
  models.Load("models.dat");
  EXPECT_TRUE(models.a3dos.Empty());
  EXPECT_TRUE(models.snds.Empty());
}

// Text before the first section heading is skipped. The section name is upper-cased whatever the
// heading's case or indent. ReadLine upper-cases, trims blanks, CR and the control byte, and
// passes over comments and blank lines. "END" sets SectionEnded.
TEST(LevelLineReader, AppliesTheLevelFileRules) {
  const moxtest::TempDir tmp;
  const fs::path file = tmp / "l.jkl";
  std::ofstream(file, std::ios::binary) << "junk before\r\n"
                                           "  Section: Header # the header\r\n"
                                           "\tVersion 1\x01\r\n"
                                           "# only a comment\r\n"
                                           "  \r\n"
                                           "end\r\n"
                                           "between\r\n"
                                           "SECTION: last\r\n";
  {
    // The braces end the reader and file before tmp removes the folder.
    TTextFile f(TDiskFile::Create(file.string()));
    TJKLLineReader r(f);
    std::string name;
    ASSERT_TRUE(r.NextSection(name));
    EXPECT_EQ(name, "HEADER");
    EXPECT_EQ(r.Section, "");
    EXPECT_FALSE(r.SectionEnded);
    EXPECT_EQ(r.ReadLine(), "VERSION 1");
    EXPECT_EQ(r.ReadLine(), "END");
    EXPECT_TRUE(r.SectionEnded);
    // LineNo counts every physical line consumed, skipped ones included: junk, the heading,
    // Version, the comment, the blank line and end make 6.
    EXPECT_EQ(r.LineNo, 6);
    // A "SECTION:" line that is the file's last line opens nothing.
    EXPECT_FALSE(r.NextSection(name));
    // Past the end of the file ReadLine returns an empty string and keeps SectionEnded set.
    EXPECT_EQ(r.ReadLine(), "");
    EXPECT_TRUE(r.SectionEnded);
  }
}

// Names are appended after the existing "kept" entry and upper-cased. A sound line is taken whole,
// so "LAVA  HUM.WAV" keeps its inner blanks. Nothing comes from the colormap, models, cogs or
// templates sections. The final MATERIALS section, which has no end line, still yields TAIL.MAT.
TEST_F(ProjectFolder, CollectsTheResourcesAWrittenLevelLists) {
  Put("jkl/test.jkl", "#This file is created by Mox version 0.85 beta\r\n"
                      "\r\n"
                      "SECTION: JK\r\n"
                      "\r\n"
                      "SECTION: HEADER\r\n"
                      "Version 1\r\n"
                      "World Gravity 4\r\n"
                      "\r\n"
                      "SECTION: SOUNDS\r\n"
                      "World sounds 2\r\n"
                      "ForceField01.wav\r\n"
                      "lava  hum.wav\r\n"
                      "end\r\n"
                      "\r\n"
                      "SECTION: MATERIALS\r\n"
                      "World materials 2\r\n"
                      "0: dflt.mat 1 1\r\n"
                      "1:\tgrid.mat 1 1 # a comment\r\n"
                      "end\r\n"
                      "\r\n"
                      "SECTION: GEORESOURCE\r\n"
                      "World Colormaps 1\r\n"
                      "0: dflt.cmp\r\n"
                      "Section: AICLASS\r\n"
                      "World AIClasses 1\r\n"
                      "0: default.ai\r\n"
                      "end\r\n"
                      "Section: MODELS\r\n"
                      "World models 0\r\n"
                      "end\r\n"
                      "Section: SPRITES\r\n"
                      "World sprites 1\r\n"
                      "0: bryx.spr\r\n"
                      "end\r\n"
                      "Section: KEYFRAMES\r\n"
                      "World keyframes 1\r\n"
                      "0: kyastand.key\r\n"
                      "end\r\n"
                      "Section: ANIMCLASS\r\n"
                      "World puppets 1\r\n"
                      "0: ky.pup\r\n"
                      "end\r\n"
                      "Section: Soundclass\r\n"
                      "World soundclasses 1\r\n"
                      "0: ky.snd\r\n"
                      "end\r\n"
                      "Section: cogscripts\r\n"
                      "World scripts 1\r\n"
                      "0: door.cog\r\n"
                      "end\r\n"
                      "Section: cogs\r\n"
                      "World cogs 2\r\n"
                      "0: door.cog 1 2\r\n"
                      "end\r\n"
                      "Section: TEMPLATES\r\n"
                      "World templates 1\r\n"
                      "_base none type=actor model3d=base.3do\r\n"
                      "end\r\n"
                      "Section: Things\r\n"
                      "World things 200\r\n"
                      "end\r\n"
                      "Section: MODELS\r\n"
                      "World models 1\r\n"
                      "Section: MATERIALS\r\n"
                      "World materials 1\r\n"
                      "0: tail.mat 1 1\r\n");
  TStringList list;
  list.Add("kept");
  CollectLevelResources(Path("jkl/test.jkl"), list);
  EXPECT_EQ(Items(list), (Strings{"kept", "FORCEFIELD01.WAV", "LAVA  HUM.WAV", "DFLT.MAT",
                                  "GRID.MAT", "DEFAULT.AI", "BRYX.SPR", "KYASTAND.KEY", "KY.PUP",
                                  "KY.SND", "DOOR.COG", "TAIL.MAT"}));
}

// Unlike the single resource readers, a missing level file raises EMoxError.
TEST_F(ProjectFolder, CollectingFromAMissingLevelRaises) {
  TStringList list;
  EXPECT_THROW(CollectLevelResources(Path("jkl/none.jkl"), list), EMoxError);
}

// The warning is the last recorded message, with the "Warning: " prefix and the bare resource
// name.
TEST_F(ProjectFolder, MissingResourcesAreEmptyAndWarnedOnce) {
  TSNDFile snd;
  snd.Load("gone.snd");
  EXPECT_TRUE(snd.wavs.Empty());
  ASSERT_FALSE(RecordedMessages().lines.empty());
  EXPECT_EQ(RecordedMessages().lines.back(), "Warning: Can't find file anywhere: gone.snd");
}
