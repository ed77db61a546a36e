/*
 * Runs the resource picker dialog through whole picks: before each Pick call a WhenShown script is
 * armed that, inside the modal loop, reads the group tree and name list, clicks, types or presses
 * a button, and the returned value is checked once the dialog has closed. TPickerWorld provides a
 * game with its containers and a project of loose files, TRecordingPreview logs what the picker
 * asks of its preview, and one TResPicker is reused across a test's picks, so a test also shows
 * what carries over between showings and what does not.
 */
#include "windows/pickers/ResPicker.h"
#include "platform/QtText.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/ResPickSpecs.h"

#include "../../level/MessageFixtures.h"
#include "PickerFixtures.h"
#include "WithApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>

using namespace mox;
using moxtest::ClickRow;
using moxtest::KeyClick;
using moxtest::RecordedLines;
using moxtest::TypeText;
using moxtest::WhenShown;

namespace {

using TGroupView = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Item texts in row order, as the list shows them now.
std::vector<std::string> Listed(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i)
    out.push_back(FromQString(list->item(i)->text()));
  return out;
}

// SetUp builds the game and the project and attaches the recording preview before any pick opens
// the dialog.
class ResPickerTest : public ::testing::Test, moxtest::TWithApp {
protected:
  void SetUp() override {
    world.MakeGame();
    world.MakeProject();
    picker.SetPreview(&preview);
  }

  // Every group of the open dialog, in tree order, with the names it lists, read by selecting
  // each node as a click would.
  TGroupView ReadGroups() {
    TGroupView view;
    // The iterator walks the tree depth first, so a nested group comes right after its parent.
    for (QTreeWidgetItemIterator it(picker.TVGroups); *it; ++it) {
      picker.TVGroups->setCurrentItem(*it);
      view.emplace_back(FromQString((*it)->text(0)), Listed(picker.ResList));
    }
    return view;
  }

  // Selects the group of that caption and clicks its name at row.
  void ClickName(const std::string& group, int row) {
    // With no break, the last group of that caption becomes current; the row counts among the
    // names the list shows now, after any mask.
    for (QTreeWidgetItemIterator it(picker.TVGroups); *it; ++it)
      if ((*it)->text(0) == ToQString(group)) picker.TVGroups->setCurrentItem(*it);
    ClickRow(picker.ResList, picker.ResList->model()->index(row, 0));
  }

  moxtest::TPickerWorld world;
  moxtest::TRecordingPreview preview;
  TResPicker picker;
};

