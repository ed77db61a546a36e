// The resource lists compiled for a JKL save, from a level, a small template library and game
// files made in a temporary project folder.

#include "level/formats/level/JklResources.h"

#include "JklTestFiles.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mox {
namespace {

using testing::Joined;

// The templates every compilation lists even for an empty level, joined by '|' in the order the
// lists keep. The test at the end compares a fresh compilation against this string.
constexpr const char* kFixed = "+backpack|+ssparks_blood|+ssparks_saber|+ssparks_wall|"
                               "+sspks_blood|+sspks_saber|+sspks_wall|+twinkle|ghostcam";

// The fixture fills the level `lev` from `TJklLevelTest`, while `proj` and `TemplateLib` supply
// the game files and templates the compilation reads.
class JklResourcesTest : public testing::TJklLevelTest {
protected:
  // The new sector has no surfaces, so a test that needs a material adds a surface to it
  // afterwards.
  TJKSector* AddSector(const std::string& cmp, const std::string& sound) {
    TJKSector* s = lev->sectors.Add(lev->NewSector());
    s->ColorMap = cmp;
    s->Sound = sound;
    return s;
  }
  // Returns the placed COG, so values can be attached to it with `AddCogValue`.
  TCOG* AddCog(const std::string& file) {
    auto c = std::make_unique<TCOG>();
    c->FileName = file;
    return lev->Cogs.Add(std::move(c));
  }
  // A placed COG value of the given COG type word holding text.
  static void AddCogValue(TCOG* cog, const std::string& type, const std::string& text) {
    // The name "v" plus the current count keeps each value's name distinct: the third value added
    // is named "v2". `ASSERT_TRUE` in this void helper only returns from the helper, so the test
    // itself goes on.
    auto v = ParseCOGSymbolLine(type + " v" + std::to_string(cog->vals.Count()));
    ASSERT_TRUE(v);
    v->Val(text);
    cog->vals.Add(std::move(v));
  }
  void AddThing(const std::string& tpl) {
    TThing* t = lev->Things.Add(lev->NewThing());
    t->Template = tpl;
  }
  // Recorded warnings carry the prefix "Warning: ", so the whole line must match exactly.
  bool Has(const std::string& warning) const {
    const auto& lines = RecordedMessages().lines;
    return std::find(lines.begin(), lines.end(), "Warning: " + warning) != lines.end();
  }

  // Each call starts from a new, empty `TJKLResourceLists`.
  TJKLResourceLists Compile() {
    TJKLResourceLists l;
    CompileResourceLists(*lev, l);
    return l;
  }
};

TEST_F(JklResourcesTest, EmptyLevelListsTheFixedTemplatesAndWhatItemsDatScriptsName) {
  // Of the three item lines, only item1 names a script, so only items.cog is read. "nocog" and an
  // empty "cog=" bring in nothing.
  proj.Add("misc/items.dat", "# items\nitem1 1 cog=items.cog\nitem2 2 nocog\nitem3 3 cog=\n");
  proj.Add("cog/items.cog", "symbols\nsound s=pickup.wav\ntemplate t=+itemfx\nend\n");
  // +twinkle is one of the fixed templates, so its material is listed even though no thing uses
  // it.
  TemplateLib->AddFromString("+twinkle none material=twinkle.mat");
  const int before = Progress.Recorded().steps;

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.templates), std::string("+backpack|+itemfx|+ssparks_blood|+ssparks_saber|"
                                             "+ssparks_wall|+sspks_blood|+sspks_saber|"
                                             "+sspks_wall|+twinkle|ghostcam"));
  EXPECT_EQ(Joined(l.sounds), "pickup.wav");
  EXPECT_EQ(Joined(l.materials), "twinkle.mat");
  // The scripts of items.dat are scanned but never listed.
  EXPECT_EQ(Joined(l.cogs), "");
  EXPECT_EQ(Joined(l.colormaps), "");
  // Compiling the lists takes seven progress steps, counted from the total recorded before the
  // call.
  EXPECT_EQ(Progress.Recorded().steps - before, 7);
}

