// The Episode Editor's Qt form, the string table editor and the master COG generator under real
// clicks and keys, each run modally as the user meets it: what they show, their buttons, the
// close question, and the files their OK writes.

#include "windows/episode/EpisodeEdit.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/FileFixtures.h"
#include "../pickers/PickerFixtures.h"
#include "../pickers/ScriptedPickers.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/formats/episode/MasterCog.h"
#include "level/resources/ResourceSearch.h"
#include "windows/episode/CogGen.h"
#include "windows/episode/StrEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace mox {
namespace {

class EpisodeEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    main = std::make_unique<TMoxMain>(view);
    main->LevelFile = dir / "lev.mox";
    main->NeedSaveAs = false;
    SetProjectDir(dir.Path() + "/");
    form = std::make_unique<TEpisodeEdit>(*main);
  }
  void TearDown() override {
    form.reset();
    main.reset();
    SetProjectDir("");
    test::ReleaseLevelGlobals();
  }
  static void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  static void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->clear();
    w->setFocus();
    test::TypeText(w, text);
  }

  moxtest::TempDir dir;
  TFakeMainView view;
  moxtest::TScriptedPickers pickers;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TEpisodeEdit> form;
};

TEST_F(EpisodeEditTest, TheUserEditsTheSequencesAndSaves) {
  moxtest::WriteBytes(dir / "episode.jk",
                      "\"My Episode\"\nTYPE 2\nSEQ 1\n10: 1 1 LEVEL lev.jkl 22 31 -1 -1\nend\n");
  pickers.answers[TResKind::Cutscene] = "outro.SMK";
  bool checked = false;
  moxtest::WhenShown(*form, [&] {
    EXPECT_EQ(form->windowTitle(), "Episode Editor");
    EXPECT_EQ(form->EBEpName->text(), "My Episode");
    EXPECT_EQ(form->CBGameType->currentText(), "2 (DeathMatch)");
    ASSERT_EQ(form->LVSeqs->topLevelItemCount(), 1);
    QTreeWidgetItem* row = form->LVSeqs->topLevelItem(0);
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(row->text(0), "10:");
    EXPECT_EQ(row->text(1), "lev.jkl");
    EXPECT_EQ(form->EBLnum->text(), "10");
    EXPECT_EQ(form->CBType->currentText(), "LEVEL");
    EXPECT_EQ(form->CBLPow->currentText(), "22 (Speed)");
    EXPECT_EQ(form->CBDPow->currentText(), "31 (Grip)");
    EXPECT_EQ(form->EBGotoA->text(), "-1");

    // The level name and a load text of two lines, stored by Update.
    Type(form->EBLevName, "The Valley");
    Type(form->MMLevText, "Find the map");
    QTest::keyClick(form->MMLevText, Qt::Key_Return);
    QTest::keyClicks(form->MMLevText, "then go");
    // A letter typed into a number is refused.
    Type(form->EBCDNum, "2x");
    EXPECT_EQ(form->EBCDNum->text(), "2");
    Click(form->BNUpdate);

    // Add: a sequence after it, selected; its file picked as a cut scene.
    Click(form->BNAdd);
    ASSERT_EQ(form->LVSeqs->topLevelItemCount(), 2);
    EXPECT_TRUE(form->LVSeqs->topLevelItem(1)->isSelected());
    EXPECT_EQ(form->EBLnum->text(), "11");
    EXPECT_EQ(form->EBLevNum->text(), "2");
    Click(form->BNFname);
    EXPECT_EQ(form->EBFname->text(), "outro.SMK");
    EXPECT_EQ(form->CBType->currentText(), "CUT");
    Click(form->BNUpdate);
    EXPECT_EQ(form->LVSeqs->topLevelItem(1)->text(1), "outro.SMK");

    // Back on the first row, its texts are shown again.
    form->LVSeqs->setCurrentItem(form->LVSeqs->topLevelItem(0));
    EXPECT_EQ(form->EBLevName->text(), "The Valley");
    EXPECT_EQ(form->MMLevText->toPlainText(), "Find the map\nthen go");
    checked = true;
    Click(form->BNSave);
  });
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  EXPECT_TRUE(checked);
  EXPECT_EQ(moxtest::ReadBytes(dir / "episode.jk"),
            EpisodeText(TEpisode{"My Episode",
                                 2,
                                 {{10, 2, 1, "LEVEL", "lev.jkl", 22, 31, -1, -1},
                                  {11, 0, 2, "CUT", "outro.SMK", 0, 0, -1, -1}}}));
  TCOGStrings strings;
  strings.LoadFromFile(dir / "misc/cogstrings.uni");
  EXPECT_EQ(strings.GetString("LEV"), "The Valley");
  EXPECT_EQ(strings.GetString("LEV_TEXT_00"), "Find the map");
  EXPECT_EQ(strings.GetString("LEV_TEXT_01"), " then go ");
  EXPECT_EQ(pickers.picks.at(0).first, TResKind::Cutscene);
}

