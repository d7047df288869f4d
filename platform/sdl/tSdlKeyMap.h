#pragma once

#include <cstdint>

// The Windows virtual-key code of a key pressed in the window, from SDL's key code and the
// modifier keys held with it.
class tSdlKeyMap {
 public:
  // What a key that reaches no key handler maps to.
  static constexpr uint32_t kNoKey = 0;

  // Letters and digits by their upper-case ASCII codes, the named keys, the function keys and
  // the keypad (digits with Num Lock on, the keys printed beside them with it off). Keys pressed
  // with Alt (but not with Ctrl as well, which is AltGr) and F10 are system keys: they reach no
  // key handler, nor does any key without a code of its own.
  static uint32_t VirtualKeyOf(int32_t sdlKey, uint16_t modifiers);
};
