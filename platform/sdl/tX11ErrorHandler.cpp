/*
 * Swallows BadWindow errors from SendEvent requests with a debug note, and hands every other X
 * error to whichever handler was installed before.
 */
#include "platform/sdl/tX11ErrorHandler.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <string>

#include "platform/Debug.h"

namespace {

XErrorHandler s_Previous = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
    OutputDebugText(("An event for the window " + std::to_string(error->resourceid) +
                     ", which has gone, was not delivered\n")
                        .c_str());
    return 0;
  }
  return s_Previous != nullptr ? s_Previous(display, error) : 0;
}

}  // namespace

void tX11ErrorHandler::Install() {
  XErrorHandler previous = XSetErrorHandler(OnError);
  // A second Install would otherwise make OnError its own previous handler and call itself
  // endlessly.
  if (previous != OnError) {
    s_Previous = previous;
  }
}
