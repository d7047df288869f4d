#pragma once

#include <cstdint>

// How the video player shows a video when it plays it.
enum class tVideoMode : int32_t {
  // The playback window is hidden and nothing plays.
  Hidden = 0,
  // In the playback window at its rectangle in the owner's client area, with an end notification.
  InWindow = 1,
  // Over the whole screen, without an end notification.
  FullScreen = 2,
  // In the window doubled in size and centred on the screen, without an end notification.
  DoubleSize = 3,
};
