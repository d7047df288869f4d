#pragma once

#include <array>
#include <cstdint>

#include "platform/tRect.h"

// Cursor 133, the pointing hand shown over the two web links: a hand with its index finger up,
// white with a black outline, drawn by us.
constexpr int32_t kHandCursorSize = 32;
// The tip of the index finger: the one pixel that points.
constexpr tPoint kHandCursorHotSpot{7, 0};

enum class tCursorPixel : uint8_t { Clear, Outline, Fill };

// The pixel at (x, y), top row 0; Clear outside the picture.
tCursorPixel HandCursorPixel(int32_t x, int32_t y);

// The picture as 32-bit pixels, alpha in the top byte, then red, green and blue, row by row
// from the top: clear pixels have alpha 0, the others are opaque.
std::array<uint32_t, kHandCursorSize * kHandCursorSize> HandCursorArgb();
