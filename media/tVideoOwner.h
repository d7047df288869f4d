#pragma once

#include <cstdint>

#include "platform/tClock.h"
#include "platform/tRect.h"

// What the video player needs from the window that owns the video.
class tVideoOwner {
 public:
  virtual ~tVideoOwner() = default;
  // Posts the end-of-video message to the owner's queue; it carries the id of the device whose
  // video ended, so a message of a video closed since can be told apart.
  virtual void PostVideoNotify(uint32_t deviceId) = 0;
  // The clock the video's frames are timed by.
  virtual tClock& Clock() = 0;
  // The size of the primary screen, which a doubled video is centred on.
  virtual tPoint ScreenSize() const = 0;
};