TEST_F(EpisodeEditTest, ClosingAsksToSave) {
  int shown = 0;
  // Cancel keeps it open; No closes without writing.
  moxtest::WhenShown(*form, [&] {
    ++shown;
    Type(form->EBEpName, "Trip");
    RecordedMessages().boxAnswer = IDCANCEL;
    form->close();
    EXPECT_TRUE(form->isVisible());
    RecordedMessages().boxAnswer = IDNO;
    QTest::keyClick(form.get(), Qt::Key_Escape);
  });
  EXPECT_EQ(form->exec(), QDialog::Rejected);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(RecordedMessages().boxes, (std::vector<std::string>{"Save Episode?", "Save Episode?"}));
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Episode Editor");
  EXPECT_FALSE(std::filesystem::exists(dir / "episode.jk"));

  // Yes saves; "Cancel" closes without asking.
  moxtest::WhenShown(*form, [&] {
    Type(form->EBEpName, "Trip");
    RecordedMessages().boxAnswer = IDYES;
    form->close();
  });
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::exists(dir / "episode.jk"));
  ResetMessages();
  moxtest::WhenShown(*form, [&] { Click(form->BNCancel); });
  EXPECT_EQ(form->exec(), QDialog::Rejected);
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  // Nothing edited, or every edit undone by hand: closing asks nothing.
  const auto closeAfter = [&](const char* what, const std::function<void()>& edit) {
    SCOPED_TRACE(what);
    ResetMessages();
    RecordedMessages().boxAnswer = IDNO; // a question asked all the same closes the editor
    moxtest::WhenShown(*form, [&] {
      edit();
      QTest::keyClick(form.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(form->exec(), QDialog::Rejected);
    EXPECT_TRUE(RecordedMessages().boxes.empty());
  };
  closeAfter("nothing", [] {});
  closeAfter("name typed back", [&] {
    Type(form->EBEpName, "Other");
    Type(form->EBEpName, "Trip");
  });
  closeAfter("update of the fields shown", [&] { Click(form->BNUpdate); });
  // A sequence added, a type chosen or a level name stored is an edit.
  const auto asksAfter = [&](const char* what, const std::function<void()>& edit) {
    SCOPED_TRACE(what);
    ResetMessages();
    RecordedMessages().boxAnswer = IDNO;
    moxtest::WhenShown(*form, [&] {
      edit();
      QTest::keyClick(form.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(form->exec(), QDialog::Rejected);
    EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Save Episode?"});
  };
  asksAfter("add", [&] { Click(form->BNAdd); });
  asksAfter("type", [&] { form->CBGameType->setCurrentIndex(2); });
  asksAfter("level name", [&] {
    Type(form->EBLevName, "The Valley");
    Click(form->BNUpdate);
  });

  // Without a project folder it does not open.
  ResetMessages();
  SetProjectDir("");
  EXPECT_EQ(form->exec(), QDialog::Rejected);
  EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{"Save level first"});
}

TEST_F(EpisodeEditTest, ADoubleQuoteIsRefusedWhereItIsTypedAndStaysInItsField) {
  // The texts of a file are read as they are: a string's quotes are dropped, the episode name
  // keeps the quotes inside its outer ones.
  moxtest::WriteBytes(dir / "episode.jk",
                      "\"The \"Big\" One\"\nTYPE 1\nSEQ 1\n10: 1 1 LEVEL lev.jkl 0 0 -1 -1\nend\n");
  moxtest::WriteBytes(dir / "misc/cogstrings.uni",
                      "MSGS 1\n\"LEV_TEXT_00\" 0 \"say \"hi\" now\"\nEND\n");
  ResetMessages();
  QString levName, memo;
  bool stayedOpen = false;
  moxtest::WhenShown(*form, [&] {
    EXPECT_EQ(form->EBEpName->text(), "The \"Big\" One");
    EXPECT_EQ(form->MMLevText->toPlainText(), "say hi now");
    Type(form->EBLevName, "Escape the Ship \"now\"");
    Click(form->BNUpdate);
    levName = form->EBLevName->text();
    Type(form->EBLevName, "Escape the Ship");
    Type(form->MMLevText, "Run");
    QTest::keyClick(form->MMLevText, Qt::Key_Return);
    QTest::keyClicks(form->MMLevText, "say \"go\"");
    Click(form->BNUpdate);
    memo = form->MMLevText->toPlainText();
    Type(form->MMLevText, "Run");
    Click(form->BNUpdate);
    // The name read with its quotes is refused too, and the editor stays open with it.
    Click(form->BNSave);
    stayedOpen = form->isVisible() && form->EBEpName->text() == "The \"Big\" One";
    Type(form->EBEpName, "The Big One");
    Click(form->BNSave);
  });
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  EXPECT_EQ(levName, "Escape the Ship \"now\"");
  EXPECT_EQ(memo, "Run\nsay \"go\"");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{
                "The level name holds a double quote, which cogstrings.uni cannot store",
                "The load text holds a double quote, which cogstrings.uni cannot store",
                "The episode name holds a double quote, which episode.jk cannot store"}));
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>(3, "Episode Editor"));
  TCOGStrings strings;
  strings.LoadFromFile(dir / "misc/cogstrings.uni");
  EXPECT_EQ(strings.GetString("LEV"), "Escape the Ship");
  EXPECT_EQ(strings.GetString("LEV_TEXT_00"), "Run");
  TEpisode episode;
  ASSERT_TRUE(LoadEpisode(dir / "episode.jk", episode));
  EXPECT_EQ(episode.Name, "The Big One");

  // The string editor refuses a key or a string with a quote; both stay in their edits.
  ResetMessages();
  TStrEdit& edit = form->StrEdit();
  TCOGStrings table;
  QString key, text;
  moxtest::WhenShown(edit, [&] {
    Type(edit.EBKey, "A\"B");
    Type(edit.EBStr, "fine");
    Click(edit.BNAddUpdate);
    Type(edit.EBKey, "A");
    Type(edit.EBStr, "say \"hi\" now");
    Click(edit.BNAddUpdate);
    key = edit.EBKey->text();
    text = edit.EBStr->text();
    edit.reject();
  });
  edit.EditStrings(table);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(key, "A");
  EXPECT_EQ(text, "say \"hi\" now");
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{
                "The key holds a double quote, which cogstrings.uni cannot store",
                "The string holds a double quote, which cogstrings.uni cannot store"}));
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>(2, "Strings"));

  // So does the COG generator with a goal.
  ResetMessages();
  TCogGen& gen = form->CogGen();
  gen.Strings = &table;
  gen.GoalBase = 1000;
  int goals = -1;
  moxtest::WhenShown(gen, [&] {
    Type(gen.EBGoal, "Find \"it\"");
    Click(gen.BNAdd);
    goals = gen.LBGoals->count();
    gen.reject();
  });
  EXPECT_FALSE(gen.MakeMasterCOG(dir / "x_start.cog"));
  EXPECT_EQ(goals, 0);
  EXPECT_EQ(
      RecordedMessages().boxes,
      std::vector<std::string>{"The goal holds a double quote, which cogstrings.uni cannot store"});
  EXPECT_EQ(RecordedMessages().boxCaptions, std::vector<std::string>{"COG generator"});
}

