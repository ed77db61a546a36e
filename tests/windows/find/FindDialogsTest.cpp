// The find dialogs as forms (offscreen) over the main window's logic with a recording view: their
// rows and result modes, the operator combos and value edits bound to the conditions as the user
// types, the picker buttons, and Find run as the main window runs its dialogs.

#include "FindFixture.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../QtApp.h"
#include "../pickers/PickerFixtures.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "platform/QtText.h"
#include "windows/find/FindDialogs.h"
#include "windows/pickers/Pickers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mox {
namespace {

// Pickers that answer as told and record what they were asked.
class TScriptedPickers : public IPickers {
public:
  std::vector<std::string> asked;
  bool accept = true;
  int32_t flags = 0;
  int mode = 0;
  std::string name;

  TPicked<int32_t> EditFlags(TFlagKind kind, int32_t given) override {
    asked.push_back("flags " + std::to_string(int(kind)) + " " + std::to_string(given));
    return accept ? TPicked<int32_t>{flags, true} : TPicked<int32_t>{given, false};
  }
  TPicked<int> PickMode(TSurfaceMode kind, int given) override {
    asked.push_back("mode " + std::to_string(int(kind)) + " " + std::to_string(given));
    return accept ? TPicked<int>{mode, true} : TPicked<int>{given, false};
  }
  TPicked<std::string> PickResource(TResKind kind, const std::string& current) override {
    asked.push_back("res " + std::to_string(int(kind)) + " " + current);
    return accept ? TPicked<std::string>{name, true} : TPicked<std::string>{current, false};
  }
  bool PickCOGValue(int&, int&, int) override { return false; }
  void SetCMP(const std::string&) override {}
};

// A message box that records its text with the text of an edit at the moment it shows.
class TWatchingBox : public IMessageBox {
public:
  QLineEdit* watched = nullptr;
  std::vector<std::pair<std::string, std::string>> shown; // text, edit text
  std::vector<std::string> captions;
  int waitCursors = 0; // boxes shown under the wait cursor
  int Show(const std::string& text, const std::string& caption, int) override {
    shown.emplace_back(text, watched ? FromQString(watched->text()) : "");
    captions.push_back(caption);
    if (QApplication::overrideCursor()) ++waitCursors;
    return IDOK;
  }
};

class FindDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    test::BuildFindLevel(*Level);
    main = std::make_unique<TMoxMain>(view);
    SetPickers(&pickers);
    SetMessageBox(&box);
  }
  void TearDown() override {
    SetMessageBox(nullptr);
    SetPickers(nullptr);
    main.reset();
    test::ReleaseLevelGlobals();
  }
  static void Type(QLineEdit* edit, const QString& text) { moxtest::TypeText(edit, text); }
  static QString Text(QLineEdit* edit) { return edit->text(); }

  TFakeMainView view;
  std::unique_ptr<TMoxMain> main;
  TScriptedPickers pickers;
  TWatchingBox box;
};

std::vector<std::string> Labels(const TFindForm& form, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& key : keys)
    out.push_back(form.Row(key) ? FromQString(form.Row(key)->Label->text()) : "?" + key);
  return out;
}

std::vector<std::string> Entries(const QComboBox* cb) {
  std::vector<std::string> out;
  for (int i = 0; i < cb->count(); ++i)
    out.push_back(FromQString(cb->itemText(i)));
  return out;
}

