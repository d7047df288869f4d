#pragma once

#include <cstdint>

#include "platform/tRect.h"

// Where the menu puts things on its 800 by 600 screen, and the sizes the demo disc gives its
// pictures so that each fits its place (the top left corner each is drawn at is named beside
// its size).

inline constexpr int32_t kScreenWidth = 800;
inline constexpr int32_t kScreenHeight = 600;

// The top of the screen: the magazine's name, and the logo animation.
inline constexpr tRect kTitleBar = {0, 0, 800, 159};
inline constexpr tPoint kLogoPosition = {1, 60};
inline constexpr tPoint kLogoFrameSize = {104, 96};
inline constexpr int32_t kLogoFrames = 15;

// The row of buttons (navigate, install and run at x 107, 267 and 347, sound and exit at 650
// and 729, all at y 168) and the list's arrows (at 508 and 552, y 173).
inline constexpr tRect kButtonRow = {0, 167, 800, 197};
inline constexpr tPoint kButtonSize = {75, 24};
inline constexpr tPoint kExitButtonSize = {65, 24};
inline constexpr tPoint kArrowSize = {40, 22};
inline constexpr int32_t kButtonFrames = 4;

// The page: its picture with its top right corner at (427, 200), its video, the list, the item
// picture and the info text.
inline constexpr tRect kPagePictureArea = {107, 200, 427, 440};
inline constexpr tPoint kPagePictureSize = {320, 240};
inline constexpr tRect kIntroArea = {1, 200, 427, 440};
inline constexpr tRect kListArea = {432, 200, 645, 589};
inline constexpr tRect kItemPictureArea = {650, 268, 799, 380};
inline constexpr tPoint kItemPictureSize = {149, 112};
inline constexpr tRect kInfoTextArea = {115, 502, 420, 574};

// The animations at the bottom right (672, 458) and (732, 442), the publisher's logo at
// (691, 511), and the two rows of blinking lights at (1, 159) and (1, 590).
inline constexpr tPoint kAnim03Size = {48, 48};
inline constexpr tPoint kAnim04Size = {56, 64};
inline constexpr tPoint kOrvelSize = {100, 40};
inline constexpr tPoint kMatrix1Size = {798, 8};
inline constexpr tPoint kMatrix2Size = {798, 10};
inline constexpr int32_t kAnimationFrames = 4;

// The area of a picture of this size placed with its top left corner at the position.
constexpr tRect AreaAt(tPoint position, tPoint size) {
  return {position.x, position.y, position.x + size.x, position.y + size.y};
}
