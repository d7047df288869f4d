#pragma once

#include <cstdint>
#include <string>

#include <vector>
#include "platform/tRect.h"

struct _XDisplay;

// The test's own connection to the display, and the windows it makes there as other programs
// would; they go when the fixture goes.
class tX11Fixture {
 public:
  // On the display DISPLAY names, or on the one given.
  tX11Fixture();
  explicit tX11Fixture(const std::string& display);
  ~tX11Fixture();
  tX11Fixture(const tX11Fixture&) = delete;
  tX11Fixture& operator=(const tX11Fixture&) = delete;

  bool IsOpen() const { return m_pDisplay != nullptr; }

  // A top-level window titled through XStoreName: WM_NAME in Latin-1, no _NET_WM_NAME.
  unsigned long AddStoredName(const std::string& latin1);
  // A top-level window with only _NET_WM_NAME, in UTF-8.
  unsigned long AddNetName(const std::string& utf8);
  // A named window inside an unnamed top-level one, as a window manager's frame holds a
  // program's window.
  unsigned long AddNestedStoredName(const std::string& latin1);
  // Puts the windows in the root window's client list, as a window manager does.
  void ListClients(const std::vector<unsigned long>& windows);
  void UnlistClients();

  void WarpPointer(int x, int y);
  // Paints a rectangle of the screen in one colour (0x00RRGGBB on a true-colour screen), over
  // whatever windows are there, behind their programs' backs.
  void FillScreen(const tRect& rect, uint32_t rgb);
  // The colour (0x00RRGGBB) the screen shows at (x, y).
  uint32_t ScreenPixel(int x, int y);
  // The colours of a rectangle of the screen, row by row; empty when they can't be read.
  std::vector<uint32_t> ScreenPixels(const tRect& rect);

 private:
  unsigned long MakeWindow(unsigned long parent);

  _XDisplay* m_pDisplay = nullptr;
  std::vector<unsigned long> m_Windows;
};
