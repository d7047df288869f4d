#pragma once

#include <optional>

#include "platform/tRect.h"

struct _XDisplay;

// Where the pointer is on the X display that DISPLAY names, asked of the X server itself on
// every call: whoever moved the pointer last (the user, the window manager, another program's
// warp), the answer is the pointer's place now.
class tX11Pointer {
 public:
  tX11Pointer() = default;
  ~tX11Pointer();
  tX11Pointer(const tX11Pointer&) = delete;
  tX11Pointer& operator=(const tX11Pointer&) = delete;

  // The position on the whole X screen; nullopt without an X display.
  std::optional<tPoint> Position();

 private:
  // Opened on first use and kept: the pointer is asked for often.
  _XDisplay* m_pDisplay = nullptr;
  bool m_Tried = false;
};
