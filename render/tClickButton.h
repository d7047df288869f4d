#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButton.h"

class tSurface;

// A push button that reports a click: a press and a release both inside it, with no move
// outside between them.
class tClickButton : public virtual tButton {
 public:
  // A press inside an enabled button holds it down and plays the click sound.
  void OnPress(int32_t x, int32_t y, tSurface& surface);
  void OnPress(tPoint point, tSurface& surface) { OnPress(point.x, point.y, surface); }
  // True when the release inside the button ends a press that began there.
  bool OnRelease(int32_t x, int32_t y, tSurface& surface);
  bool OnRelease(tPoint point, tSurface& surface) { return OnRelease(point.x, point.y, surface); }
  void OnMove(int32_t x, int32_t y, tSurface& surface);
  void OnMove(tPoint point, tSurface& surface) { OnMove(point.x, point.y, surface); }
};
