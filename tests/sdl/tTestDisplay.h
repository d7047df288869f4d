#pragma once

// A private X display for the tests of the real window: an Xvfb server of 1024 by 768 pixels
// without a window manager, started once for the test program and ended when it ends. SDL is
// pointed at it (X11 video, dummy sound, the software renderer, whose pixels can be read back
// from the display).
class tTestDisplay {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Starts the display unless it runs already, and sets DISPLAY; false when Xvfb can't start.
  static bool Start();
};