// Typed as the user types them: a character outside Latin-1 (which the files' bytes would turn
// into '?'), a '#' (where the readers cut a line) and a blank in a type or file name (which
// shifts the sequence's line) are refused where they are typed, naming the field and the file,
// and stay in their fields; a Latin-1 letter is kept through both files.
TEST_F(EpisodeEditTest, WhatTheFilesCannotGiveBackIsRefusedWhereItIsTyped) {
  const QString euro = test::kEuro;
  const QString e = test::kE;
  const std::string latin1 =
      "holds a character outside Latin-1, which the level's files cannot hold";
  ResetMessages();
  struct TField {
    QWidget* (*widget)(TEpisodeEdit&);
    QString typed;
    std::string refusal;
  };
  const TField fields[] = {
      {[](TEpisodeEdit& f) -> QWidget* { return f.CBType->lineEdit(); }, "LE VEL",
       "The type holds a blank, which episode.jk cannot store"},
      {[](TEpisodeEdit& f) -> QWidget* { return f.EBFname; }, "my level.jkl",
       "The file name holds a blank, which episode.jk cannot store"},
      {[](TEpisodeEdit& f) -> QWidget* { return f.EBFname; }, "lev" + euro + ".jkl",
       "The file name " + latin1},
      {[](TEpisodeEdit& f) -> QWidget* { return f.EBLevName; }, "Rebel Base #2",
       "The level name holds a '#', which cogstrings.uni cannot store"},
      {[](TEpisodeEdit& f) -> QWidget* { return f.EBLevName; }, "Base " + euro,
       "The level name " + latin1},
      {[](TEpisodeEdit& f) -> QWidget* { return f.MMLevText; }, "Go " + euro,
       "The load text " + latin1},
  };
  std::vector<QString> kept;
  std::vector<std::string> refusals;
  bool stayedOpen = false;
  moxtest::WhenShown(*form, [&] {
    for (const TField& f : fields) {
      QWidget* w = f.widget(*form);
      const QString before = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->text()
                             : qobject_cast<QPlainTextEdit*>(w)
                                 ? qobject_cast<QPlainTextEdit*>(w)->toPlainText()
                                 : QString();
      Type(w, f.typed);
      Click(form->BNUpdate);
      kept.push_back(qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->text()
                                                 : qobject_cast<QPlainTextEdit*>(w)->toPlainText());
      refusals.push_back(f.refusal);
      Type(w, before);
    }
    // The episode's name is refused at Save, and the editor stays open.
    Type(form->EBEpName, "Rebel Base #2");
    Click(form->BNSave);
    refusals.push_back("The episode name holds a '#', which episode.jk cannot store");
    Type(form->EBEpName, "Rebel Base " + euro);
    Click(form->BNSave);
    refusals.push_back("The episode name " + latin1);
    stayedOpen = form->isVisible();
    Type(form->EBEpName, "Rebel Base 2 " + e);
    Type(form->EBLevName, "Caf" + e);
    Click(form->BNUpdate);
    Click(form->BNSave);
  });
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  for (size_t i = 0; i < std::size(fields); ++i)
    EXPECT_EQ(kept[i], fields[i].typed) << fields[i].refusal;
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(RecordedMessages().boxes, refusals);
  EXPECT_EQ(RecordedMessages().boxCaptions,
            std::vector<std::string>(refusals.size(), "Episode Editor"));
  TEpisode episode;
  ASSERT_TRUE(LoadEpisode(dir / "episode.jk", episode));
  EXPECT_EQ(episode.Name, "Rebel Base 2 \xE9");
  EXPECT_EQ(episode.Seqs, std::vector<TJKRec>{DefaultSequence("lev.jkl")});
  TCOGStrings strings;
  strings.LoadFromFile(dir / "misc/cogstrings.uni");
  EXPECT_EQ(strings.GetString("LEV"), "Caf\xE9");

  // The string editor: a key or a string with a '#' or outside Latin-1; a key's outer blanks
  // are dropped, as the file's reader drops them.
  ResetMessages();
  TStrEdit& edit = form->StrEdit();
  TCOGStrings table;
  moxtest::WhenShown(edit, [&] {
    for (const auto& [key, text] : {std::pair<QString, QString>{"A#B", "x"},
                                    {"A", "No #1"},
                                    {"K" + euro, "x"},
                                    {"A", "x" + euro},
                                    {" A ", "x"}}) {
      Type(edit.EBKey, key);
      Type(edit.EBStr, text);
      Click(edit.BNAddUpdate);
    }
    edit.reject();
  });
  edit.EditStrings(table);
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{"The key holds a '#', which cogstrings.uni cannot store",
                                      "The string holds a '#', which cogstrings.uni cannot store",
                                      "The key " + latin1, "The string " + latin1}));
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Key(0), "A");

  // The COG generator's goals.
  ResetMessages();
  TCogGen& gen = form->CogGen();
  gen.Strings = &table;
  gen.GoalBase = 1000;
  moxtest::WhenShown(gen, [&] {
    for (const QString& goal : {QString("Find #2"), "Find " + euro}) {
      Type(gen.EBGoal, goal);
      Click(gen.BNAdd);
    }
    EXPECT_EQ(gen.LBGoals->count(), 0);
    gen.reject();
  });
  EXPECT_FALSE(gen.MakeMasterCOG(dir / "x_start.cog"));
  EXPECT_EQ(RecordedMessages().boxes,
            (std::vector<std::string>{"The goal holds a '#', which cogstrings.uni cannot store",
                                      "The goal " + latin1}));
  gen.Strings = nullptr;
}

