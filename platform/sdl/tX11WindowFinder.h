#pragma once

#include <string>

// Looks for a top-level window of any program by its title on the X display that DISPLAY
// names: among the window manager's clients, or, without a window manager that lists them,
// among every window of the tree. A window's title is its _NET_WM_NAME or its WM_NAME.
class tX11WindowFinder {
 public:
  // Whether a window titled exactly utf8Title exists; false when there is no display.
  static bool Exists(const std::string& utf8Title);
};
