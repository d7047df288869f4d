/*
 * Checks that tSdlKeyMap::VirtualKeyOf turns an SDL keycode and modifier mask into the virtual-key
 * code the program works with, or into kNoKey when the key has no code or counts as a system key.
 * Each table row is one key press, and the single test walks every row, naming the row that fails.
 */
#include "platform/sdl/tSdlKeyMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/VirtualKeys.h"

namespace {

// One key press: the label printed on failure, the SDL keycode, the SDL modifier mask and the
// virtual key expected back.
struct tKeyCase {
  const char* m_Name;
  SDL_Keycode m_Key;
  uint16_t m_Modifiers;
  uint32_t m_VirtualKey;
};

// Short alias so rows that expect no key still fit on one line.
constexpr uint32_t kNone = tSdlKeyMap::kNoKey;

// The keypad rows pair KMOD_NUM with KMOD_NONE on the same key, so num lock alone decides between
// a digit code and a navigation key. Alt alone, and F10 alone, give kNone, but Ctrl together with
// Alt still gives the letter.
const tKeyCase kKeyCases[] = {
    {"letter a", SDLK_a, KMOD_NONE, 'A'},
    {"letter z", SDLK_z, KMOD_NONE, 'Z'},
    {"shifted letter stays upper case", SDLK_q, KMOD_LSHIFT, 'Q'},
    {"digit 0", SDLK_0, KMOD_NONE, '0'},
    {"digit 9", SDLK_9, KMOD_NONE, '9'},
    {"escape", SDLK_ESCAPE, KMOD_NONE, kVkEscape},
    {"enter", SDLK_RETURN, KMOD_NONE, kVkReturn},
    {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, kVkReturn},
    {"tab", SDLK_TAB, KMOD_NONE, kVkTab},
    {"space", SDLK_SPACE, KMOD_NONE, kVkSpace},
    {"backspace", SDLK_BACKSPACE, KMOD_NONE, kVkBack},
    {"delete", SDLK_DELETE, KMOD_NONE, kVkDelete},
    {"page up", SDLK_PAGEUP, KMOD_NONE, kVkPrior},
    {"page down", SDLK_PAGEDOWN, KMOD_NONE, kVkNext},
    {"home", SDLK_HOME, KMOD_NONE, kVkHome},
    {"end", SDLK_END, KMOD_NONE, kVkEnd},
    {"left", SDLK_LEFT, KMOD_NONE, kVkLeft},
    {"up", SDLK_UP, KMOD_NONE, kVkUp},
    {"right", SDLK_RIGHT, KMOD_NONE, kVkRight},
    {"down", SDLK_DOWN, KMOD_NONE, kVkDown},
    {"F1", SDLK_F1, KMOD_NONE, 0x70},
    {"F12", SDLK_F12, KMOD_NONE, 0x7B},
    {"keypad 8 with num lock", SDLK_KP_8, KMOD_NUM, 0x68},
    {"keypad 8 without num lock is up", SDLK_KP_8, KMOD_NONE, kVkUp},
    {"keypad 3 without num lock is page down", SDLK_KP_3, KMOD_NONE, kVkNext},
    {"keypad point without num lock is delete", SDLK_KP_PERIOD, KMOD_NONE, kVkDelete},
    {"ctrl with a letter", SDLK_c, KMOD_LCTRL, 'C'},
    {"altgr (ctrl and alt) with a letter", SDLK_e, KMOD_LCTRL | KMOD_RALT, 'E'},
    {"alt with a letter is a system key", SDLK_f, KMOD_LALT, kNone},
    {"alt with escape is a system key", SDLK_ESCAPE, KMOD_RALT, kNone},
    {"F10 is a system key", SDLK_F10, KMOD_NONE, kNone},
    {"caps lock has no code", SDLK_CAPSLOCK, KMOD_NONE, kNone},
    {"a punctuation key has no code", SDLK_COMMA, KMOD_NONE, kNone},
    {"a key beyond F12 has no code", SDLK_F13, KMOD_NONE, kNone},
    {"an accented letter has no code", 0xE9, KMOD_NONE, kNone},
};

TEST(SdlKeyMapTest, MapsSdlKeysToVirtualKeys) {
  for (const tKeyCase& c : kKeyCases) {
    EXPECT_EQ(tSdlKeyMap::VirtualKeyOf(c.m_Key, c.m_Modifiers), c.m_VirtualKey) << c.m_Name;
  }
}

}  // namespace
