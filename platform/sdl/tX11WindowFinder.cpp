#include "platform/sdl/tX11WindowFinder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/tCodePage.h"

namespace {

// The most 32-bit units of a property read: far more than any title or client list.
constexpr long kMaxPropertyLongs = 1L << 20;
constexpr int kFormat8 = 8;
constexpr int kFormat32 = 32;

// Another program's window may go while it is looked at: the error that brings is no reason
// to end this one.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

struct tAtoms {
  Atom m_ClientList;
  Atom m_NetWmName;
  Atom m_Utf8String;
};

// The bytes of a property of the given type and format; nullopt when it isn't there.
std::optional<std::vector<unsigned char>> ReadProperty(Display* display, Window window,
                                                       Atom property, Atom type, int format) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, kMaxPropertyLongs, False, type, &actualType,
                         &actualFormat, &count, &left, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> bytes;
  if (data != nullptr && actualType == type && actualFormat == format) {
    // Xlib hands 32-bit items as longs.
    size_t itemSize = format == kFormat32 ? sizeof(long) : 1;
    bytes.emplace(data, data + count * itemSize);
  }
  if (data != nullptr) {
    XFree(data);
  }
  return bytes;
}

std::optional<std::vector<Window>> ClientList(Display* display, Window root, const tAtoms& atoms) {
  if (atoms.m_ClientList == None) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> bytes =
      ReadProperty(display, root, atoms.m_ClientList, XA_WINDOW, kFormat32);
  if (!bytes || bytes->empty()) {
    return std::nullopt;
  }
  std::vector<Window> windows(bytes->size() / sizeof(long));
  for (size_t i = 0; i < windows.size(); ++i) {
    long item = 0;
    std::copy_n(bytes->data() + i * sizeof(long), sizeof(long),
                reinterpret_cast<unsigned char*>(&item));
    windows[i] = static_cast<Window>(item);
  }
  return windows;
}

// Every window below root, root itself left out.
std::vector<Window> WindowTree(Display* display, Window root) {
  std::vector<Window> found;
  std::vector<Window> pending{root};
  while (!pending.empty()) {
    Window window = pending.back();
    pending.pop_back();
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0) {
      continue;
    }
    found.insert(found.end(), children, children + count);
    pending.insert(pending.end(), children, children + count);
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

std::string Latin1ToUtf8(const char* text, size_t length) {
  std::string utf8;
  for (size_t i = 0; i < length; ++i) {
    tCodePage::AppendUtf8(utf8, static_cast<unsigned char>(text[i]));
  }
  return utf8;
}

// WM_NAME in UTF-8: Latin-1 as X's STRING type is, UTF-8 as it stands, or compound text.
std::optional<std::string> WmName(Display* display, Window window, const tAtoms& atoms) {
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> name;
  const char* text = reinterpret_cast<const char*>(property.value);
  if (property.format != kFormat8) {
    // No text.
  } else if (property.encoding == XA_STRING) {
    name = Latin1ToUtf8(text, property.nitems);
  } else if (property.encoding == atoms.m_Utf8String) {
    name = std::string(text, property.nitems);
  } else {
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success &&
        list != nullptr) {
      if (count > 0) {
        name = list[0];
      }
      XFreeStringList(list);
    }
  }
  XFree(property.value);
  return name;
}

bool HasTitle(Display* display, Window window, const tAtoms& atoms, const std::string& title) {
  std::optional<std::vector<unsigned char>> netName =
      ReadProperty(display, window, atoms.m_NetWmName, atoms.m_Utf8String, kFormat8);
  if (netName && std::string(netName->begin(), netName->end()) == title) {
    return true;
  }
  std::optional<std::string> wmName = WmName(display, window, atoms);
  return wmName && *wmName == title;
}

bool Search(Display* display, const std::string& title) {
  tAtoms atoms{XInternAtom(display, "_NET_CLIENT_LIST", True),
               XInternAtom(display, "_NET_WM_NAME", False),
               XInternAtom(display, "UTF8_STRING", False)};
  Window root = DefaultRootWindow(display);
  std::optional<std::vector<Window>> windows = ClientList(display, root, atoms);
  if (!windows) {
    windows = WindowTree(display, root);
  }
  for (Window window : *windows) {
    if (HasTitle(display, window, atoms, title)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool tX11WindowFinder::Exists(const std::string& utf8Title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return false;
  }
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  bool found = Search(display, utf8Title);
  // Errors arrive late: they all reach the quiet handler before the usual one returns.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}
