// The key events of Qt as the editor's key codes and shift states: letters and digits, the
// keypad, the shifted symbols of a US keyboard by their key, the modifiers themselves, and the
// mouse buttons held.

#include "platform/KeyTranslate.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <utility>

namespace mox {
namespace {

TEST(KeyTranslation, QtKeyEventsBecomeKeyCodesAndShiftStates) {
  struct Case {
    Qt::Key qt;
    Qt::KeyboardModifiers mods;
    uint16_t key;
    TShiftState shift;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 'A', 0},
      {Qt::Key_X, Qt::ShiftModifier, 'X', ssShift},
      {Qt::Key_P, Qt::ControlModifier, 'P', ssCtrl},
      {Qt::Key_B, Qt::AltModifier, 'B', ssAlt},
      {Qt::Key_2, Qt::NoModifier, '2', 0},
      {Qt::Key_2, Qt::KeypadModifier, VK_NUMPAD2, 0},
      {Qt::Key_At, Qt::ShiftModifier, '2', ssShift},
      {Qt::Key_1, Qt::ShiftModifier, '1', ssShift},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1', ssShift},
      {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD, 0},
      {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT, 0},
      {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY, 0},
      {Qt::Key_Semicolon, Qt::NoModifier, VK_OEM_1, 0},
      {Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA, 0},
      {Qt::Key_Period, Qt::NoModifier, VK_OEM_PERIOD, 0},
      {Qt::Key_Slash, Qt::NoModifier, VK_OEM_2, 0},
      {Qt::Key_BracketLeft, Qt::NoModifier, VK_OEM_4, 0},
      {Qt::Key_BracketRight, Qt::NoModifier, VK_OEM_6, 0},
      {Qt::Key_Apostrophe, Qt::NoModifier, VK_OEM_7, 0},
      {Qt::Key_Less, Qt::ShiftModifier, VK_OEM_COMMA, ssShift},
      {Qt::Key_Greater, Qt::ShiftModifier, VK_OEM_PERIOD, ssShift},
      {Qt::Key_Question, Qt::ShiftModifier | Qt::ControlModifier, VK_OEM_2, ssShift | ssCtrl},
      {Qt::Key_Colon, Qt::ShiftModifier, VK_OEM_1, ssShift},
      {Qt::Key_BraceLeft, Qt::ShiftModifier, VK_OEM_4, ssShift},
      {Qt::Key_QuoteDbl, Qt::ShiftModifier, VK_OEM_7, ssShift},
      {Qt::Key_Home, Qt::AltModifier, VK_HOME, ssAlt},
      {Qt::Key_Delete, Qt::AltModifier, VK_DELETE, ssAlt},
      {Qt::Key_Insert, Qt::NoModifier, VK_INSERT, 0},
      {Qt::Key_PageUp, Qt::ShiftModifier, VK_PRIOR, ssShift},
      {Qt::Key_Backspace, Qt::NoModifier, VK_BACK, 0},
      {Qt::Key_Return, Qt::NoModifier, VK_RETURN, 0},
      {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, 0},
      {Qt::Key_Space, Qt::NoModifier, VK_SPACE, 0},
      {Qt::Key_F10, Qt::ShiftModifier, VK_F10, ssShift},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.qt, c.mods);
    uint16_t key = 0;
    TShiftState shift = 0;
    EXPECT_TRUE(TranslateKeyEvent(event, key, shift)) << std::hex << c.qt;
    EXPECT_EQ(key, c.key) << std::hex << c.qt;
    EXPECT_EQ(shift, c.shift) << std::hex << c.qt;
  }
  // A modifier pressed on its own is a key of its own.
  for (const auto& [qt, vk] :
       {std::pair{Qt::Key_Shift, VK_SHIFT}, std::pair{Qt::Key_Control, VK_CONTROL},
        std::pair{Qt::Key_Alt, VK_MENU}}) {
    const QKeyEvent event(QEvent::KeyPress, qt, Qt::NoModifier);
    uint16_t key = 0;
    TShiftState shift = 0;
    EXPECT_TRUE(TranslateKeyEvent(event, key, shift)) << std::hex << qt;
    EXPECT_EQ(key, vk) << std::hex << qt;
  }
  // A key pressed while mouse buttons are held carries them; a key without a code is none.
  const QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
  uint16_t key = 0;
  TShiftState shift = 0;
  EXPECT_TRUE(TranslateKeyEvent(ctrlQ, key, shift, Qt::LeftButton | Qt::RightButton));
  EXPECT_EQ(key, 'Q');
  EXPECT_EQ(shift, ssCtrl | ssLeft | ssRight);
  const QKeyEvent volume(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
  EXPECT_FALSE(TranslateKeyEvent(volume, key, shift));
  EXPECT_EQ(key, 0);
}

} // namespace
} // namespace mox