// The MAT script lives in the project and its list file in the data folder; "[STONE]" serves
// "stone", and rock.mat, which no container holds, is still listed.
TEST_F(ResPickerTest, EachKindListsTheGameAndTheProjectAndReturnsTheClickedName) {
  world.Put("Proj/mats.jlh", "SUB Walls\nLIST stone Stone\nSUBEND\n");
  world.Put("Prog/MoxData/mats.jll", "[STONE]\nWall.MAT\nrock.mat\n");
  const struct {
    TResKind kind;
    TGroupView groups;
  } cases[] = {
      {TResKind::MAT,
       {{"res2.gob>mat", {"dflt.mat", "Wall.MAT"}},
        {"res2.gob>3do\\mat", {"Gun.mat"}},
        {"Project Directory", {"MyWall.MAT"}},
        {"mat\\", {"Floor.mat"}},
        {"3do\\mat\\", {"Knob.MAT"}},
        {" Walls", {}},
        {" Stone", {"Wall.MAT", "rock.mat"}}}},
      {TResKind::Model3DO,
       {{"res2.gob>3do", {"Ky.3DO"}},
        {"Project Directory", {"Box.3do"}},
        {"3do\\", {"Crate.3DO"}}}},
      {TResKind::COG,
       {{"res2.gob>cog", {"Door.cog"}},
        {"Project Directory", {"Trap.cog"}},
        {"cog\\", {"Lift.COG"}}}},
      {TResKind::Wav,
       {{"RES1HI.GOB>sound", {"Door.wav"}},
        {"RES1HI.GOB>voice", {"Hello.WAV"}},
        {"res2.gob>voiceuu", {"Uu.wav"}},
        {"Project Directory", {}},
        {"sound\\", {"Beep.WAV"}},
        {"voice\\", {"Talk.wav"}}}},
      {TResKind::KEY,
       {{"res2.gob>3do\\key", {"Walk.KEY"}},
        {"Project Directory", {}},
        {"3do\\key\\", {"Open.key"}}}},
      {TResKind::PUP,
       {{"res2.gob>misc\\pup", {"Ky.pup"}},
        {"Project Directory", {}},
        {"misc\\pup\\", {"Mine.PUP"}}}},
      {TResKind::SND,
       {{"res2.gob>misc\\snd", {"Ky.snd"}},
        {"Project Directory", {}},
        {"misc\\snd\\", {"Mine.snd"}}}},
      {TResKind::SPR,
       {{"res2.gob>misc\\spr", {"Dot.SPR"}},
        {"Project Directory", {}},
        {"misc\\spr\\", {"Star.spr"}}}},
      {TResKind::CMP,
       {{"res2.gob>misc\\cmp", {"dflt.cmp", "Sky.CMP"}},
        {"Project Directory", {}},
        {"misc\\cmp\\", {"Mine.cmp"}}}},
      {TResKind::PAR,
       {{"res2.gob>misc\\par", {"Smoke.par"}},
        {"Project Directory", {}},
        {"misc\\par\\", {"Fog.PAR"}}}},
      {TResKind::PER,
       {{"res2.gob>misc\\per", {"Walk.per"}},
        {"Project Directory", {}},
        {"misc\\per\\", {"Mine.per"}}}},
      {TResKind::AI,
       {{"res2.gob>misc\\ai", {"Trooper.ai"}},
        {"Project Directory", {}},
        {"misc\\ai\\", {"Guard.AI2"}}}},
  };
  // Pick only returns once the dialog closes, so each script is armed first. Expected order:
  // container folders, "Project Directory", its subfolders, then script groups; the first group is
  // selected on opening and its first name is the one accepted.
  for (const auto& c : cases) {
    TGroupView seen;
    std::string firstSelected;
    WhenShown(picker, [&] {
      firstSelected = FromQString(picker.TVGroups->currentItem()->text(0));
      seen = ReadGroups();
      // The first name of the group before "Project Directory", from the container.
      ClickName(c.groups.front().first, 0);
      picker.BNOK->click();
    });
    const TPicked<std::string> picked = picker.Pick(c.kind, "old");
    EXPECT_EQ(seen, c.groups) << ResPickSpec(c.kind).EntryPoint;
    EXPECT_EQ(firstSelected, c.groups.front().first);
    EXPECT_TRUE(picked.Accepted);
    EXPECT_EQ(picked.Value, c.groups.front().second.front()) << ResPickSpec(c.kind).EntryPoint;
  }
  // Only MAT finds a tree script here; the other kinds find no script file, which posts no Error.
  EXPECT_EQ(RecordedLines("Error: "), std::vector<std::string>{});
}

