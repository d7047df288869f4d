#pragma once

// The test's hands: pointer and keyboard input through xdotool, on the display that DISPLAY
// names, in screen coordinates. Each call reports whether xdotool did it.

#include <cstdint>
#include <string>

namespace xdotool {

bool MoveTo(int32_t x, int32_t y);
// Moves there, then presses and releases the left button.
bool Click(int32_t x, int32_t y);
bool Press(int32_t x, int32_t y);
bool Release(int32_t x, int32_t y);
// Gives the window the keyboard focus, as a window manager would on a click.
bool Focus(unsigned long window);
// Focuses the window and clicks at once, in one go, as a window manager that focuses on a click
// lets the click through.
bool FocusAndClick(unsigned long window, int32_t x, int32_t y);
// A key by its X name ("Escape", "Return").
bool Key(const std::string& name);
bool Type(const std::string& text);

}  // namespace xdotool
