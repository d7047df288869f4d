#pragma once

#include <cstdint>

#include "platform/tRect.h"
#include "render/tButton.h"

class tSurface;

// A switch that latches: a press while it is lit latches it down (Pressed), a press on a
// latched or unlit switch lets it up (Highlighted). The owner reads GetState after a toggle.
class tToggleButton : public virtual tButton {
 public:
  // True when the press was inside an enabled switch and toggled it.
  bool OnPress(int32_t x, int32_t y, tSurface& surface);
  bool OnPress(tPoint point, tSurface& surface) { return OnPress(point.x, point.y, surface); }
  // A switch acts on the press alone; the release changes nothing.
  void OnRelease(int32_t, int32_t, tSurface&) {}
  void OnRelease(tPoint, tSurface&) {}
  // Lights and unlights an unlatched switch; a latched one stays down wherever the pointer is.
  void OnMove(int32_t x, int32_t y, tSurface& surface);
  void OnMove(tPoint point, tSurface& surface) { OnMove(point.x, point.y, surface); }
};
