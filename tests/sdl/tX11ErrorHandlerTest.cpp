#include "platform/sdl/tX11ErrorHandler.h"

#include <gtest/gtest.h>

#include <vector>

// After GoogleTest, whose names X11's macros would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "tests/sdl/tTestDisplay.h"

namespace {

std::vector<int> g_Passed;

int Record(Display*, XErrorEvent* error) {
  g_Passed.push_back(error->request_code);
  return 0;
}

// An event sent to a window that has just gone ends nothing; other errors reach the handler that
// was there before.
TEST(X11ErrorHandlerTest, AnEventForAWindowThatWentIsPassedBy) {
  if (!tTestDisplay::Start()) {
    GTEST_SKIP() << "no Xvfb";
  }
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XErrorHandler before = XSetErrorHandler(Record);
  tX11ErrorHandler::Install();
  g_Passed.clear();

  Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = gone;
  wake.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &wake);
  XSync(display, False);
  EXPECT_EQ(g_Passed, std::vector<int>{});

  XMapWindow(display, gone);
  XSync(display, False);
  EXPECT_EQ(g_Passed, std::vector<int>{X_MapWindow});

  XSetErrorHandler(before);
  XCloseDisplay(display);
}

}  // namespace
