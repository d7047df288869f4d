#include "resources/HandCursor.h"

#include <span>

namespace {

constexpr uint32_t kClearArgb = 0x00000000;
constexpr uint32_t kOutlineArgb = 0xFF000000;
constexpr uint32_t kFillArgb = 0xFFFFFFFF;

// The white of the hand as rectangles, left, top, right, bottom, right and bottom outside. The
// fingers stand a column apart, so the outline drawn around the white runs between them too.
constexpr tRect kHandParts[] = {
    {6, 1, 9, 17},     // index finger, pointing up
    {10, 6, 13, 17},   // middle finger
    {14, 8, 17, 17},   // ring finger
    {18, 10, 21, 17},  // little finger
    {2, 17, 6, 21},    // thumb
    {3, 21, 6, 23},    // the thumb's ball
    {6, 17, 21, 27},   // palm
    {8, 27, 19, 31},   // wrist
};

bool IsFill(int32_t x, int32_t y) {
  for (const tRect& part : std::span(kHandParts)) {
    if (part.Contains(x, y)) {
      return true;
    }
  }
  return false;
}

// The outline is every pixel outside the white that touches it by an edge: a closed line, and
// the fingertips come out rounded, since corners that touch only by a point stay clear.
bool IsOutline(int32_t x, int32_t y) {
  return IsFill(x - 1, y) || IsFill(x + 1, y) || IsFill(x, y - 1) || IsFill(x, y + 1);
}

}  // namespace

tCursorPixel HandCursorPixel(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= kHandCursorSize || y >= kHandCursorSize) {
    return tCursorPixel::Clear;
  }
  if (IsFill(x, y)) {
    return tCursorPixel::Fill;
  }
  return IsOutline(x, y) ? tCursorPixel::Outline : tCursorPixel::Clear;
}

std::array<uint32_t, kHandCursorSize * kHandCursorSize> HandCursorArgb() {
  std::array<uint32_t, kHandCursorSize * kHandCursorSize> pixels{};
  for (int32_t y = 0; y < kHandCursorSize; ++y) {
    for (int32_t x = 0; x < kHandCursorSize; ++x) {
      tCursorPixel pixel = HandCursorPixel(x, y);
      pixels[static_cast<size_t>(y * kHandCursorSize + x)] = pixel == tCursorPixel::Fill ? kFillArgb
                                                             : pixel == tCursorPixel::Outline
                                                                 ? kOutlineArgb
                                                                 : kClearArgb;
    }
  }
  return pixels;
}
