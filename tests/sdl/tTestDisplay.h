#pragma once

#include <sys/types.h>
#include <string>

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

  // Another display, of a size of the test's own, for programs the test starts on it; this
  // program's DISPLAY is left alone. It ends with the object.
  class tServer {
   public:
    tServer(int width, int height);
    ~tServer();
    tServer(const tServer&) = delete;
    tServer& operator=(const tServer&) = delete;

    // ":N"; empty when Xvfb couldn't start.
    const std::string& Name() const { return m_Name; }

   private:
    pid_t m_Pid = -1;
    std::string m_Name;
  };
};