TEST_F(JklResourcesTest, TemplatesBringTheirParentsAndEveryKindOfResource) {
  // "explode=none" names nothing, so only +spawn, from creatething, joins the fixed templates.
  TemplateLib->AddFromString("_actor none model3d=base.3do puppet=actor.pup soundclass=actor.snd "
                             "aiclass=actor.ai cog=actor.cog creatething=+spawn explode=none");
  TemplateLib->AddFromString("soldier _actor sprite=blast.spr particle=dust.par material=s.mat");
  TemplateLib->AddFromString("+spawn none");
  TemplateLib->AddFromString("leaf parent_only");
  TemplateLib->AddFromString("parent_only none");
  // The thing's "SOLDIER" matches the library's "soldier" regardless of case, and the list keeps
  // the thing's spelling. `unknown_tpl` is listed although the library lacks it, and leaf brings
  // in its parent `parent_only`.
  AddThing("SOLDIER");
  AddThing("leaf");
  AddThing("unknown_tpl");

  // The model declares three materials. The '#' comment and the blank line are skipped, so a.mat,
  // b.mat and c.mat are read, and GEOMETRYDEF follows.
  proj.Add("3do/base.3do", "3DO 2.1\nMATERIALS 3\n 0: a.mat\n 1: b.mat # c\n\n 2: c.mat\n"
                           "GEOMETRYDEF\n");
  // Only stand.key is expected among the keyframes, and hit.wav appears in no list.
  proj.Add("misc/pup/actor.pup", "mode=1\nstand stand.key 0 0\nhit hit.wav 0 0\n");
  proj.Add("misc/snd/actor.snd", "# sound class\ncreate create.wav 0\nhurt HURT.WAV 0\n");
  proj.Add("misc/spr/blast.spr", "\n# sprite\nblast.mat 0 .1 .1\n");
  proj.Add("misc/par/dust.par", "TYPE 0x1\nMATERIAL dust.mat\n");
  // The flags line comes before "symbols". The ai symbol adds actor2.ai beside the template's
  // actor.ai, while "thing player local" names no resource.
  proj.Add("cog/actor.cog", "flags=0x40\nsymbols\nmessage startup\nai brain=actor2.ai\n"
                            "thing player local\nend\n");

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.templates), std::string("+backpack|+spawn|+ssparks_blood|+ssparks_saber|"
                                             "+ssparks_wall|+sspks_blood|+sspks_saber|"
                                             "+sspks_wall|+twinkle|ghostcam|leaf|parent_only|"
                                             "SOLDIER|unknown_tpl|_actor"));
  EXPECT_EQ(Joined(l.models), "base.3do");
  EXPECT_EQ(Joined(l.pups), "actor.pup");
  EXPECT_EQ(Joined(l.keyframes), "stand.key");
  EXPECT_EQ(Joined(l.sndclasses), "actor.snd");
  EXPECT_EQ(Joined(l.sounds), "create.wav|HURT.WAV");
  EXPECT_EQ(Joined(l.sprites), "blast.spr");
  EXPECT_EQ(Joined(l.particles), "dust.par");
  EXPECT_EQ(Joined(l.aiclasses), "actor.ai|actor2.ai");
  EXPECT_EQ(Joined(l.cogs), "actor.cog");
  // Materials come from the model, the sprite, the particle and the template itself, sorted and
  // merged into one list.
  EXPECT_EQ(Joined(l.materials), "a.mat|b.mat|blast.mat|c.mat|dust.mat|s.mat");
}

