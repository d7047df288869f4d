#pragma once

#include <string>

#include "platform/sdl/tX11WindowFinder.h"
#include "platform/tCodePage.h"
#include "platform/tWindowFinder.h"

// The windows of the desktop that DISPLAY names; none without a display.
class tDisplayWindowFinder : public tWindowFinder {
 public:
  bool Exists(const std::string& title) override {
    return tX11WindowFinder::Exists(tCodePage::ToUtf8(title));
  }
};
