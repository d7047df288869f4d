#pragma once

#include <cstdint>

// The state of an image button. The owner sets and tests these as plain numbers (0 for an
// enabled button, 2 for a greyed-out one), so the enumeration converts to and from int32_t.
enum tButtonState : int32_t {
  // Up, with the pointer elsewhere.
  Normal = 0,
  // Held down by the pointer; on the sound switch, latched down (sound off).
  Pressed = 1,
  // Greyed out: the pointer is ignored.
  Disabled = 2,
  // Up, with the pointer over it.
  Highlighted = 3,
};
