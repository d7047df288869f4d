#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButton.h"

// A push button that reports a click: a press and a release both inside it, with no move
// outside between them.
class tClickButton : public virtual tButton {
 public:
  // A press inside an enabled button holds it down and plays the click sound.
  void OnPress(int32_t x, int32_t y);
  void OnPress(tPoint point) { OnPress(point.x, point.y); }
  // True when the release inside the button ends a press that began there.
  bool OnRelease(int32_t x, int32_t y);
  bool OnRelease(tPoint point) { return OnRelease(point.x, point.y); }
  void OnMove(int32_t x, int32_t y);
  void OnMove(tPoint point) { OnMove(point.x, point.y); }
};