TEST_F(EpisodeEditTest, TheStringEditorChangesTheTableAtOnce) {
  TCOGStrings strings;
  strings.AddString("B", "bee");
  strings.AddString("D", "dee");
  TStrEdit& edit = form->StrEdit();
  moxtest::WhenShown(edit, [&] {
    EXPECT_EQ(edit.windowTitle(), "Strings");
    ASSERT_EQ(edit.LBStrs->count(), 2);
    EXPECT_EQ(edit.LBStrs->item(1)->text(), "D: dee");
    EXPECT_TRUE(edit.LBStrs->item(0)->isSelected());
    EXPECT_EQ(edit.EBKey->text(), "B");
    moxtest::ClickRow(edit.LBStrs, edit.LBStrs->model()->index(1, 0));
    EXPECT_EQ(edit.EBStr->text(), "dee");

    // A new key goes in at its place, upper-cased; an existing one gets the text.
    Type(edit.EBKey, "c");
    Type(edit.EBStr, "sea");
    Click(edit.BNAddUpdate);
    EXPECT_EQ(strings.GetString("C"), "sea");
    ASSERT_EQ(edit.LBStrs->count(), 3);
    EXPECT_EQ(edit.LBStrs->item(1)->text(), "C: sea");
    EXPECT_EQ(edit.LBStrs->currentRow(), 1);
    Type(edit.EBKey, "d");
    Type(edit.EBStr, "Dee");
    Click(edit.BNAddUpdate);
    EXPECT_EQ(edit.LBStrs->item(2)->text(), "D: Dee");
    EXPECT_EQ(strings.Count(), 3);
    Type(edit.EBKey, "");
    Click(edit.BNAddUpdate);
    EXPECT_EQ(strings.Count(), 3);

    // Delete removes every selected line.
    edit.LBStrs->item(0)->setSelected(true);
    edit.LBStrs->item(1)->setSelected(false);
    edit.LBStrs->item(2)->setSelected(true);
    Click(edit.BNDelete);
    ASSERT_EQ(edit.LBStrs->count(), 1);
    EXPECT_EQ(edit.LBStrs->item(0)->text(), "C: sea");
    edit.reject();
  });
  edit.EditStrings(strings);
  ASSERT_EQ(strings.Count(), 1);
  EXPECT_EQ(strings.Key(0), "C");
}

