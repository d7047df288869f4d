#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButton.h"

class tSurface;

// A push button that acts on the press itself (the item list's arrows, which scroll while held).
class tPressButton : public virtual tButton {
 public:
  // True when the press was inside an enabled button: it is held down and the click sound plays.
  bool OnPress(int32_t x, int32_t y, tSurface& surface);
  bool OnPress(tPoint point, tSurface& surface) { return OnPress(point.x, point.y, surface); }
  void OnRelease(int32_t x, int32_t y, tSurface& surface);
  void OnRelease(tPoint point, tSurface& surface) { OnRelease(point.x, point.y, surface); }
  void OnMove(int32_t x, int32_t y, tSurface& surface);
  void OnMove(tPoint point, tSurface& surface) { OnMove(point.x, point.y, surface); }
};