TEST_F(ResPickerTest, TheCurrentNameIsSelectedAndTypedNamesComeBackAsTyped) {
  // The current name selects its item, whatever its case.
  std::string selected;
  WhenShown(picker, [&] {
    selected = FromQString(picker.ResList->currentItem()->text());
    picker.BNCancel->click();
  });
  const TPicked<std::string> cancelled = picker.Pick(TResKind::MAT, "WALL.mat");
  EXPECT_EQ(selected, "Wall.MAT");
  EXPECT_FALSE(cancelled.Accepted);
  EXPECT_EQ(cancelled.Value, "WALL.mat");

  // Typing a listed name selects it; a name not in the list comes back as typed.
  int rowWhenTyped = -2;
  // Typing "DFLT.MAT" selects row 0, dflt.mat, on the way; the extra "x" matches nothing, and
  // Return accepts the text exactly as typed.
  WhenShown(picker, [&] {
    picker.EBResName->clear();
    TypeText(picker.EBResName, "DFLT.MAT");
    rowWhenTyped = picker.ResList->currentRow();
    TypeText(picker.EBResName, "x");
    KeyClick(picker.EBResName, Qt::Key_Return);
  });
  EXPECT_EQ(picker.PickMAT("a.mat"), "DFLT.MATx");
  EXPECT_EQ(rowWhenTyped, 0);

  // The mask filters the group's names; a double click takes a name.
  std::vector<std::string> masked, unmasked;
  // The mask "w" is completed to "w*", leaving Wall.MAT alone in res2.gob>mat; the double click
  // accepts it without OK.
  WhenShown(picker, [&] {
    TypeText(picker.EBMask, "w");
    masked = Listed(picker.ResList);
    ClickRow(picker.ResList, picker.ResList->model()->index(0, 0), true);
  });
  EXPECT_EQ(picker.PickMAT(""), "Wall.MAT");
  EXPECT_EQ(masked, std::vector<std::string>{"Wall.MAT"});
  // The next pick starts with an empty mask.
  WhenShown(picker, [&] {
    unmasked = Listed(picker.ResList);
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_EQ(unmasked, (std::vector<std::string>{"dflt.mat", "Wall.MAT"}));
}

TEST_F(ResPickerTest, TreeScriptsFollowTheGameModeAndAMissingListFileLeavesTheOtherGroups) {
  // mats.jlh and its list file exist, but MOTS mode looks for mmats.jlh, which does not exist yet,
  // so only the fixed groups appear and nothing is reported.
  world.Put("Prog/MoxData/mats.jlh", "LIST a JK list\n");
  world.Put("Prog/MoxData/mats.jll", "[a]\nx.mat\n");
  std::vector<std::string> captions;
  auto readCaptions = [&] {
    captions.clear();
    for (QTreeWidgetItemIterator it(picker.TVGroups); *it; ++it)
      captions.push_back(FromQString((*it)->text(0)));
    picker.reject();
  };
  const std::vector<std::string> fixed = {"res2.gob>mat", "res2.gob>3do\\mat", "Project Directory",
                                          "mat\\", "3do\\mat\\"};
  IsMOTS = 1;
  WhenShown(picker, readCaptions);
  picker.PickMAT("");
  EXPECT_EQ(captions, fixed);

  // Once mmats.jlh and mmats.jll exist, the MOTS list follows the fixed groups.
  world.Put("Prog/MoxData/mmats.jlh", "LIST a MOTS list\n");
  world.Put("Prog/MoxData/mmats.jll", "[a]\ny.mat\n");
  WhenShown(picker, readCaptions);
  picker.PickMAT("");
  std::vector<std::string> withScript = fixed;
  withScript.push_back(" MOTS list");
  EXPECT_EQ(captions, withScript);
  IsMOTS = 0;

  // A script whose list file is missing: an Error, and the dialog opens with the other groups.
  std::filesystem::remove(world.tmp / "Prog/MoxData/mats.jll");
  // Back in JK mode mats.jlh is found but mats.jll is gone: the picker still opens, and rejecting
  // it returns the given name.
  WhenShown(picker, readCaptions);
  EXPECT_EQ(picker.Pick(TResKind::MAT, "keep.mat").Value, "keep.mat");
  EXPECT_EQ(captions, fixed);
  // The missing list file is the only Error of the whole test.
  EXPECT_EQ(RecordedLines("Error: ").size(), 1u);
}

TEST_F(ResPickerTest, TemplatePicksShowTheModelPreviewAndThingPicksLeaveOutHelperTemplates) {
  // Library order is _base, +x, crate, ghost, so item 2 is crate; only crate has a model and a
  // description.
  TemplateLib->AddFromString("_base none");
  TemplateLib->AddFromString("+x _base");
  TemplateLib->AddFromString("crate _base model3d=crate.3do");
  TemplateLib->AddFromString("ghost _base");
  TemplateLib->GetItem(2)->Desc = "A wooden crate";
  world.Put("Prog/MoxData/tpls.jlh", "LIST boxes Boxes\n");
  world.Put("Prog/MoxData/tpls.jll", "[boxes]\ncrate\n");

  TGroupView seen;
  bool modelControls = false;
  std::string details, detailsGhost;
  WhenShown(picker, [&] {
    seen = ReadGroups();
    modelControls = picker.CB3DOPrev->isVisible() && picker.Panel3D->isVisible() &&
                    picker.SBPCH->isVisible() && picker.SBYAW->isVisible();
    ClickName("Templates", 0);
    details = FromQString(picker.LBDetails->text());
    ClickName("Templates", 1);
    detailsGhost = FromQString(picker.LBDetails->text());
    ClickName("Templates", 0);
    picker.BNOK->click();
  });
  // The picker opens on ghost, which has no model, so neither that nor clicking it asks for a
  // preview; both clicks on crate ask for crate.3do. The model previewer is created before Start
  // and freed after Stop, and the model controls are hidden again once the dialog closes.
  EXPECT_EQ(picker.PickThing("ghost"), "crate");
  EXPECT_EQ(seen, (TGroupView{{"Templates", {"crate", "ghost"}}, {" Boxes", {"crate"}}}));
  // In the library's order, without "+x" and "_base".
  EXPECT_TRUE(modelControls);
  EXPECT_EQ(details, "A wooden crate");
  EXPECT_EQ(detailsGhost, "");
  EXPECT_FALSE(picker.CB3DOPrev->isVisible());
  EXPECT_EQ(preview.Calls,
            (std::vector<std::string>{"CreateModelPreviewer", "Start", "Preview crate.3do",
                                      "Preview crate.3do", "Stop", "FreeModelPreviewer"}));

  WhenShown(picker, [&] {
    seen = ReadGroups();
    picker.reject();
  });
  // A template pick lists the helper templates too, in library order.
  picker.PickTemplate("");
  EXPECT_EQ(seen.front(), (TGroupView::value_type{"Templates", {"_base", "+x", "crate", "ghost"}}));
}

TEST_F(ResPickerTest, PlainPicksAskThePreviewForEachNameTheUserPicks) {
  // Row 1 is Wall.MAT; Key_Up moves to dflt.mat, and each change of name is previewed once. A MAT
  // pick creates no model previewer.
  WhenShown(picker, [&] {
    ClickName("res2.gob>mat", 1);
    KeyClick(picker.ResList, Qt::Key_Up);
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_EQ(preview.Calls,
            (std::vector<std::string>{"Start", "Preview Wall.MAT", "Preview dflt.mat", "Stop"}));

  // A model pick: the 3D view switched on by its check box previews the current name again.
  preview.Calls.clear();
  // Switching the check box on previews the current model again; setting the yaw to 90 sends the
  // angles with the pitch still 0.
  WhenShown(picker, [&] {
    ClickName("3do\\", 0);
    picker.CB3DOPrev->click();
    picker.SBYAW->setValue(90);
    picker.BNOK->click();
  });
  EXPECT_EQ(picker.Pick3DO(""), "Crate.3DO");
  EXPECT_EQ(preview.Calls,
            (std::vector<std::string>{"CreateModelPreviewer", "Start", "Preview Crate.3DO",
                                      "ModelPreview on", "Preview Crate.3DO", "Angles 0 90", "Stop",
                                      "FreeModelPreviewer"}));
}

TEST_F(ResPickerTest, AColormapChoiceIsOfferedOnceWhenAsked) {
  // SetCMP asks for the colormap box on the next showing; the box holds the main container's
  // colormaps, and "DFLT.CMP" selects dflt.cmp, spelt as in the container.
  Level->MasterCMP = "dflt.cmp";
  std::vector<std::string> cmps;
  QString hint, hintSky;
  bool shown = false;
  WhenShown(picker, [&] {
    shown = picker.CBCMPs->isVisible();
    for (int i = 0; i < picker.CBCMPs->count(); ++i)
      cmps.push_back(FromQString(picker.CBCMPs->itemText(i)));
    hint = picker.CBCMPs->toolTip();
    picker.CBCMPs->setCurrentIndex(1);
    hintSky = picker.CBCMPs->toolTip();
    picker.reject();
  });
  picker.SetCMP("DFLT.CMP");
  picker.PickMAT("Wall.mat");
  // The hint stays empty while the box matches the master colormap and warns once Sky.CMP is
  // chosen; each colormap change goes to the preview before Wall.MAT is previewed again.
  EXPECT_TRUE(shown);
  EXPECT_EQ(cmps, (std::vector<std::string>{"dflt.cmp", "Sky.CMP"}));
  EXPECT_EQ(hint, "");
  EXPECT_EQ(hintSky, "The selected CMP is different than \"Master\" CMP");
  EXPECT_EQ(preview.Calls,
            (std::vector<std::string>{"Start", "SetCMP dflt.cmp", "Preview Wall.MAT",
                                      "SetCMP Sky.CMP", "Preview Wall.MAT", "Stop"}));

  // A name the container lacks is added; the request holds for one showing only.
  picker.SetCMP("own.cmp");
  WhenShown(picker, [&] {
    cmps.clear();
    for (int i = 0; i < picker.CBCMPs->count(); ++i)
      cmps.push_back(FromQString(picker.CBCMPs->itemText(i)));
    hint = picker.CBCMPs->currentText();
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_EQ(cmps, (std::vector<std::string>{"dflt.cmp", "Sky.CMP", "own.cmp"}));
  EXPECT_EQ(hint, "own.cmp");
  WhenShown(picker, [&] {
    shown = picker.CBCMPs->isVisible();
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_FALSE(shown);
}

TEST_F(ResPickerTest, CogValuesArePickedByPositionAmongAllTheCogsValues) {
  int cog = 5, value = 7;
  // With no COGs there is nothing to list: the tree stays empty and OK does not report a pick.
  WhenShown(picker, [&] { picker.BNOK->click(); });
  EXPECT_FALSE(picker.PickCOGValue(cog, value, ctSector));
  EXPECT_EQ(picker.TVGroups->topLevelItemCount(), 0);

  // Both COGs hold the same four values; only the two sector values, floor and top, are listed.
  for (const char* file : {"lift.cog", "door.cog"}) {
    auto c = std::make_unique<TCOG>();
    c->FileName = file;
    for (const char* symbol : {"thing button", "sector floor", "int speed", "sector top"})
      c->vals.Add(ParseCOGSymbolLine(symbol));
    Level->Cogs.Add(std::move(c));
  }
  TGroupView seen;
  WhenShown(picker, [&] {
    seen = ReadGroups();
    ClickName("door.cog", 1);
    picker.BNOK->click();
  });
  cog = -1;
  ASSERT_TRUE(picker.PickCOGValue(cog, value, ctSector));
  EXPECT_EQ(seen, (TGroupView{{"lift.cog", {"floor", "top"}}, {"door.cog", {"floor", "top"}}}));
  // The input cog -1 is overwritten; door.cog is COG 1, and top is value 3 among button, floor,
  // speed and top, though it is row 1 of the list.
  EXPECT_EQ(cog, 1);
  EXPECT_EQ(value, 3);

  // The given COG and listed value are preselected; Cancel leaves the indices.
  std::string preselected;
  WhenShown(picker, [&] {
    preselected = FromQString(picker.TVGroups->currentItem()->text(0)) + " " +
                  FromQString(picker.ResList->currentItem()->text()) + " " +
                  FromQString(picker.EBResName->text());
    picker.BNCancel->click();
  });
  // cog 0 and value 1 open with lift.cog current and "top" selected and in the name box.
  cog = 0;
  value = 1;
  EXPECT_FALSE(picker.PickCOGValue(cog, value, ctSector));
  EXPECT_EQ(preselected, "lift.cog top top");
  EXPECT_EQ(cog, 0);
  EXPECT_EQ(value, 1);

  // A typed name that the COG lacks: the COG is taken, the value is not.
  WhenShown(picker, [&] {
    picker.EBResName->setText("speedy");
    picker.BNOK->click();
  });
  // "speedy" is no value of the COG, so the current group, COG 0, is returned with value -1 and
  // the call returns false.
  EXPECT_FALSE(picker.PickCOGValue(cog, value, ctSector));
  EXPECT_EQ(cog, 0);
  EXPECT_EQ(value, -1);
}

TEST_F(ResPickerTest, LayersAndCutscenes) {
  // The Layers group lists the level's layers in their order.
  Level->Layers.Add("Default");
  Level->Layers.Add("Doors");
  // Of these files in the game's video folder, the .SMK and .san ones are listed and readme.txt is
  // not.
  world.Put("Games/JK/Resource/VIDEO/01-Intro.SMK");
  world.Put("Games/JK/Resource/VIDEO/end.san");
  world.Put("Games/JK/Resource/VIDEO/readme.txt");
  TGroupView seen;
  WhenShown(picker, [&] {
    seen = ReadGroups();
    ClickName("Layers", 1);
    picker.BNOK->click();
  });
  EXPECT_EQ(picker.PickLayer("Default"), "Doors");
  EXPECT_EQ(seen, (TGroupView{{"Layers", {"Default", "Doors"}}}));

  WhenShown(picker, [&] {
    seen = ReadGroups();
    ClickName("Project Directory", 0);
    picker.BNOK->click();
  });
  // The project group lists Level.jkl and Intro.SMK but not Notes.txt; row 0 is Level.jkl.
  EXPECT_EQ(picker.PickCutscene(""), "Level.jkl");
  EXPECT_EQ(seen, (TGroupView{{"Cutscenes", {"01-Intro.SMK", "end.san"}},
                              {"Project Directory", {"Level.jkl", "Intro.SMK"}}}));
}

TEST_F(ResPickerTest, ThePickerDialogsPickResourcesThroughTheCallApi) {
  // SetPickers hands the local dialogs to the call API, and Pickers().PickResource opens its
  // ResPicker; the registration is cleared before dialogs goes out of scope.
  TPickerDialogs dialogs;
  SetPickers(&dialogs);
  WhenShown(dialogs.ResPicker(), [&] {
    dialogs.ResPicker().EBResName->setText("chosen.cog");
    dialogs.ResPicker().BNOK->click();
  });
  const TPicked<std::string> picked = Pickers().PickResource(TResKind::COG, "old.cog");
  EXPECT_TRUE(picked.Accepted);
  EXPECT_EQ(picked.Value, "chosen.cog");
  SetPickers(nullptr);
}

} // namespace