TEST_F(JklResourcesTest, CogScriptsAreScannedWithLocalsAndReadOnce) {
  // The sound after "end" is never read, "none" names nothing, and "cog other" has no default, so
  // it names no script.
  proj.Add("cog/a.cog", "# a script\nsymbols\n"
                        "template tpl=+fromcog\n"
                        "sound snd=cog.wav local\n"
                        "material mat=cog.mat\n"
                        "model mdl=cog.3do\n"
                        "keyframe key=cog.key\n"
                        "ai brain=cog.ai\n"
                        "cog other\n"
                        "sound nothing=none\n"
                        "surface wall\n"
                        "end\n"
                        "sound after=after.wav\n");
  AddCog("a.cog");
  // "A.COG" matches "a.cog" regardless of case, so it is listed once under its first spelling and
  // read once.
  AddCog("A.COG");
  AddCog("missing.cog");

  const TJKLResourceLists l = Compile();

  // A script that cannot be found is still listed.
  EXPECT_EQ(Joined(l.cogs), "a.cog|missing.cog");
  EXPECT_EQ(Joined(l.sounds), "cog.wav");
  EXPECT_EQ(Joined(l.materials), "cog.mat");
  EXPECT_EQ(Joined(l.models), "cog.3do");
  EXPECT_EQ(Joined(l.keyframes), "cog.key");
  EXPECT_EQ(Joined(l.aiclasses), "cog.ai");
  int pos = 0;
  EXPECT_TRUE(l.templates.Find("+fromcog", pos));
  // A cog symbol holds the number of a placed COG, so it names no script to list.
  EXPECT_FALSE(l.cogs.Find("0", pos));
  // The missing script warns through the search and the save goes on.
  EXPECT_TRUE(Has("Can't find file anywhere: missing.cog"));
}

TEST_F(JklResourcesTest, AScriptNamedByACogSymbolIsListedWithWhatItNames) {
  // a.cog and b.cog name each other, and since each script is read only once, the scan still ends.
  proj.Add("cog/a.cog", "symbols\ncog x=b.cog\nend\n");
  proj.Add("cog/b.cog", "symbols\nsound s=fromb.wav\ncog back=a.cog\nend\n");
  AddCog("a.cog");

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.cogs), "a.cog|b.cog");
  EXPECT_EQ(Joined(l.sounds), "fromb.wav");
}

TEST_F(JklResourcesTest, ACogSymbolWhoseDefaultIsANumberNamesNoScript) {
  // The numeric defaults 0 and -1 are not searched for as files, so no warning names them.
  proj.Add("cog/a.cog", "symbols\ncog partner=0\ncog other=-1\ncog next=b.cog\nend\n");
  proj.Add("cog/b.cog", "symbols\nend\n");
  AddCog("a.cog");

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.cogs), "a.cog|b.cog");
  for (const char* n : {"0", "-1"})
    EXPECT_FALSE(Has(std::string("Can't find file anywhere: ") + n)) << n;
}

TEST_F(JklResourcesTest, LevelCogValuesListByTheirType) {
  // Each value is listed under its COG type. The cog value "3", "NONE", the empty material and the
  // int value add nothing, and only `placed.cog` is listed as a script.
  TCOG* cog = AddCog("placed.cog");
  AddCogValue(cog, "ai", "v.ai");
  AddCogValue(cog, "keyframe", "v.key");
  AddCogValue(cog, "material", "v.mat");
  AddCogValue(cog, "model", "v.3do");
  AddCogValue(cog, "sound", "v.wav");
  AddCogValue(cog, "template", "vtpl");
  AddCogValue(cog, "cog", "3");
  AddCogValue(cog, "sound", "NONE");
  AddCogValue(cog, "material", "");
  AddCogValue(cog, "int", "12");
  TemplateLib->AddFromString("vtpl none");

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.aiclasses), "v.ai");
  EXPECT_EQ(Joined(l.keyframes), "v.key");
  EXPECT_EQ(Joined(l.materials), "v.mat");
  EXPECT_EQ(Joined(l.models), "v.3do");
  EXPECT_EQ(Joined(l.sounds), "v.wav");
  EXPECT_EQ(Joined(l.cogs), "placed.cog");
  int pos = 0;
  // `Find` ignores case, so "VTPL" finds vtpl.
  EXPECT_TRUE(l.templates.Find("VTPL", pos));
}

