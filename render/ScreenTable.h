#pragma once

#include "platform/tRect.h"

// The fixed places of the menu's 800 by 600 window.

// Where the selected item's picture stands on the screen.
inline constexpr tRect g_ItemPictureRect{650, 268, 799, 380};
// Where the info text stands on the screen.
inline constexpr tRect g_InfoTextRect{115, 502, 420, 574};
