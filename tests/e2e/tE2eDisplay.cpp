/*
 * Runs a private Xvfb server and holds one Xlib connection to it, through which the tests read
 * pixels, list and search windows, read the focus and make windows of their own. The constructor
 * starts the server first and opens the connection only if a display name came back, so Name()
 * stays empty unless both succeed. Every other method gives an empty answer (none, no windows, 0
 * or false) while the connection is null. The destructor closes the connection before it stops the
 * server.
 */
#include "tests/e2e/tE2eDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/XvfbServer.h"

namespace {

// Windows come and go while they are looked at: an error about one that has just gone is no
// reason to end the test.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib's default handler would end the process; returning here instead lets the failing call
  // report the failure through its own result, such as a zero from XGetWindowAttributes or
  // XGetWMName.
  return 0;
}

// WM_NAME as its bytes: SDL writes it as STRING or as UTF8_STRING, and the titles the tests look
// for are plain ASCII either way.
std::string TitleOf(Display* display, Window window) {
  XTextProperty property{};
  std::string title;
  if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
    // Only 8-bit data is taken as characters; a 16- or 32-bit property leaves the title empty,
    // though its value is still freed.
    if (property.format == 8) {
      // With format 8, nitems counts bytes, so this is the whole title; a zero byte inside it is
      // kept rather than ending the string.
      title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    }
    XFree(property.value);
  }
  return title;
}

// Searches the whole tree below window depth first and stops at the first match; XQueryTree lists
// unmapped children too, so map state plays no part.
bool HasTitleBelow(Display* display, Window window, const std::string& title) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return false;
  }
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) {
    found = TitleOf(display, children[i]) == title || HasTitleBelow(display, children[i], title);
  }
  // XQueryTree may leave children null when there are none, so it is freed only when set.
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

}  // namespace

tE2eDisplay::tE2eDisplay(int32_t width, int32_t height) {
  std::string name = StartXvfb(width, height, m_Server);
  if (name.empty()) {
    return;
  }
  // Set before XOpenDisplay so that no error from the first requests reaches the default handler;
  // the handler is process-wide, so it covers every Xlib connection in the test.
  XSetErrorHandler(IgnoreXError);
  m_pConnection = XOpenDisplay(name.c_str());
  if (m_pConnection != nullptr) {
    // The name is kept only once the connection is open, so a server the test cannot reach still
    // reads as not started.
    m_Name = name;
  }
}

tE2eDisplay::~tE2eDisplay() {
  if (m_pConnection != nullptr) {
    XCloseDisplay(m_pConnection);
  }
  StopXvfb(m_Server);
}

std::optional<tScreenImage> tE2eDisplay::Grab(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A null connection or an empty rectangle gives none without asking the server; a rectangle that
  // XGetImage refuses comes back as a null image below.
  if (m_pConnection == nullptr || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  Window root = DefaultRootWindow(m_pConnection);
  XImage* image = XGetImage(m_pConnection, root, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return std::nullopt;
  }
  tScreenImage shot;
  shot.m_Width = width;
  shot.m_Height = height;
  shot.m_Pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      unsigned long pixel = XGetPixel(image, column, row);
      // The 24-bit screen keeps red, green and blue in the masks' bytes, as the masks say.
      uint32_t red = static_cast<uint32_t>((pixel & image->red_mask) >> 16) & 0xFF;
      uint32_t green = static_cast<uint32_t>((pixel & image->green_mask) >> 8) & 0xFF;
      uint32_t blue = static_cast<uint32_t>(pixel & image->blue_mask) & 0xFF;
      // Pixels are packed as 0xRRGGBB row by row from the top; with masks 0xFF0000, 0xFF00 and
      // 0xFF, pixel 0x123456 gives red 0x12, green 0x34 and blue 0x56 and is stored again as
      // 0x123456.
      shot.m_Pixels.push_back((red << 16) | (green << 8) | blue);
    }
  }
  XDestroyImage(image);
  return shot;
}

// Only the root's direct children are looked at, kept in the order XQueryTree gives them.
std::vector<tScreenWindow> tE2eDisplay::MappedWindows() {
  std::vector<tScreenWindow> windows;
  if (m_pConnection == nullptr) {
    return windows;
  }
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(m_pConnection, DefaultRootWindow(m_pConnection), &root, &parent, &children,
                 &count) == 0) {
    return windows;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A child that has gone since the query fails here and is skipped, as is any child that is not
    // viewable.
    if (XGetWindowAttributes(m_pConnection, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    // For children of the root, the position XGetWindowAttributes reports is relative to the root,
    // so it is in screen coordinates.
    windows.push_back({children[i], TitleOf(m_pConnection, children[i]), attributes.x, attributes.y,
                       attributes.width, attributes.height});
  }
  if (children != nullptr) {
    XFree(children);
  }
  return windows;
}

unsigned long tE2eDisplay::FocusedWindow() {
  if (m_pConnection == nullptr) {
    return 0;
  }
  Window focus = None;
  int revert = 0;
  // The revert mode is dropped; focus may be None or PointerRoot instead of a window, and it is
  // passed on as the raw number.
  XGetInputFocus(m_pConnection, &focus, &revert);
  return focus;
}

bool tE2eDisplay::HasWindowTitled(const std::string& title) {
  return m_pConnection != nullptr &&
         HasTitleBelow(m_pConnection, DefaultRootWindow(m_pConnection), title);
}

unsigned long tE2eDisplay::AddWindow(const std::string& title) {
  if (m_pConnection == nullptr) {
    return 0;
  }
  Window root = DefaultRootWindow(m_pConnection);
  // Placed at 10,10, 200 by 100 pixels, with no border and pixel 0 for border and background.
  Window window = XCreateSimpleWindow(m_pConnection, root, 10, 10, 200, 100, 0, 0, 0);
  XStoreName(m_pConnection, window, title.c_str());
  XMapWindow(m_pConnection, window);
  // XSync waits until the server has handled the create, name and map requests, so a test that
  // looks at once finds the window mapped and titled.
  XSync(m_pConnection, False);
  return window;
}
