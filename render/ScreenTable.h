#pragma once

#include <cstdint>

#include "platform/tRect.h"

// The table of the screen: every fixed place of the menu's 800 by 600 window.

// The window's client size.
inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 600;

// The image buttons' top left corners: the page buttons (navigate, install, run), the sound
// switch, the exit button and the publisher logo.
inline constexpr tPoint kPageButtonPositions[3] = {{107, 168}, {267, 168}, {347, 168}};
inline constexpr tPoint kSoundButtonPosition{650, 168};
inline constexpr tPoint kExitButtonPosition{729, 168};
inline constexpr tPoint kLogoButtonPosition{691, 511};

// The item list's area, and its two arrows' top left corners: the arrows stand side by side
// above the list, not in its area.
inline constexpr tRect kItemListArea{432, 200, 645, 589};
inline constexpr tPoint kUpArrowPosition{508, 173};
inline constexpr tPoint kDownArrowPosition{552, 173};

// The page picture stands with its top right corner here.
inline constexpr tPoint kPagePictureTopRight{427, 200};
// Where the selected item's picture stands on the screen.
inline constexpr tRect g_ItemPictureRect{650, 268, 799, 380};
// Where the info text stands on the screen.
inline constexpr tRect g_InfoTextRect{115, 502, 420, 574};

// Where the intro plays, and where page and item videos play.
inline constexpr tRect kIntroArea{1, 200, 427, 440};
inline constexpr tRect kVideoArea{107, 200, 427, 440};

// The animations' top left corners: the turning pair, the two matrices and the magazine logo,
// whose first frame is the magazine's web link.
inline constexpr tPoint kAnim03Position{672, 458};
inline constexpr tPoint kAnim04Position{732, 442};
inline constexpr tPoint kMatrix1Position{1, 159};
inline constexpr tPoint kMatrix2Position{1, 590};
inline constexpr tPoint kMagazineLogoPosition{1, 60};