TEST_F(EpisodeEditTest, TheCogGeneratorEditsGoalsAndWritesTheCog) {
  TCOGStrings strings;
  strings.AddString(GoalKey(3000), "Find the map");
  strings.AddString(GoalKey(3001), "Escape");
  strings.AddString(GoalKey(3002), "Old third goal");
  TCogGen& gen = form->CogGen();
  gen.Strings = &strings;
  gen.GoalBase = 3000;
  const std::string path = dir / "lev_start.cog";
  moxtest::WhenShown(gen, [&] {
    EXPECT_EQ(gen.windowTitle(), "COG generator");
    ASSERT_EQ(gen.LBGoals->count(), 3);
    EXPECT_TRUE(gen.LBGoals->item(0)->isSelected());
    EXPECT_EQ(gen.CBRank->currentText(), "Uninitiated");
    EXPECT_TRUE(gen.CBBriar->isChecked());
    moxtest::ClickRow(gen.LBGoals, gen.LBGoals->model()->index(1, 0));
    EXPECT_EQ(gen.EBGoal->text(), "Escape");

    // Insert goes before the selection and selects the new goal; Update rewrites it.
    Type(gen.EBGoal, "Meet Kyle");
    Click(gen.BNAdd);
    ASSERT_EQ(gen.LBGoals->count(), 4);
    EXPECT_EQ(gen.LBGoals->item(1)->text(), "Meet Kyle");
    EXPECT_TRUE(gen.LBGoals->item(1)->isSelected());
    Type(gen.EBGoal, "Meet him");
    Click(gen.BNUpdate);
    EXPECT_EQ(gen.LBGoals->item(1)->text(), "Meet him");
    // Delete selects the last goal; two deleted leave two goals.
    Click(gen.BNDelete);
    EXPECT_TRUE(gen.LBGoals->item(2)->isSelected());
    Click(gen.BNDelete);
    ASSERT_EQ(gen.LBGoals->count(), 2);
    gen.CBTD->click();
    gen.CBRank->setCurrentIndex(8);
    Click(gen.BNGenerate);
  });
  ASSERT_TRUE(gen.MakeMasterCOG(path));
  TMasterCogOptions o;
  o.GoalBase = 3000;
  o.GoalCount = 2;
  o.TD = true;
  o.Rank = 8;
  EXPECT_EQ(moxtest::ReadBytes(path), MasterCogText(o));
  EXPECT_EQ(LoadGoals(strings, 3000), (std::vector<std::string>{"Find the map", "Escape"}));
  // Only the key after the last goal is removed.
  EXPECT_EQ(strings.IndexOf(GoalKey(3002)), -1);

  // The next use keeps the boxes and the rank; Cancel leaves the table and the file.
  strings.AddString(GoalKey(3005), "orphan");
  moxtest::WhenShown(gen, [&] {
    EXPECT_TRUE(gen.CBTD->isChecked());
    EXPECT_EQ(gen.CBRank->currentIndex(), 8);
    Click(gen.BNDelete);
    Click(gen.BNCancel);
  });
  EXPECT_FALSE(gen.MakeMasterCOG(dir / "other.cog"));
  EXPECT_EQ(LoadGoals(strings, 3000).size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.cog"));
  gen.Strings = nullptr;
}

} // namespace
} // namespace mox
