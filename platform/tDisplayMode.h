#pragma once

#include <cstdint>

// How the menu's 800 by 600 window is shown on today's screens: as it was designed, each pixel
// as an N by N block, or over the whole screen. Everything the menu itself sees (its drawing,
// the pointer, the window's place) stays in the design's pixels whatever the mode.
struct tDisplayMode {
  // m_Scale for the largest scale whose window fits the screen.
  static constexpr int32_t kAutoScale = 0;
  static constexpr int32_t kLargestScale = 4;

  // 1 to kLargestScale, or kAutoScale.
  int32_t m_Scale = 1;
  // The whole screen, black around the largest picture that fits; m_Scale is then not used.
  bool m_FullScreen = false;

  // The window as designed: 800 by 600 screen pixels, nothing scaled.
  bool IsDesigned() const { return m_Scale == 1 && !m_FullScreen; }
  bool operator==(const tDisplayMode&) const = default;
};
