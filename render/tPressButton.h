#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButton.h"

// A push button that acts on the press itself (the item list's arrows, which scroll while held).
class tPressButton : public virtual tButton {
 public:
  // True when the press was inside an enabled button: it is held down and the click sound plays.
  bool OnPress(int32_t x, int32_t y);
  bool OnPress(tPoint point) { return OnPress(point.x, point.y); }
  void OnRelease(int32_t x, int32_t y);
  void OnRelease(tPoint point) { OnRelease(point.x, point.y); }
  void OnMove(int32_t x, int32_t y);
  void OnMove(tPoint point) { OnMove(point.x, point.y); }
};
