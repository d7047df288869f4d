#pragma once

// What the program does with an error that the X server reports about one of its requests.
// Xlib's own answer to any error is to end the program. A request about a window that has just
// gone (SDL wakes a waiting loop with an event sent to a window, from another thread, and the
// password question's window may be destroyed before that event reaches the server) is no
// reason to end the menu: such errors are told to the debug output and passed by. Every other
// error goes to the handler that was there before.
class tX11ErrorHandler {
 public:
  // Installs the handler in front of the one there now (unless it is there already).
  static void Install();
};
