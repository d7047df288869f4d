#pragma once

#include <string>

// Looks for the top-level windows of any program on the desktop by their titles.
class tWindowFinder {
 public:
  virtual ~tWindowFinder() = default;
  // Whether a window with this title (Windows-1252 bytes) exists now.
  virtual bool Exists(const std::string& title) = 0;
};
