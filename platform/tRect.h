#pragma once

#include <algorithm>
#include <cstdint>

struct tPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A rectangle of the screen or of a picture; right and bottom lie outside it.
struct tRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Left and top edges are inside, right and bottom outside; an empty rectangle holds no point.
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  bool Contains(tPoint point) const { return Contains(point.x, point.y); }
  bool operator==(const tRect&) const = default;
};

// The common part of two rectangles; all zero when they don't meet.
inline tRect Intersect(const tRect& a, const tRect& b) {
  tRect result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return result.IsEmpty() ? tRect{} : result;
}

// A colour as the graphics functions take it: red in the low byte, then green, then blue.
using tColorRef = uint32_t;

constexpr tColorRef MakeColorRef(uint8_t red, uint8_t green, uint8_t blue) {
  return red | (green << 8) | (static_cast<uint32_t>(blue) << 16);
}
constexpr uint8_t RedOf(tColorRef color) {
  return color & 0xFF;
}
constexpr uint8_t GreenOf(tColorRef color) {
  return (color >> 8) & 0xFF;
}
constexpr uint8_t BlueOf(tColorRef color) {
  return (color >> 16) & 0xFF;
}
