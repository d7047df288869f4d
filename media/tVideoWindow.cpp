/*
 * Draws a video frame stretched over its area onto a target surface, using nearest-pixel sampling
 * clipped to the target's bounds.
 */
#include "media/tVideoWindow.h"

#include <vector>

void DrawVideoWindow(const tVideoWindow& window, tSurface& target, tPoint origin) {
  const tSurface* frame = window.m_pFrame;
  if (!window.m_Visible || frame == nullptr || frame->Width() <= 0 || frame->Height() <= 0 ||
      window.m_Area.IsEmpty()) {
    return;
  }
  // The area as it lies on the target.
  tRect area{window.m_Area.left - origin.x, window.m_Area.top - origin.y,
             window.m_Area.right - origin.x, window.m_Area.bottom - origin.y};
  // Only pixels inside the target are written; a window wholly outside it draws nothing.
  tRect clipped = Intersect(area, target.Bounds());
  if (clipped.IsEmpty()) {
    return;
  }
  // 64-bit products keep the offset times the frame size from overflowing.
  int64_t areaWidth = area.Width();
  int64_t areaHeight = area.Height();
  // Each target column's source column is worked out once, e.g. area width 640 with frame width
  // 320 maps offset 5 to column 2.
  std::vector<int32_t> columns(clipped.Width());
  for (int32_t x = clipped.left; x < clipped.right; ++x) {
    columns[x - clipped.left] =
        static_cast<int32_t>(static_cast<int64_t>(x - area.left) * frame->Width() / areaWidth);
  }
  for (int32_t y = clipped.top; y < clipped.bottom; ++y) {
    // Rows are scaled in the same way: offset times frame height, divided by area height.
    int64_t row = static_cast<int64_t>(y - area.top) * frame->Height() / areaHeight;
    const uint32_t* from = frame->Pixels() + row * frame->Width();
    uint32_t* to = target.Pixels() + static_cast<int64_t>(y) * target.Width();
    for (int32_t x = clipped.left; x < clipped.right; ++x) {
      to[x] = from[columns[x - clipped.left]];
    }
  }
}
