/*
 * Maps SDL key codes to Windows virtual-key codes. System keys are turned away first. Letters,
 * digits and function keys follow by their ranges of consecutive codes, then a table of named
 * keys, and last the keypad, whose meaning depends on Num Lock. Any key left over yields kNoKey.
 */
#include "platform/sdl/tSdlKeyMap.h"

#include <SDL.h>

#include "platform/VirtualKeys.h"

namespace {

constexpr uint32_t kVkClear = 0x0C;
constexpr uint32_t kVkShift = 0x10;
constexpr uint32_t kVkControl = 0x11;
constexpr uint32_t kVkInsert = 0x2D;
constexpr uint32_t kVkNumpad0 = 0x60;
constexpr uint32_t kVkMultiply = 0x6A;
constexpr uint32_t kVkAdd = 0x6B;
constexpr uint32_t kVkSubtract = 0x6D;
constexpr uint32_t kVkDecimal = 0x6E;
constexpr uint32_t kVkDivide = 0x6F;
constexpr uint32_t kVkF1 = 0x70;
// Covers F1 through F12; higher function keys fall through to the tables and get no code.
constexpr int32_t kFunctionKeys = 12;
// F10 opens the menu bar: a system key.
constexpr int32_t kSystemFunctionKey = 10;

struct tKeyRow {
  SDL_Keycode m_Key;
  uint32_t m_VirtualKey;
};

// Several SDL keys share one virtual key here (both Shifts, both Ctrls, three Return keys). The
// search takes the first row whose key matches.
constexpr tKeyRow kNamedKeys[] = {
    {SDLK_BACKSPACE, kVkBack},
    {SDLK_TAB, kVkTab},
    {SDLK_RETURN, kVkReturn},
    {SDLK_RETURN2, kVkReturn},
    {SDLK_KP_ENTER, kVkReturn},
    {SDLK_ESCAPE, kVkEscape},
    {SDLK_SPACE, kVkSpace},
    {SDLK_PAGEUP, kVkPrior},
    {SDLK_PAGEDOWN, kVkNext},
    {SDLK_END, kVkEnd},
    {SDLK_HOME, kVkHome},
    {SDLK_LEFT, kVkLeft},
    {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},
    {SDLK_DOWN, kVkDown},
    {SDLK_INSERT, kVkInsert},
    {SDLK_DELETE, kVkDelete},
    {SDLK_CLEAR, kVkClear},
    {SDLK_LSHIFT, kVkShift},
    {SDLK_RSHIFT, kVkShift},
    {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},
    {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_DIVIDE, kVkDivide},
};

// The keypad's digit keys and what they are with Num Lock off.
struct tKeypadRow {
  SDL_Keycode m_Key;
  uint32_t m_Digit;
  uint32_t m_Navigation;
};

constexpr tKeypadRow kKeypad[] = {
    {SDLK_KP_0, 0, kVkInsert}, {SDLK_KP_1, 1, kVkEnd},  {SDLK_KP_2, 2, kVkDown},
    {SDLK_KP_3, 3, kVkNext},   {SDLK_KP_4, 4, kVkLeft}, {SDLK_KP_5, 5, kVkClear},
    {SDLK_KP_6, 6, kVkRight},  {SDLK_KP_7, 7, kVkHome}, {SDLK_KP_8, 8, kVkUp},
    {SDLK_KP_9, 9, kVkPrior},
};

// Alt with Ctrl is let through because AltGr reports both modifiers. SDLK_F1 + 10 - 1 is the tenth
// function key, so F10 is a system key with or without modifiers.
bool IsSystemKey(SDL_Keycode key, uint16_t modifiers) {
  bool alt = (modifiers & KMOD_ALT) != 0;
  bool ctrl = (modifiers & KMOD_CTRL) != 0;
  return (alt && !ctrl) || key == SDLK_F1 + kSystemFunctionKey - 1;
}

uint32_t KeypadKey(SDL_Keycode key, uint16_t modifiers) {
  bool numLock = (modifiers & KMOD_NUM) != 0;
  // The keypad period has no digit of its own, so it is handled apart from the digit table.
  if (key == SDLK_KP_PERIOD) {
    return numLock ? kVkDecimal : kVkDelete;
  }
  for (const tKeypadRow& row : kKeypad) {
    if (row.m_Key == key) {
      // Keypad 7 with Num Lock on gives kVkNumpad0 + 7; with it off, it gives kVkHome.
      return numLock ? kVkNumpad0 + row.m_Digit : row.m_Navigation;
    }
  }
  return tSdlKeyMap::kNoKey;
}

}  // namespace

uint32_t tSdlKeyMap::VirtualKeyOf(int32_t sdlKey, uint16_t modifiers) {
  SDL_Keycode key = sdlKey;
  // Checked before anything else, so Alt+A yields kNoKey rather than the letter.
  if (IsSystemKey(key, modifiers)) {
    return kNoKey;
  }
  // SDL's letter codes are the lower-case ASCII letters, and the result counts up from kVkA. For
  // example, 'c' - 'a' = 2, giving kVkA + 2.
  if (key >= SDLK_a && key <= SDLK_z) {
    return kVkA + static_cast<uint32_t>(key - SDLK_a);
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return kVk0 + static_cast<uint32_t>(key - SDLK_0);
  }
  if (key >= SDLK_F1 && key < SDLK_F1 + kFunctionKeys) {
    return kVkF1 + static_cast<uint32_t>(key - SDLK_F1);
  }
  for (const tKeyRow& row : kNamedKeys) {
    if (row.m_Key == key) {
      return row.m_VirtualKey;
    }
  }
  return KeypadKey(key, modifiers);
}