TEST_F(JklResourcesTest, ColormapsKeepTheMasterFirstAndTheOrderOfFirstUse) {
  // The master colormap comes first. Sector colormaps follow in first-use order with
  // case-insensitive duplicates dropped, and the empty colormap stays as a fourth entry.
  lev->MasterCMP = "master.cmp";
  AddSector("b.cmp", "");
  AddSector("A.CMP", "none");
  // "none" names no sound, and "Drip.WAV" is a duplicate of this sound, so only drip.wav remains.
  AddSector("a.cmp", "drip.wav");
  AddSector("MASTER.CMP", "Drip.WAV");
  AddSector("", "");
  AddSector("b.cmp", "");
  TJKSurface* s = lev->sectors.GetItem(0)->surfaces.Add(lev->sectors.GetItem(0)->NewSurface());
  // An empty surface material adds nothing to the list.
  s->Material = "";
  TJKSurface* t = lev->sectors.GetItem(1)->surfaces.Add(lev->sectors.GetItem(1)->NewSurface());
  t->Material = "Wall.MAT";

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.colormaps), "master.cmp|b.cmp|A.CMP|");
  EXPECT_EQ(l.colormaps.Count(), 4);
  EXPECT_EQ(Joined(l.sounds), "drip.wav");
  EXPECT_EQ(Joined(l.materials), "Wall.MAT");
}

TEST_F(JklResourcesTest, MissingFilesAddNothingAndWarn) {
  // The model and sprite names are listed although their files are missing, but the contents of
  // the missing files add nothing to the other lists.
  TemplateLib->AddFromString("ghost none model3d=gone.3do puppet=gone.pup soundclass=gone.snd "
                             "sprite=gone.spr particle=gone.par");
  AddThing("ghost");

  const TJKLResourceLists l = Compile();

  EXPECT_EQ(Joined(l.models), "gone.3do");
  EXPECT_EQ(Joined(l.sprites), "gone.spr");
  EXPECT_EQ(Joined(l.materials), "");
  EXPECT_EQ(Joined(l.keyframes), "");
  EXPECT_EQ(Joined(l.sounds), "");
  // The missing items.dat warns in the same way as the missing files the template names.
  for (const char* f : {"items.dat", "gone.3do", "gone.pup", "gone.snd", "gone.spr", "gone.par"})
    EXPECT_TRUE(Has(std::string("Can't find file anywhere: ") + f)) << f;
}

TEST_F(JklResourcesTest, EachScriptIsReadOnceASaveAndAFileAddedIsFoundByTheNextSave) {
  // A missing script named by items.dat, by the level and by another script.
  proj.Add("misc/items.dat", "item1 1 cog=late.cog\n");
  proj.Add("cog/a.cog", "symbols\ncog next=LATE.COG\nend\n");
  AddCog("late.cog");
  AddCog("a.cog");

  Compile();
  const auto& lines = RecordedMessages().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Can't find file anywhere: late.cog"),
            1);

  // The script the user adds before the next save is found and scanned.
  proj.Add("cog/Late.COG", "symbols\nsound s=late.wav\nend\n");
  // Clearing the messages makes `Has` see only the second compilation, whose search finds the
  // newly added file.
  ResetMessages();
  const TJKLResourceLists l = Compile();
  EXPECT_EQ(Joined(l.sounds), "late.wav");
  EXPECT_FALSE(Has("Can't find file anywhere: late.cog"));
}

TEST_F(JklResourcesTest, AModelWithABadMaterialCountEndsTheCompilation) {
  TemplateLib->AddFromString("bad none model3d=bad.3do");
  AddThing("bad");
  // A material count that is not a number throws `EConvertError` out of `CompileResourceLists`.
  proj.Add("3do/bad.3do", "MATERIALS many\n");
  TJKLResourceLists l;
  EXPECT_THROW(CompileResourceLists(*lev, l), EConvertError);
}

TEST_F(JklResourcesTest, ListsIgnoreCaseAndDuplicatesAndEmptyNames) {
  TJKLResourceLists l;
  // The list sorts without regard to case and ignores a duplicate, so "B.wav" keeps its first
  // spelling over "b.WAV".
  l.sounds.Add("B.wav");
  l.sounds.Add("a.wav");
  l.sounds.Add("b.WAV");
  EXPECT_EQ(Joined(l.sounds), "a.wav|B.wav");
  // A new compilation starts from empty lists.
  CompileResourceLists(*lev, l);
  EXPECT_EQ(Joined(l.sounds), "");
  EXPECT_EQ(Joined(l.templates), kFixed);
}

} // namespace
} // namespace mox