TEST_F(FindDialogsTest, TheDialogsWithTheirRowsAndResultModes) {
  TFindSectors sectors(*main);
  TFindSurfs surfaces(*main);
  TFindThings things(*main);
  EXPECT_EQ(sectors.windowTitle(), "Find Sector");
  EXPECT_EQ(surfaces.windowTitle(), "Find Surface");
  EXPECT_EQ(things.windowTitle(), "Find Thing");
  EXPECT_EQ(Labels(sectors, {"Num", "Surfs", "Flags", "ExtraLight", "ColorMap", "TintR", "TintG",
                             "TintB", "Sound", "Volume", "Layer"}),
            (std::vector<std::string>{"Number:", "Surfaces", "Flags", "Extra light:", "ColorMap",
                                      "Tint red", "Tint green", "Tint blue", "Sound:", "Volume",
                                      "Layer:"}));
  EXPECT_EQ(Labels(surfaces, {"Num", "Material", "AdjSC", "AdjSF", "AdjFlags", "SurfFlags",
                              "FaceFlags", "Geo", "Light", "Tex", "ExtraLight"}),
            (std::vector<std::string>{"Number:", "Material:", "Adjoined sector", "Adjoined surface",
                                      "Adjoin Flags", "Surface Flags", "Face Flags", "Geo", "Light",
                                      "Tex", "Extra Light"}));
  EXPECT_EQ(Labels(things, {"Num", "Name", "Sector", "X", "Y", "Z", "PCH", "YAW", "ROL", "Layer"}),
            (std::vector<std::string>{"Number:", "Name:", "Sector:", "X", "Y", "Z", "PCH", "YAW",
                                      "ROL", "Layer:"}));
  // Each operator combo offers the operators of its row's type.
  EXPECT_EQ(Entries(sectors.Row("Surfs")->CB),
            (std::vector<std::string>{"", "Is", "Is not", ">", "<"}));
  EXPECT_EQ(Entries(sectors.Row("Flags")->CB),
            (std::vector<std::string>{"", "Is", "Is not", ">", "<", "Set", "No set"}));
  EXPECT_EQ(Entries(surfaces.Row("Material")->CB),
            (std::vector<std::string>{"", "=", "<>", "Contains", "Doesn't contain"}));
  // Pickers for names, flags and modes only.
  for (const char* key : {"Flags", "ColorMap", "Sound", "Layer"})
    EXPECT_NE(sectors.Row(key)->Pick, nullptr) << key;
  for (const char* key : {"Num", "Surfs", "ExtraLight", "TintR", "Volume"})
    EXPECT_EQ(sectors.Row(key)->Pick, nullptr) << key;
  for (const char* key : {"Material", "AdjFlags", "SurfFlags", "FaceFlags", "Geo", "Light", "Tex"})
    EXPECT_NE(surfaces.Row(key)->Pick, nullptr) << key;
  EXPECT_NE(things.Row("Name")->Pick, nullptr);
  EXPECT_EQ(things.Row("X")->Pick, nullptr);

  EXPECT_EQ(sectors.RBAdd->text(), "&Added to multiselection");
  EXPECT_EQ(sectors.RBSubtract->text(), "&Subtracted from multiselection");
  EXPECT_EQ(sectors.RBFocus->text(), "F&ocused in the editor");
  EXPECT_TRUE(sectors.RBFocus->isChecked());
  EXPECT_EQ(sectors.ResultMode(), TFindResult::Focus);
  EXPECT_EQ(sectors.BNFind->text(), "&Find");
  EXPECT_TRUE(sectors.BNFind->isDefault());
  EXPECT_EQ(sectors.BNCancel->text(), "&Cancel");
  EXPECT_EQ(sectors.SBHelp->toolTip(), "Help");
  // "Search multiselection only" is hidden in the sector dialog.
  EXPECT_TRUE(sectors.CBSelOnly->isHidden());
  EXPECT_FALSE(surfaces.CBSelOnly->isHidden());
  EXPECT_EQ(things.CBSelOnly->text(), "&Search multiselection only");
}

