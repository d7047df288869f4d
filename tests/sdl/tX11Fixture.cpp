/*
 * Opens its own Xlib connection and makes windows, titles and a root client list the way other
 * programs and a window manager would, then paints and reads back root-window pixels. Every window
 * made is kept in m_Windows so the destructor can clear the client list, remove the windows and
 * close the connection. Each change ends in XSync, so the server has applied it before the method
 * returns.
 */
#include "tests/sdl/tX11Fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr unsigned int kWindowSize = 10;
constexpr int kFormat8 = 8;
constexpr int kFormat32 = 32;

}  // namespace

tX11Fixture::tX11Fixture() : m_pDisplay(XOpenDisplay(nullptr)) {}

// Either constructor leaves m_pDisplay null when the display can't be opened, and the destructor
// then does nothing.
tX11Fixture::tX11Fixture(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str())) {}

tX11Fixture::~tX11Fixture() {
  if (m_pDisplay == nullptr) {
    return;
  }
  UnlistClients();
  // Reverse order destroys a nested window before its frame; destroying the frame first would
  // already take the child, and the later call would name a window that is gone.
  for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
    XDestroyWindow(m_pDisplay, *it);
  }
  XCloseDisplay(m_pDisplay);
}

unsigned long tX11Fixture::MakeWindow(unsigned long parent) {
  Window window = XCreateSimpleWindow(m_pDisplay, parent, 0, 0, kWindowSize, kWindowSize, 0, 0, 0);
  // Recorded for the destructor, including windows inside a frame.
  m_Windows.push_back(window);
  return window;
}

unsigned long tX11Fixture::AddStoredName(const std::string& latin1) {
  Window window = MakeWindow(DefaultRootWindow(m_pDisplay));
  XStoreName(m_pDisplay, window, latin1.c_str());
  XSync(m_pDisplay, False);
  return window;
}

unsigned long tX11Fixture::AddNetName(const std::string& utf8) {
  Window window = MakeWindow(DefaultRootWindow(m_pDisplay));
  Atom netWmName = XInternAtom(m_pDisplay, "_NET_WM_NAME", False);
  Atom utf8String = XInternAtom(m_pDisplay, "UTF8_STRING", False);
  // With format 8 the length counts bytes, so the UTF-8 text is stored without a terminator.
  XChangeProperty(m_pDisplay, window, netWmName, utf8String, kFormat8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  XSync(m_pDisplay, False);
  return window;
}

unsigned long tX11Fixture::AddNestedStoredName(const std::string& latin1) {
  Window frame = MakeWindow(DefaultRootWindow(m_pDisplay));
  Window window = MakeWindow(frame);
  XStoreName(m_pDisplay, window, latin1.c_str());
  XSync(m_pDisplay, False);
  return window;
}

void tX11Fixture::ListClients(const std::vector<unsigned long>& windows) {
  Atom clientList = XInternAtom(m_pDisplay, "_NET_CLIENT_LIST", False);
  // Xlib reads format 32 data as an array of long, which the vector of unsigned long matches; the
  // length counts windows.
  XChangeProperty(m_pDisplay, DefaultRootWindow(m_pDisplay), clientList, XA_WINDOW, kFormat32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(windows.data()),
                  static_cast<int>(windows.size()));
  XSync(m_pDisplay, False);
}

void tX11Fixture::UnlistClients() {
  Atom clientList = XInternAtom(m_pDisplay, "_NET_CLIENT_LIST", False);
  XDeleteProperty(m_pDisplay, DefaultRootWindow(m_pDisplay), clientList);
  XSync(m_pDisplay, False);
}

void tX11Fixture::WarpPointer(int x, int y) {
  XWarpPointer(m_pDisplay, None, DefaultRootWindow(m_pDisplay), 0, 0, 0, 0, x, y);
  XSync(m_pDisplay, False);
}

void tX11Fixture::FillScreen(const tRect& rect, uint32_t rgb) {
  Window root = DefaultRootWindow(m_pDisplay);
  XGCValues values{};
  values.foreground = rgb;
  // IncludeInferiors lets the fill on the root draw over its child windows instead of being
  // clipped by them.
  values.subwindow_mode = IncludeInferiors;
  GC gc = XCreateGC(m_pDisplay, root, GCForeground | GCSubwindowMode, &values);
  XFillRectangle(m_pDisplay, root, gc, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                 static_cast<unsigned>(rect.Height()));
  XFreeGC(m_pDisplay, gc);
  XSync(m_pDisplay, False);
}

uint32_t tX11Fixture::ScreenPixel(int x, int y) {
  XImage* image =
      XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    // All ones can't come from the masked read below, so it tells a failed read apart from any
    // colour.
    return 0xFFFFFFFF;
  }
  uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFF;
  XDestroyImage(image);
  return pixel;
}

std::vector<uint32_t> tX11Fixture::ScreenPixels(const tRect& rect) {
  XImage* image = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), rect.left, rect.top,
                            static_cast<unsigned>(rect.Width()),
                            static_cast<unsigned>(rect.Height()), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return {};
  }
  std::vector<uint32_t> pixels;
  // Pixels go row by row: in a rectangle 3 wide, (1, 2) lands at index 2 * 3 + 1 = 7.
  pixels.reserve(static_cast<size_t>(rect.Width()) * rect.Height());
  for (int y = 0; y < rect.Height(); ++y) {
    for (int x = 0; x < rect.Width(); ++x) {
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFF);
    }
  }
  XDestroyImage(image);
  return pixels;
}
