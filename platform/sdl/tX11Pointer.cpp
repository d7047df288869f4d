#include "platform/sdl/tX11Pointer.h"

#include <X11/Xlib.h>

tX11Pointer::~tX11Pointer() {
  if (m_pDisplay != nullptr) {
    XCloseDisplay(m_pDisplay);
  }
}

std::optional<tPoint> tX11Pointer::Position() {
  if (!m_Tried) {
    m_Tried = true;
    m_pDisplay = XOpenDisplay(nullptr);
  }
  if (m_pDisplay == nullptr) {
    return std::nullopt;
  }
  Window root = None;
  Window child = None;
  int rootX = 0;
  int rootY = 0;
  int windowX = 0;
  int windowY = 0;
  unsigned int buttons = 0;
  // False only when the pointer is on another screen of the display: not on ours, then.
  if (XQueryPointer(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &child, &rootX, &rootY,
                    &windowX, &windowY, &buttons) == False) {
    return std::nullopt;
  }
  return tPoint{rootX, rootY};
}