TEST_F(FindDialogsTest, TypingAValueMakesItsConditionActive) {
  TFindSectors dialog(*main);
  const TFindForm::TRow* surfs = dialog.Row("Surfs");
  Type(surfs->EB, "5");
  // The empty operator became "Is".
  EXPECT_EQ(surfs->CB->currentText(), "Is");
  EXPECT_EQ(dialog.Info.Surfaces.Op, foEqual);
  EXPECT_EQ(dialog.Info.Surfaces.Value, 5);
  EXPECT_EQ(test::SectorHits(*Level, dialog.Info), std::vector<int>{2});
  // A chosen operator stays when the value changes.
  surfs->CB->setCurrentIndex(2);
  EXPECT_EQ(dialog.Info.Surfaces.Op, foNotEqual);
  Type(surfs->EB, "0");
  EXPECT_EQ(dialog.Info.Surfaces.Op, foNotEqual);
  EXPECT_EQ(dialog.Info.Surfaces.Value, 50);
  // The empty entry switches the condition off; the value stays.
  surfs->CB->setCurrentIndex(0);
  EXPECT_EQ(dialog.Info.Surfaces.Op, foNone);

  const TFindForm::TRow* flags = dialog.Row("Flags");
  flags->CB->setCurrentIndex(flags->CB->findText("No set"));
  Type(flags->EB, "8");
  EXPECT_EQ(dialog.Info.Flags.Op, foNotContains);
  EXPECT_EQ(test::SectorHits(*Level, dialog.Info), (std::vector<int>{1, 2}));

  const TFindForm::TRow* cmp = dialog.Row("ColorMap");
  Type(cmp->EB, "mine");
  EXPECT_EQ(cmp->CB->currentText(), "=");
  EXPECT_EQ(dialog.Info.ColorMap.Value, "mine");
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(FindDialogsTest, ATextThatIsNoNumberIsRefusedAndTheStoredValueComesBack) {
  TFindSectors dialog(*main);
  TFindSurfs surfaces(*main);
  QLineEdit* num = dialog.Row("Num")->EB;
  QLineEdit* light = dialog.Row("ExtraLight")->EB;
  QLineEdit* flags = surfaces.Row("SurfFlags")->EB;

  // An integer: the message while the text is still there, then the stored value.
  box.watched = num;
  Type(num, "1x");
  EXPECT_EQ(Text(num), "1");
  // A lone minus is a number on its way: no message, nothing stored.
  num->selectAll();
  Type(num, "-");
  EXPECT_EQ(Text(num), "-");
  EXPECT_EQ(dialog.Info.Num.Value, 1);
  // A double goes back first, then its message.
  box.watched = light;
  Type(light, "0.5a");
  EXPECT_EQ(Text(light), "0.5");
  EXPECT_EQ(dialog.Info.ExtraLight.Value, 0.5);
  // Flags: the message first, decimal in the edit afterwards.
  box.watched = flags;
  Type(flags, "8x");
  EXPECT_EQ(Text(flags), "8");
  EXPECT_EQ(surfaces.Info.SurfFlags.Value, 8u);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1x is not a valid integer", "1x"},
      {"0.5a is not a valid double", "0.5"},
      {"8x is not a valid dword", "8x"},
  };
  EXPECT_EQ(box.shown, expected);
  EXPECT_EQ(box.captions, std::vector<std::string>(3, "Error"));
  EXPECT_EQ(Text(num), "-");
}

