/*
 * Drives the flag editor and the mode picker through their blocking calls. Each WhenShown callback
 * is set up before the Edit or Pick call it serves; it reads the widgets while the dialog is open,
 * then closes it with a click or a key. The tests cover where the 32 boxes stand, how the returned
 * word keeps bits, how Cancel and OK differ, captions left from an earlier kind, mode limiting,
 * and the Pickers() calls with and without installed dialogs.
 */
#include "windows/pickers/FlagEdit.h"
#include "windows/pickers/PickerDialogs.h"
#include "windows/pickers/SCFieldPicker.h"

#include "PickerFixtures.h"
#include "WithApp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace mox;
using moxtest::Click;
using moxtest::KeyClick;
using moxtest::WhenShown;

namespace {

// One editor and one picker are reused by every call within a test, so captions, hints or a
// selection left by one call can show up in the next.
class FlagEditTest : public ::testing::Test, moxtest::TWithApp {
protected:
  TFlagEdit edit;
  TSCFieldPicker picker;
};

TEST_F(FlagEditTest, BoxesStandInTwoColumnsOfSixteen) {
  EXPECT_EQ(edit.windowTitle(), "Flag Editor");
  edit.show();
  QApplication::processEvents();
  // Boxes 0 to 15 share one x with rising y, and box 16+i lies level with box i. So bits i and
  // 16+i share a row.
  for (int i = 1; i < 16; ++i) {
    EXPECT_EQ(edit.Bits[i]->x(), edit.Bits[0]->x());
    EXPECT_GT(edit.Bits[i]->y(), edit.Bits[i - 1]->y());
    EXPECT_EQ(edit.Bits[16 + i]->x(), edit.Bits[16]->x());
    EXPECT_EQ(edit.Bits[16 + i]->y(), edit.Bits[i]->y());
  }
  // This only asks that the right column begin past the middle of a left box, not any exact gap.
  EXPECT_GT(edit.Bits[16]->x(), edit.Bits[0]->x() + edit.Bits[0]->width() / 2);
  EXPECT_EQ(edit.Bits[16]->y(), edit.Bits[0]->y());
  EXPECT_EQ(edit.BNOK->text(), "&OK");
  EXPECT_EQ(edit.BNCancel->text(), "&Cancel");
  edit.hide();
}

TEST_F(FlagEditTest, AnUnnamedBitStaysSetThroughOkAndAClickChangesIt) {
  bool checked8 = false;
  QString caption8, caption1, hint1;
  WhenShown(edit, [&] {
    checked8 = edit.Bits[8]->isChecked();
    caption8 = edit.Bits[8]->text();
    caption1 = edit.Bits[1]->text();
    hint1 = edit.Bits[1]->toolTip();
    Click(edit.BNOK);
  });
  // 0x100 is bit 8, which the sector table leaves unnamed. OK with no click still returns it, so
  // unnamed bits survive the editor.
  EXPECT_EQ(edit.EditSectorFlags(0x100), 0x100);
  EXPECT_TRUE(checked8);
  EXPECT_EQ(caption8, "Unknown/Unused (Flag 8)");
  EXPECT_EQ(caption1, "Underwater");
  EXPECT_EQ(hint1, "Underwater Sector");

  WhenShown(edit, [&] {
    edit.Bits[1]->click();
    edit.Bits[8]->click();
    edit.Bits[31]->click();
    edit.BNOK->click();
  });
  // Each click toggles its bit: 0x100 ^ 0x2 ^ 0x100 ^ 0x80000000 = 0x80000002. The cast is needed
  // because bit 31 makes the word negative as int32_t.
  EXPECT_EQ(edit.EditSectorFlags(0x100), static_cast<int32_t>(0x80000002u));
}

TEST_F(FlagEditTest, CancelReturnsTheWordGivenBitForBit) {
  WhenShown(edit, [&] {
    // All 32 boxes are toggled before Escape, yet the call still returns -1 (every bit set) with
    // Accepted false.
    for (QCheckBox* box : edit.Bits)
      box->click();
    KeyClick(&edit, Qt::Key_Escape);
  });
  const TPicked<int32_t> picked = edit.EditFlags(TFlagKind::Thing, -1);
  EXPECT_EQ(picked.Value, -1);
  EXPECT_FALSE(picked.Accepted);

  WhenShown(edit, [&] { edit.BNCancel->click(); });
  EXPECT_EQ(edit.EditLightFlags(0x12345678), 0x12345678);
}

TEST_F(FlagEditTest, TheSurfaceEditorAfterTheSectorEditorShowsNoLeftoverHint) {
  // The sector call comes first so that its captions and hints fill the boxes. The surface call
  // must then replace them, clearing hints the surface table does not give.
  WhenShown(edit, [&] { edit.BNOK->click(); });
  edit.EditSectorFlags(0);
  QString caption2, hint2, hint12, caption31;
  WhenShown(edit, [&] {
    caption2 = edit.Bits[2]->text();
    hint2 = edit.Bits[2]->toolTip();
    hint12 = edit.Bits[12]->toolTip();
    caption31 = edit.Bits[31]->text();
    edit.BNOK->click();
  });
  edit.EditSurfaceFlags(0);
  EXPECT_EQ(caption2, "Impassable");
  EXPECT_EQ(hint2, "");
  EXPECT_EQ(hint12, "");
  EXPECT_EQ(caption31, "Texture Flipped");
}

TEST_F(FlagEditTest, ModePickerLimitsTheModeAndReturnsTheChoice) {
  // PickGeo of 7 selects the last item, and Cancel gives that limited mode.
  int selected = -2;
  QString title, groupTitle, item5;
  bool okFocused = false;
  WhenShown(picker, [&] {
    selected = picker.ItemIndex();
    title = picker.windowTitle();
    groupTitle = picker.RGItems->title();
    item5 = picker.Item(5)->text();
    okFocused = picker.focusWidget() == picker.BNOK;
    picker.BNCancel->click();
  });
  // The Geo table has six items (0 to 5), so 7 is limited to 5 both for the selection and for the
  // value Cancel returns.
  const TPicked<int> geo = picker.PickMode(TSurfaceMode::Geo, 7);
  EXPECT_EQ(geo.Value, 5);
  EXPECT_FALSE(geo.Accepted);
  EXPECT_EQ(selected, 5);
  EXPECT_EQ(title, "GEO mode");
  EXPECT_EQ(groupTitle, "GEO mode");
  EXPECT_EQ(item5, "Draw textured");
  EXPECT_TRUE(okFocused);

  // The second "Perspective" of the texturing modes; OK without a change keeps it.
  int count = 0;
  WhenShown(picker, [&] {
    count = picker.ItemCount();
    KeyClick(&picker, Qt::Key_Return);
  });
  // Return acts as OK, and the four-item texturing list keeps mode 2 unchanged.
  EXPECT_EQ(picker.PickTex(2), 2);
  EXPECT_EQ(count, 4);

  // A click on another light mode.
  WhenShown(picker, [&] {
    // The click lands 6 pixels in and halfway down item 2, which is enough to move the choice from
    // 3 to 2.
    Click(picker.Item(2), QPoint(6, picker.Item(2)->height() / 2));
    picker.BNOK->click();
  });
  EXPECT_EQ(picker.PickLightMode(3), 2);

  // A negative mode selects nothing: OK then picks nothing, Cancel gives the mode back.
  WhenShown(picker, [&] {
    selected = picker.ItemIndex();
    picker.BNOK->click();
  });
  // LimitMode keeps a negative mode, so nothing is selected, and OK with no selection gives back
  // -1.
  EXPECT_EQ(picker.PickGeo(-1), -1);
  EXPECT_EQ(selected, -1);
}

TEST_F(FlagEditTest, ThePickerDialogsAnswerThroughTheCallApi) {
  // Without installed dialogs every call is a cancelled one.
  EXPECT_FALSE(Pickers().EditFlags(TFlagKind::Face, 6).Accepted);
  EXPECT_EQ(Pickers().EditFlags(TFlagKind::Face, 6).Value, 6);
  EXPECT_EQ(Pickers().PickMode(TSurfaceMode::Tex, 9).Value, 3);
  EXPECT_EQ(Pickers().PickResource(TResKind::MAT, "a.mat").Value, "a.mat");

  TPickerDialogs dialogs;
  // dialogs is local, so the pointer is reset to nullptr at the end, before dialogs goes out of
  // scope.
  SetPickers(&dialogs);
  WhenShown(dialogs.FlagEdit(), [&] {
    dialogs.FlagEdit().Bits[0]->click();
    dialogs.FlagEdit().BNOK->click();
  });
  const TPicked<int32_t> flags = Pickers().EditFlags(TFlagKind::Face, 6);
  EXPECT_TRUE(flags.Accepted);
  // Clicking bit 0 on the word 6 gives 6 | 1 = 7.
  EXPECT_EQ(flags.Value, 7);
  WhenShown(dialogs.FieldPicker(), [&] {
    dialogs.FieldPicker().Item(0)->click();
    dialogs.FieldPicker().BNOK->click();
  });
  EXPECT_EQ(Pickers().PickMode(TSurfaceMode::Geo, 4).Value, 0);
  SetPickers(nullptr);
}

} // namespace
