/*
 * Checks how the picker's groups are built: tree scripts that nest captioned groups over named
 * lists, the list file's own syntax, mask completion and filtering, groups over a container folder
 * or the project's folders, lookup by caption, template names, COG value groups and the script
 * chosen per game mode. Each test gets a fresh TPickerWorld and an empty TResGroups; Captions and
 * NamesOf turn the tree into plain values to compare, and RecordedLines reads back the messages
 * the loaders post.
 */
#include "windows/pickers/ResGroups.h"
#include "windows/pickers/ResPickSpecs.h"

#include "../../level/MessageFixtures.h"
#include "PickerFixtures.h"
#include "level/resources/GameMode.h"

#include <gtest/gtest.h>

using namespace mox;
using moxtest::RecordedLines;

namespace {

// One line per group in TreeOrder; only the immediate parent's caption is prefixed, so a group two
// levels down reads " Deeper/ Again", not the full path.
std::vector<std::string> Captions(const TResGroups& groups) {
  std::vector<std::string> out;
  for (const TResGroup* g : groups.TreeOrder())
    out.push_back((g->Parent ? g->Parent->Caption + "/" : std::string()) + g->Caption);
  return out;
}

// A missing group and a group that shows no list both give an empty list, so expectations need not
// test for null.
TNameList NamesOf(const TResGroup* g) {
  return g && g->Names ? *g->Names : TNameList{};
}

class ResGroupsTest : public ::testing::Test {
protected:
  moxtest::TPickerWorld world;
  TResGroups groups;
};

TEST_F(ResGroupsTest, ATreeScriptBuildsNestedGroupsOverItsNamedLists) {
  // Traced: the header comment, the lower-case "list", the blank line and "UNKNOWN" add nothing;
  // walls and Outside are top level, Floors and Deeper sit under Outside, Again under Deeper;
  // "LIST missing" only posts an Info; the third SUBEND has nothing left to close; "LIST floors"
  // without a caption becomes a top-level group captioned "".
  world.Put("Proj/mats.jlh", "# walls and floors\n"
                             "LIST walls  Walls of stone\n"
                             "SUB Outside\n"
                             "  LIST Floors Floors   # the floors\n"
                             "  SUB Deeper\n"
                             "  LIST WALLS Again\n"
                             "  SUBEND\n"
                             "LIST missing Missing\n"
                             "SUBEND\n"
                             "SUBEND\n"
                             "list walls lower-case keywords are not keywords\n"
                             "LIST floors\n"
                             "\n"
                             "UNKNOWN line\n");
  // Names before the first header and comment lines are dropped, names are trimmed and lose a
  // trailing "#" comment, text after "]" is ignored, headers match in any case, and of the two
  // lists named floors only the first is found.
  world.Put("Proj/mats.jll", "before.mat\n"
                             "[Walls]\n"
                             "  stone.mat  \n"
                             "brick.mat # a comment\n"
                             "   # a comment line adds nothing\n"
                             "[FLOORS]trailing text\n"
                             "floor.mat\n"
                             "[floors]\n"
                             "second list of that name.mat\n");
  groups.LoadResTree("mats.jlh");
  // A caption is the rest of the line from the blank after the name, that blank included.
  EXPECT_EQ(Captions(groups),
            (std::vector<std::string>{"  Walls of stone", " Outside", " Outside/ Floors   ",
                                      " Outside/ Deeper", " Deeper/ Again", ""}));
  const auto order = groups.TreeOrder();
  EXPECT_EQ(NamesOf(order[0]), (TNameList{"stone.mat", "brick.mat"}));
  // Outside was made by SUB, which shows no list.
  EXPECT_EQ(order[1]->Names, nullptr);
  EXPECT_EQ(NamesOf(order[2]), (TNameList{"floor.mat"}));
  // One list shown by two groups is one list, freed with the last of them.
  EXPECT_EQ(order[4]->Names, order[0]->Names);
  EXPECT_EQ(order[5]->Names, order[2]->Names);
  EXPECT_EQ(RecordedLines("Info: "),
            (std::vector<std::string>{"Cannot find list missing in " + world.tmp.Path() +
                                      "/Proj/mats.jll"}));
  // The groups share the list through shared pointers, so it is freed once Clear drops every
  // group.
  std::weak_ptr<const TNameList> walls = order[0]->Names;
  groups.Clear();
  EXPECT_TRUE(walls.expired());
}

TEST_F(ResGroupsTest, AListNameWithoutClosingBracketLosesTheLineSLastCharacter) {
  TResLists lists;
  // Without "]" the header loses its last character, whatever it is: "[abc" names ab, the blank of
  // "[defg " is what goes, and a lone "[" names the empty list; Find ignores case.
  world.Put("x.jll", "[abc\nA\n[defg \nB\n[\nC\n");
  lists.Load(world.tmp / "x.jll");
  EXPECT_EQ(NamesOf(nullptr), TNameList{});
  ASSERT_NE(lists.Find("ab"), nullptr);
  EXPECT_EQ(*lists.Find("AB"), TNameList{"A"});
  EXPECT_EQ(*lists.Find("defg"), TNameList{"B"});
  EXPECT_EQ(*lists.Find(""), TNameList{"C"});
}

TEST_F(ResGroupsTest, TheListFileIsLookedUpByItselfAndAMissingOneIsAnError) {
  // The script in the project, its list file in the editor's data folder.
  world.Put("Proj/cogs.jlh", "LIST doors Doors\n");
  world.Put("Prog/MoxData/cogs.jll", "[doors]\nDoor.cog\n");
  groups.LoadResTree("cogs.jlh");
  ASSERT_EQ(Captions(groups), (std::vector<std::string>{" Doors"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[0]), TNameList{"Door.cog"});

  // A script without its list file adds nothing and says why; no script at all says nothing.
  groups.Clear();
  // This script is found in the data folder while its list file is found nowhere, which is the one
  // Error; the missing nothing.jlh stays silent.
  world.Put("Prog/MoxData/wavs.jlh", "LIST a A\n");
  groups.LoadResTree("wavs.jlh");
  groups.LoadResTree("nothing.jlh");
  EXPECT_TRUE(groups.Empty());
  const auto errors = RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("wavs.jlh"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("wavs.jll"), std::string::npos) << errors[0];
}

TEST_F(ResGroupsTest, MasksGetAStarUnlessTheirLastCharacterIsAWildcard) {
  const struct {
    const char* mask;
    const char* completed;
  } masks[] = {{"", ""},     {"dfl", "dfl*"}, {"*.ma", "*.ma*"},
               {"a*", "a*"}, {"a?", "a?"},    {"*.ma;*.co", "*.ma;*.co*"}};
  for (const auto& m : masks)
    EXPECT_EQ(CompleteMask(m.mask), m.completed);

  const TNameList names = {"Dflt.MAT", "wall.mat", "door.COG", "dflt.cmp", "ab"};
  const struct {
    const char* mask;
    TNameList shown;
  } cases[] = {{"", names},
               {"dfl", {"Dflt.MAT", "dflt.cmp"}},
               {"*.MA", {"Dflt.MAT", "wall.mat"}},
               // Only the last of several masks is completed: "*.ma" alone lets no name by.
               {"*.ma;*.co", {"door.COG"}},
               {"?b", {"ab"}},
               {"x", {}}};
  // Matching ignores case and keeps the input order: "*.MA" becomes "*.MA*" and takes Dflt.MAT and
  // wall.mat.
  for (const auto& c : cases)
    EXPECT_EQ(FilterNames(names, c.mask), c.shown) << c.mask;
}

TEST_F(ResGroupsTest, ContainerGroupsListAFolderSortedAndReportWhatIsMissing) {
  world.MakeGame();
  groups.AddContainerGroup(ResContainers[rcMain], "mat");
  groups.AddContainerGroup(ResContainers[rcMain], "3do\\mat");
  groups.AddContainerGroup("", "mat");
  groups.AddContainerGroup(ResContainers[rcMain], "nothing");
  groups.AddContainerGroup(world.tmp / "none.gob", "mat");
  // The empty container name adds no group and no Error; the missing folder and the missing
  // container each add one Error and no group. Names sort without regard to case, so dflt.mat
  // precedes Wall.MAT.
  EXPECT_EQ(Captions(groups), (std::vector<std::string>{"res2.gob>mat", "res2.gob>3do\\mat"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[0]), (TNameList{"dflt.mat", "Wall.MAT"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[1]), TNameList{"Gun.mat"});
  const auto errors = RecordedLines("Error: ");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("nothing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("none.gob"), std::string::npos) << errors[1];
  // The container is left in the folder it was in.
  EXPECT_EQ(GetContainer(ResContainers[rcMain])->CurDir, "");
}

TEST_F(ResGroupsTest, ProjectGroupsNeedAProjectFolder) {
  world.MakeProject();
  groups.AddProjectDirGroup("*.mat");
  groups.AddProjectSubdirGroup("3do\\mat\\", "*.mat");
  groups.AddProjectSubdirGroup("mat\\", "*.mat");
  groups.AddDirGroup("", "Nothing", "*.*");
  // Only files directly in each folder are listed, matched in any case; AddDirGroup with an empty
  // folder adds nothing.
  EXPECT_EQ(Captions(groups),
            (std::vector<std::string>{"Project Directory", "3do\\mat\\", "mat\\"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[0]), TNameList{"MyWall.MAT"});
  EXPECT_EQ(NamesOf(groups.TreeOrder()[1]), TNameList{"Knob.MAT"});
  EXPECT_EQ(NamesOf(groups.TreeOrder()[2]), TNameList{"Floor.mat"});

  groups.Clear();
  SetProjectDir("");
  groups.AddProjectDirGroup("*.mat");
  groups.AddProjectSubdirGroup("mat\\", "*.mat");
  EXPECT_TRUE(groups.Empty());
}

TEST_F(ResGroupsTest, FindGroupTakesTheFirstExactCaptionElseTheFirstGroup) {
  EXPECT_EQ(groups.FindGroup("x"), nullptr);
  TResGroup* a = groups.Add(nullptr, "A", nullptr);
  TResGroup* b = groups.Add(a, "B", nullptr);
  groups.Add(nullptr, "B", nullptr);
  // Captions compare with case, in tree order, so the child B under A wins over the later
  // top-level B; "b" or "", which no group has, fall back to the first group.
  EXPECT_EQ(groups.FindGroup("B"), b);
  EXPECT_EQ(groups.FindGroup("b"), a);
  EXPECT_EQ(groups.FindGroup(""), a);
}

TEST_F(ResGroupsTest, TemplateNamesAndCogValuePositions) {
  for (const char* line : {"_base none", "+thing _base", "walkplayer _base", "door +thing"})
    TemplateLib->AddFromString(line);
  // Library order; passing true drops the helper names _base and +thing.
  EXPECT_EQ(TemplateNames(false), (TNameList{"_base", "+thing", "walkplayer", "door"}));
  EXPECT_EQ(TemplateNames(true), (TNameList{"walkplayer", "door"}));

  auto cog = std::make_unique<TCOG>();
  cog->FileName = "lift.cog";
  for (const char* symbol : {"sector floor", "thing button", "sector ceiling", "int speed"})
    cog->vals.Add(ParseCOGSymbolLine(symbol));
  Level->Cogs.Add(std::move(cog));
  auto empty = std::make_unique<TCOG>();
  empty->FileName = "none.cog";
  Level->Cogs.Add(std::move(empty));

  // Each COG gets a group of its sector values in value order; a COG without values still gets an
  // empty group.
  BuildCOGValueGroups(ctSector, groups);
  EXPECT_EQ(Captions(groups), (std::vector<std::string>{"lift.cog", "none.cog"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[0]), (TNameList{"floor", "ceiling"}));
  EXPECT_EQ(NamesOf(groups.TreeOrder()[1]), TNameList{});
  // The position among all of the COG's values, not among the listed ones.
  EXPECT_EQ(COGValueIndex(0, "CEILING"), 2);
  // Name lookup ignores case; an unknown name or a COG index past the two COGs gives -1.
  EXPECT_EQ(COGValueIndex(0, "nothing"), -1);
  EXPECT_EQ(COGValueIndex(2, "floor"), -1);
}

TEST_F(ResGroupsTest, TreeScriptsFollowTheGameMode) {
  EXPECT_EQ(TreeScriptName(TResKind::MAT), "mats.jlh");
  EXPECT_EQ(TreeScriptName(TResKind::Thing), "tpls.jlh");
  EXPECT_EQ(TreeScriptName(TResKind::CMP), "");
  IsMOTS = 1;
  // MOTS mode prefixes the script names with "m"; CMP has no script.
  EXPECT_EQ(TreeScriptName(TResKind::MAT), "mmats.jlh");
  EXPECT_EQ(TreeScriptName(TResKind::Wav), "mwavs.jlh");
  EXPECT_EQ(TreeScriptName(TResKind::Model3DO), "m3dos.jlh");
  IsMOTS = 0;
}

} // namespace
