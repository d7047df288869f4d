#pragma once

// A private X display for one end-to-end test: an Xvfb server of its own size, without a window
// manager, and the test's own connection to it for looking at the screen and for windows that
// other programs would own. Ending it ends every program still drawing on it.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/RgbImage.h"

struct _XDisplay;

// A piece of the screen.
using tScreenImage = tRgbImage;

// A mapped top-level window as the X server sees it.
struct tScreenWindow {
  unsigned long m_Id = 0;
  std::string m_Title;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
};

class tE2eDisplay {
 public:
  // Starts Xvfb with one screen of width by height pixels at 24 bits; Name() is empty when it
  // could not start.
  tE2eDisplay(int32_t width, int32_t height);
  ~tE2eDisplay();
  tE2eDisplay(const tE2eDisplay&) = delete;
  tE2eDisplay& operator=(const tE2eDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& Name() const { return m_Name; }

  // The screen's pixels in the rectangle; none when the rectangle is not on the screen.
  std::optional<tScreenImage> Grab(int32_t x, int32_t y, int32_t width, int32_t height);
  // The mapped children of the root window, bottom first.
  std::vector<tScreenWindow> MappedWindows();
  // The window that has the keyboard focus; 0 for none or the root, 1 while it follows the
  // pointer.
  unsigned long FocusedWindow();
  // Whether any window below the root, mapped or not, bears the title.
  bool HasWindowTitled(const std::string& title);

  // A mapped top-level window titled through XStoreName, as another program would make it; it
  // lives as long as the display does.
  unsigned long AddWindow(const std::string& title);

 private:
  pid_t m_Server = -1;
  std::string m_Name;
  _XDisplay* m_pConnection = nullptr;
};