TEST_F(FindDialogsTest, ARowIsOnExactlyWhileItsEditHoldsAValue) {
  TFindSectors sectors(*main);
  TFindSurfs surfaces(*main);
  TFindThings things(*main);
  const auto clear = [](QLineEdit* edit) {
    edit->selectAll();
    moxtest::KeyClick(edit, Qt::Key_Backspace);
  };
  // Every row of the three dialogs: a value typed turns it on, clearing the value turns it off,
  // and with every row off every item matches.
  const std::vector<std::pair<TFindForm*, std::vector<std::string>>> dialogs = {
      {&sectors,
       {"Num", "Surfs", "Flags", "ExtraLight", "ColorMap", "TintR", "TintG", "TintB", "Sound",
        "Volume", "Layer"}},
      {&surfaces,
       {"Num", "Material", "AdjSC", "AdjSF", "AdjFlags", "SurfFlags", "FaceFlags", "Geo", "Light",
        "Tex", "ExtraLight"}},
      {&things, {"Num", "Name", "Sector", "X", "Y", "Z", "PCH", "YAW", "ROL", "Layer"}},
  };
  for (const auto& [form, keys] : dialogs)
    for (const std::string& key : keys) {
      SCOPED_TRACE(FromQString(form->windowTitle()) + " " + key);
      const TFindForm::TRow* row = form->Row(key);
      ASSERT_NE(row, nullptr);
      Type(row->EB, "7");
      EXPECT_EQ(row->CB->currentIndex(), 1);
      clear(row->EB);
      EXPECT_EQ(row->CB->currentIndex(), 0);
      EXPECT_EQ(Text(row->EB), "");
      // An operator chosen now waits for a value: the hidden 7 does not filter.
      row->CB->setCurrentIndex(1);
      EXPECT_EQ(row->CB->currentIndex(), 0);
    }
  EXPECT_EQ(test::SectorHits(*Level, sectors.Info), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(test::ThingHits(*Level, things.Info), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(test::SurfaceHits(*Level, surfaces.Info).size(), 17u);
  EXPECT_TRUE(box.shown.empty());

  // A number too large is refused; once it is cleared the row no longer filters, and the name
  // alone finds the crate.
  const TFindForm::TRow* num = things.Row("Num");
  Type(num->EB, "9999999999");
  EXPECT_EQ(Text(num->EB), "999999999");
  clear(num->EB);
  EXPECT_EQ(things.Info.Num.Op, foNone);
  Type(things.Row("Name")->EB, "crate");
  EXPECT_EQ(test::ThingHits(*Level, things.Info), std::vector<int>{1});

  // A letter in a row that is off: the message, the edit empty again, the row still off.
  const TFindForm::TRow* light = sectors.Row("ExtraLight");
  box.watched = light->EB;
  Type(light->EB, "a");
  EXPECT_EQ(box.shown.back(), (std::pair<std::string, std::string>{"a is not a valid double", ""}));
  EXPECT_EQ(Text(light->EB), "");
  EXPECT_EQ(light->CB->currentIndex(), 0);
  EXPECT_EQ(sectors.Info.ExtraLight.Op, foNone);
  const TFindForm::TRow* surfs = sectors.Row("Surfs");
  box.watched = surfs->EB;
  Type(surfs->EB, "x");
  EXPECT_EQ(box.shown.back(),
            (std::pair<std::string, std::string>{"x is not a valid integer", "x"}));
  EXPECT_EQ(Text(surfs->EB), "");
  EXPECT_EQ(sectors.Info.Surfaces.Op, foNone);
  EXPECT_EQ(test::SectorHits(*Level, sectors.Info), (std::vector<int>{0, 1, 2}));

  // A cleared value puts its operator aside for the next value: "No set" 8 comes back whole.
  const TFindForm::TRow* flags = sectors.Row("Flags");
  flags->CB->setCurrentIndex(flags->CB->findText("No set"));
  Type(flags->EB, "8");
  clear(flags->EB);
  EXPECT_EQ(sectors.Info.Flags.Op, foNone);
  Type(flags->EB, "8");
  EXPECT_EQ(flags->CB->currentText(), "No set");
  EXPECT_EQ(test::SectorHits(*Level, sectors.Info), (std::vector<int>{1, 2}));
  // A lone minus is no value yet: the row is off until the number follows.
  const TFindForm::TRow* adj = surfaces.Row("AdjSC");
  adj->CB->setCurrentIndex(adj->CB->findText("<"));
  Type(adj->EB, "5");
  adj->EB->selectAll();
  Type(adj->EB, "-");
  EXPECT_EQ(surfaces.Info.AdjSector.Op, foNone);
  Type(adj->EB, "1");
  EXPECT_EQ(adj->CB->currentText(), "<");
  EXPECT_EQ(surfaces.Info.AdjSector.Value, -1);
  // An operator chosen while the row is off replaces the one put aside.
  clear(adj->EB);
  adj->CB->setCurrentIndex(adj->CB->findText(">"));
  Type(adj->EB, "0");
  EXPECT_EQ(surfaces.Info.AdjSector.Op, foGreater);
}

TEST_F(FindDialogsTest, PickerButtonsFillTheValueEdit) {
  TFindSurfs surfaces(*main);
  TFindSectors sectors(*main);
  const TFindForm::TRow* flags = surfaces.Row("SurfFlags");
  Type(flags->EB, "8");
  pickers.flags = static_cast<int32_t>(0x80000008u);
  flags->Pick->click();
  EXPECT_EQ(Text(flags->EB), "2147483656");
  EXPECT_EQ(surfaces.Info.SurfFlags.Value, 0x80000008u);

  // A pick that changes nothing still activates the row.
  const TFindForm::TRow* geo = surfaces.Row("Geo");
  geo->EB->setText("4");
  geo->CB->setCurrentIndex(0);
  pickers.mode = 4;
  geo->Pick->click();
  EXPECT_EQ(surfaces.Info.Geo.Op, foEqual);
  EXPECT_EQ(surfaces.Info.Geo.Value, 4);

  pickers.name = "wall.mat";
  surfaces.Row("Material")->Pick->click();
  EXPECT_EQ(surfaces.Info.Material.Value, "wall.mat");
  EXPECT_EQ(surfaces.Info.Material.Op, foEqual);

  pickers.name = "Cave";
  sectors.Row("Layer")->Pick->click();
  EXPECT_EQ(test::SectorHits(*Level, sectors.Info), std::vector<int>{0});

  // Cancelled, the edit stays as it was.
  pickers.accept = false;
  const TFindForm::TRow* face = surfaces.Row("FaceFlags");
  face->Pick->click();
  EXPECT_EQ(Text(face->EB), "");
  EXPECT_EQ(surfaces.Info.FaceFlags.Op, foNone);

  EXPECT_EQ(pickers.asked,
            (std::vector<std::string>{"flags " + std::to_string(int(TFlagKind::Surface)) + " 8",
                                      "mode " + std::to_string(int(TSurfaceMode::Geo)) + " 4",
                                      "res " + std::to_string(int(TResKind::MAT)) + " ",
                                      "res " + std::to_string(int(TResKind::Layer)) + " ",
                                      "flags " + std::to_string(int(TFlagKind::Face)) + " 0"}));
}

TEST_F(FindDialogsTest, RunningADialogIsTheWholeFind) {
  TFindSectors sectors(*main);
  TFindThings things(*main);

  // "Added": every match joins the multiselection; the dialog counts as accepted.
  QWidget* focus = nullptr;
  QWidget* afterTab = nullptr;
  moxtest::WhenShown(sectors, [&] {
    // The rows come first: the focus starts on the first operator, Tab goes to its value.
    focus = sectors.focusWidget();
    moxtest::KeyClick(focus, Qt::Key_Tab);
    afterTab = sectors.focusWidget();
    Type(sectors.Row("Surfs")->EB, "6");
    sectors.RBAdd->setChecked(true);
    sectors.BNFind->click();
  });
  EXPECT_EQ(sectors.exec(), QDialog::Accepted);
  EXPECT_EQ(main->SCSel.Count(), 2);
  EXPECT_EQ(focus, sectors.Row("Num")->CB);
  EXPECT_EQ(afterTab, sectors.Row("Num")->EB);

  // Cancel: nothing happens, nothing is said.
  moxtest::WhenShown(sectors, [&] { sectors.BNCancel->click(); });
  EXPECT_FALSE(sectors.Find());
  EXPECT_TRUE(box.shown.empty());

  // Nothing matched: "No hits!", and the dialog is not accepted.
  moxtest::WhenShown(sectors, [&] {
    Type(sectors.Row("Num")->EB, "9");
    sectors.BNFind->click();
  });
  EXPECT_EQ(sectors.exec(), QDialog::Rejected);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].first, "No hits!");

  // "Focused" (kept from the last run of its dialog): the first match becomes current.
  moxtest::WhenShown(things, [&] {
    Type(things.Row("X")->EB, "1.5");
    things.BNFind->click();
  });
  EXPECT_TRUE(things.Find());
  EXPECT_EQ(main->MapMode, 3);
  EXPECT_EQ(main->CurTH, 1);
  // Find Next goes on with the same conditions.
  EXPECT_FALSE(things.FindNext());
  EXPECT_EQ(box.shown.back().first, "No more hits!");
  EXPECT_EQ(main->CurTH, 1);
}

TEST_F(FindDialogsTest, TheSurfaceSearchShowsTheWaitCursorOnlyWhileItRuns) {
  TFindSurfs surfaces(*main);
  moxtest::WhenShown(surfaces, [&] {
    Type(surfaces.Row("Geo")->EB, "5");
    surfaces.BNFind->click();
  });
  EXPECT_TRUE(surfaces.Find());
  EXPECT_EQ(main->CurSC, 2);
  EXPECT_EQ(main->CurSF, 3);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // "No hits!" comes after the wait cursor is gone.
  moxtest::WhenShown(surfaces, [&] {
    Type(surfaces.Row("Geo")->EB, "5");
    surfaces.BNFind->click();
  });
  EXPECT_FALSE(surfaces.Find());
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].first, "No hits!");
  EXPECT_EQ(box.waitCursors, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace mox
