#pragma once

#include <cstdint>
#include <string>

#include "render/tButton.h"
#include "render/tDibStrip.h"

class tPlatform;
class tSurface;

// The look of an image button: a strip of four frames, from the top up, pointed at, pressed and
// greyed out, drawn at the button's position into the surface handed in.
class tBitmapButton : public virtual tButton {
 public:
  static constexpr int32_t kFrameCount = 4;
  static constexpr int32_t kNormalFrame = 0;
  static constexpr int32_t kHighlightedFrame = 1;
  static constexpr int32_t kPressedFrame = 2;
  static constexpr int32_t kDisabledFrame = 3;

  void DrawNormal(tSurface& surface) override { DrawStateFrame(surface, kNormalFrame); }
  void DrawPressed(tSurface& surface) override { DrawStateFrame(surface, kPressedFrame); }
  void DrawDisabled(tSurface& surface) override { DrawStateFrame(surface, kDisabledFrame); }
  void DrawHighlighted(tSurface& surface) override { DrawStateFrame(surface, kHighlightedFrame); }

  // Loads the strip and takes one frame's size as the area, at the origin; SetPosition comes
  // next. A file that can't be opened keeps the earlier picture, an unreadable one leaves none
  // (an empty area that no point hits); the strip has told the user either way.
  void LoadStrip(tPlatform& platform, const std::string& path);
  // Moves the area's top left corner and the strip's drawing point to (x, y).
  void SetPosition(int32_t x, int32_t y);
  tDibStrip m_Strip;

 private:
  // Draws one frame at the strip's point.
  void DrawStateFrame(tSurface& surface, int32_t frame);
};
