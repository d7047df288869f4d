/*
 * Tests the SDL main window on the Xvfb display at scale 1: how it is created and shown, how
 * queued SDL events, posted messages, paints and timers reach the handler and in what order, and
 * what actually reaches the screen. The fixture makes the platform and an 800 by 600 main window
 * at kMenuRect. Tests queue events or post messages before Run, and a hook on the recording
 * handler calls Destroy at a chosen message to end the loop. Screen checks read pixels through a
 * separate X11 connection. The last test makes a window directly with a shared focus object, so
 * that a logging sound device sees focus changes.
 */
#include "platform/sdl/tSdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/tSdlFocusedSoundDevice.h"
#include "platform/sdl/tSdlPlatform.h"
#include "tests/TestSupport.h"
#include "tests/sdl/tRecordingHandler.h"
#include "tests/sdl/tTestDisplay.h"
#include "tests/sdl/tX11Fixture.h"

namespace {

using tLines = std::vector<std::string>;

// The menu's place on the test display: centred on 1024 by 768.
const tRect kMenuRect{112, 84, 912, 684};
constexpr tColorRef kRed = 0xFF0000;
constexpr tColorRef kBlue = 0x0000FF;

class SdlWindowTest : public testing::Test {
 protected:
  // Every test starts with a main window that is created but not shown.
  void SetUp() override {
    if (!tTestDisplay::Start()) {
      GTEST_SKIP() << "no Xvfb to show the window on";
    }
    m_pPlatform = std::make_unique<tSdlPlatform>(m_Disc.Path());
    m_pWindow = m_pPlatform->CreateMainWindow("KaderonCD", kMenuRect, m_Handler);
    ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
  }

  // Throws std::bad_cast if the platform's main window is not a tSdlWindow.
  tSdlWindow& Sdl() { return dynamic_cast<tSdlWindow&>(*m_pWindow); }
  uint32_t WindowId() { return SDL_GetWindowID(Sdl().SdlWindow()); }

  // Ends the loop on the first message that has this line.
  void DestroyOn(const std::string& last) {
    m_Handler.m_Hook = [this, last](const std::string& line) {
      if (line == last) {
        m_pWindow->Destroy();
      }
    };
  }

  void Run() { m_pPlatform->RunMessageLoop(*m_pWindow); }

  // Coordinates are in the window's client area, since the scale here is 1.
  void PushButton(uint32_t type, uint8_t button, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = WindowId();
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  // Modifiers go in the key event as given, so a test can check that a combination with Alt is
  // ignored.
  void PushKey(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = WindowId();
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }

  // The window id is a parameter, so a test can aim the event at another window.
  void PushWindowEvent(uint8_t what, uint32_t windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    SDL_PushEvent(&event);
  }

  tTempDir m_Disc;
  tRecordingHandler m_Handler;
  std::unique_ptr<tSdlPlatform> m_pPlatform;
  std::unique_ptr<tWindow> m_pWindow;
};

// The title's single non-ASCII byte must come back as a two-byte UTF-8 sequence, the encoding SDL
// titles use. The window size and client surface both match the rect, 912 - 112 by 684 - 84.
TEST_F(SdlWindowTest, IsMadeHiddenAndBorderlessAtItsRectAndShownOnlyWhenAsked) {
  m_pWindow.reset();
  m_pWindow = m_pPlatform->CreateMainWindow("Caf\xE9 KaderonCD", kMenuRect, m_Handler);
  ASSERT_NE(m_pWindow, nullptr);
  SDL_Window* window = Sdl().SdlWindow();

  uint32_t flags = SDL_GetWindowFlags(window);
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(flags & SDL_WINDOW_SHOWN);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Caf\xC3\xA9 KaderonCD");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(m_pWindow->ClientSurface().Width(), 800);
  EXPECT_EQ(m_pWindow->ClientSurface().Height(), 600);

  m_pWindow->Show();
  flags = SDL_GetWindowFlags(window);
  EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
  EXPECT_FALSE(flags & SDL_WINDOW_HIDDEN);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(x, kMenuRect.left);
  EXPECT_EQ(y, kMenuRect.top);
  EXPECT_EQ(m_pWindow->WindowRect(), kMenuRect);

  m_pWindow->Hide();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
}

// The input is queued before anything is posted, yet posted messages come first. The 2-period
// delay makes the timer due before the loop starts. Paint and timer come after all input.
TEST_F(SdlWindowTest, DeliversPostedMessagesThenInputThenThePaintThenTheTimer) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  PushKey(SDLK_a);
  m_pWindow->PostClose();
  m_pWindow->PostVideoNotify(5);
  m_pWindow->Invalidate();
  m_pWindow->SetTimer(7, tSdlWindow::kMinTimerPeriodMs);
  SDL_Delay(2 * tSdlWindow::kMinTimerPeriodMs);
  m_Handler.m_Hook = [this](const std::string& line) {
    if (line == "down 10,20") {
      // Posted while a message is handled: it comes before the input that waits already.
      m_pWindow->PostVideoNotify(6);
    } else if (line == "timer 7") {
      m_pWindow->Destroy();
    }
  };

  Run();

  // Seven messages give six idle calls between them.
  EXPECT_EQ(m_Handler.m_Lines,
            (tLines{"close", "video 5", "down 10,20", "video 6", "key 65", "paint", "timer 7"}));
  // Between every two messages, and never after the window went.
  EXPECT_EQ(m_Handler.m_Idles, 6);
}

// Every event is queued before the timer is set, and each case's lines are appended in order, so
// the expected list ends with the timer's tick that destroys the window.
TEST_F(SdlWindowTest, TurnsSdlInputIntoWindowMessagesInClientCoordinates) {
  struct tInputCase {
    std::function<void(SDL_Event&)> m_Make;
    tLines m_Lines;
  };
  uint32_t id = WindowId();
  auto wheel = [id](int32_t y, uint32_t direction) {
    return [id, y, direction](SDL_Event& e) {
      e.type = SDL_MOUSEWHEEL;
      e.wheel.windowID = id;
      e.wheel.y = y;
      e.wheel.direction = direction;
      e.wheel.mouseX = 5;
      e.wheel.mouseY = 6;
    };
  };
  auto button = [id](uint32_t type, uint8_t which, int32_t x, int32_t y, uint32_t windowId = 0) {
    return [=](SDL_Event& e) {
      e.type = type;
      e.button.windowID = windowId != 0 ? windowId : id;
      e.button.button = which;
      e.button.x = x;
      e.button.y = y;
    };
  };
  auto key = [id](SDL_Keycode sym, uint16_t mod) {
    return [=](SDL_Event& e) {
      e.type = SDL_KEYDOWN;
      e.key.windowID = id;
      e.key.keysym.sym = sym;
      e.key.keysym.mod = mod;
    };
  };
  // Only left buttons count. Each wheel notch is 120, and FLIPPED negates it: 1000 notches, or
  // 120000, clamps to 32767, and zero notches give nothing. Escape and the down arrow become 27
  // and 40; Caps Lock and Alt combinations give no message. SDL_QUIT becomes close, like the
  // window's own close event.
  const tInputCase cases[] = {
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), {"down 10,20"}},
      {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 799, 599), {"up 799,599"}},
      // Released outside the window while the button was held there.
      {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -3, 650), {"up -3,650"}},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), {}},
      {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 20), {}},
      // Another window's press.
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2, id + 1), {}},
      {[id](SDL_Event& e) {
         e.type = SDL_MOUSEMOTION;
         e.motion.windowID = id;
         e.motion.x = 300;
         e.motion.y = 400;
       },
       {"move 300,400"}},
      {wheel(1, SDL_MOUSEWHEEL_NORMAL), {"wheel 120 5,6"}},
      {wheel(-3, SDL_MOUSEWHEEL_NORMAL), {"wheel -360 5,6"}},
      {wheel(1, SDL_MOUSEWHEEL_FLIPPED), {"wheel -120 5,6"}},
      // Far more notches than the message's 16 bits hold.
      {wheel(1000, SDL_MOUSEWHEEL_NORMAL), {"wheel 32767 5,6"}},
      {wheel(0, SDL_MOUSEWHEEL_NORMAL), {}},
      {key(SDLK_ESCAPE, KMOD_NONE), {"key 27"}},
      {key(SDLK_DOWN, KMOD_NONE), {"key 40"}},
      {key(SDLK_CAPSLOCK, KMOD_NONE), {}},
      {key(SDLK_x, KMOD_LALT), {}},
      {[id](SDL_Event& e) {
         e.type = SDL_WINDOWEVENT;
         e.window.windowID = id;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
       },
       {"close"}},
      {[](SDL_Event& e) { e.type = SDL_QUIT; }, {"close"}},
      {[id](SDL_Event& e) {
         e.type = SDL_WINDOWEVENT;
         e.window.windowID = id + 1;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
       },
       {}},
  };
  tLines expected;
  for (const tInputCase& c : cases) {
    SDL_Event event{};
    c.m_Make(event);
    // SDL_PushEvent returns 1 once the event is queued.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    expected.insert(expected.end(), c.m_Lines.begin(), c.m_Lines.end());
  }
  expected.push_back("timer 1");
  m_pWindow->SetTimer(1, tSdlWindow::kMinTimerPeriodMs);
  DestroyOn("timer 1");

  Run();

  EXPECT_EQ(m_Handler.m_Lines, expected);
}

// The loop starts 5.5 periods late. Had the missed ticks been queued, the second tick would follow
// the first almost at once; merged, it comes about a period later.
TEST_F(SdlWindowTest, MergesLateTimerTicks) {
  constexpr uint32_t kPeriodMs = 20;
  tClock& clock = m_pPlatform->Clock();
  std::vector<uint64_t> ticks;
  m_pWindow->SetTimer(1, kPeriodMs);
  // Five periods go by before the loop looks.
  SDL_Delay(5 * kPeriodMs + kPeriodMs / 2);
  m_Handler.m_Hook = [&](const std::string& line) {
    if (line == "timer 1") {
      ticks.push_back(clock.NowMs());
    }
    // This check runs on every message, so Destroy comes right after the second tick.
    if (ticks.size() == 2) {
      m_pWindow->Destroy();
    }
  };

  Run();

  ASSERT_EQ(ticks.size(), 2u);
  // One tick for the five missed, and the next a period later: none were queued.
  EXPECT_GT(ticks[1] - ticks[0], kPeriodMs / 2);
}

// Timer 2 is killed on its first tick, so only one "timer 2" appears before timer 1's tick, which
// is three times longer.
TEST_F(SdlWindowTest, AKilledTimerTicksNoMore) {
  m_pWindow->SetTimer(1, 3 * tSdlWindow::kMinTimerPeriodMs);
  m_pWindow->SetTimer(2, tSdlWindow::kMinTimerPeriodMs);
  m_Handler.m_Hook = [this](const std::string& line) {
    if (line == "timer 2") {
      m_pWindow->KillTimer(2);
    } else if (line == "timer 1") {
      m_pWindow->Destroy();
    }
  };

  Run();

  EXPECT_EQ(m_Handler.m_Lines, (tLines{"timer 2", "timer 1"}));
}

// UpdateWindow paints only when something is invalid, and the paint validates it, so the second
// call adds nothing. Showing a hidden window invalidates all of it, while a repeat Show does not.
TEST_F(SdlWindowTest, UpdateWindowPaintsAtOnceOnlyWhatIsInvalid) {
  m_pWindow->UpdateWindow();
  EXPECT_EQ(m_Handler.m_Lines, tLines{});

  m_pWindow->Invalidate();
  m_pWindow->UpdateWindow();
  m_pWindow->UpdateWindow();
  EXPECT_EQ(m_Handler.m_Lines, tLines{"paint"});

  // A window that comes into view is painted whole; one in view already is not.
  m_pWindow->Show();
  m_pWindow->UpdateWindow();
  m_pWindow->Show();
  m_pWindow->UpdateWindow();
  EXPECT_EQ(m_Handler.m_Lines, (tLines{"paint", "paint"}));
}

TEST_F(SdlWindowTest, ShowsTheClientSurfaceWithTheVideoOverItButNotInIt) {
  tX11Fixture x11;
  ASSERT_TRUE(x11.IsOpen());
  // Three different channels, so that a colour read in the wrong byte order shows.
  const tColorRef kPaper = MakeColorRef(0xC0, 0x20, 0x10);
  const uint32_t kPaperOnScreen = 0xC02010;
  const tColorRef kFilm = MakeColorRef(0x10, 0x40, 0xE0);
  const uint32_t kFilmOnScreen = 0x1040E0;
  // A 2 by 2 frame all of one colour, so whatever the scaling, every pixel of the video area reads
  // as film.
  tSurface frame(2, 2);
  frame.Fill(frame.Bounds(), kFilm);
  tVideoWindow video;
  video.m_Visible = true;
  video.m_Area = {100, 100, 200, 150};
  video.m_pFrame = &frame;
  struct tSeen {
    uint32_t m_Plain;
    uint32_t m_InVideo;
    uint32_t m_InScreenVideo;
    uint32_t m_Corner;
  };
  // Points in client coordinates: plain paper, inside the client-area video, inside the on-screen
  // video, and the bottom-left corner pixel.
  auto look = [&]() {
    auto at = [&](int32_t x, int32_t y) {
      return x11.ScreenPixel(kMenuRect.left + x, kMenuRect.top + y);
    };
    return tSeen{at(10, 10), at(150, 120), at(350, 320), at(5, 595)};
  };
  std::vector<tSeen> seen;
  // Each timer tick reads the screen and posts the next video message. Each message changes the
  // scene, so the following tick sees what that message left: black, then the video in the client
  // area, then the on-screen video, then no video and one changed pixel.
  m_Handler.m_Hook = [&](const std::string& line) {
    tSurface& client = m_pWindow->ClientSurface();
    if (line == "video 1") {
      client.Fill(client.Bounds(), kPaper);
      m_pWindow->SetVideoWindow(&video);
    } else if (line == "video 2") {
      // Placed on the screen: the client area shows the part that falls on it.
      video.m_OnScreen = true;
      video.m_Area = {kMenuRect.left + 300, kMenuRect.top + 300, kMenuRect.left + 400,
                      kMenuRect.top + 350};
    } else if (line == "video 3") {
      m_pWindow->SetVideoWindow(nullptr);
      // A change of one pixel far below the rest.
      client.SetPixel(5, 595, kFilm);
    } else if (line == "timer 9") {
      // What the previous message left on the screen.
      seen.push_back(look());
      m_pWindow->PostVideoNotify(static_cast<uint32_t>(seen.size()));
      if (seen.size() == 4) {
        m_pWindow->Destroy();
      }
    }
  };
  m_pWindow->Show();
  m_pWindow->SetTimer(9, tSdlWindow::kMinTimerPeriodMs);

  Run();

  ASSERT_EQ(seen.size(), 4u);
  // Black before anything was drawn.
  EXPECT_EQ(seen[0].m_Plain, 0u);
  EXPECT_EQ(seen[1].m_Plain, kPaperOnScreen);
  EXPECT_EQ(seen[1].m_InVideo, kFilmOnScreen);
  EXPECT_EQ(seen[1].m_InScreenVideo, kPaperOnScreen);
  EXPECT_EQ(seen[2].m_InVideo, kPaperOnScreen);
  EXPECT_EQ(seen[2].m_InScreenVideo, kFilmOnScreen);
  EXPECT_EQ(seen[2].m_Corner, kPaperOnScreen);
  EXPECT_EQ(seen[3].m_InScreenVideo, kPaperOnScreen);
  EXPECT_EQ(seen[3].m_Corner, kFilmOnScreen);
  EXPECT_EQ(seen[3].m_Plain, kPaperOnScreen);
  // The video is laid over what goes to the screen only, so the client surface keeps its paper
  // underneath.
  EXPECT_EQ(m_pWindow->ClientSurface().GetPixel(150, 120), kPaper);
  EXPECT_EQ(m_pWindow->ClientSurface().GetPixel(350, 320), kPaper);
}

TEST_F(SdlWindowTest, OnlyWhatWasDrawnGoesUpToTheScreen) {
  tX11Fixture x11;
  ASSERT_TRUE(x11.IsOpen());
  const tColorRef kPaper = MakeColorRef(0xC0, 0x20, 0x10);
  const uint32_t kPaperOnScreen = 0xC02010;
  const tColorRef kFilm = MakeColorRef(0x10, 0x40, 0xE0);
  const uint32_t kFilmOnScreen = 0x1040E0;
  // Painted on the window behind the menu's back: it stays wherever the menu uploads nothing.
  const uint32_t kInk = 0x30A050;
  struct tSeen {
    uint32_t m_Untouched;
    uint32_t m_RedrawnAlike;
    uint32_t m_Corner;
    uint32_t m_BesideCorner;
  };
  // The points: (10,10) is never redrawn after the first tick, (50,300) lies in the band redrawn
  // alike, and (799,599) changes while (798,599) beside it does not.
  auto look = [&]() {
    auto at = [&](int32_t x, int32_t y) {
      return x11.ScreenPixel(kMenuRect.left + x, kMenuRect.top + y);
    };
    return tSeen{at(10, 10), at(50, 300), at(799, 599), at(798, 599)};
  };
  std::vector<tSeen> seen;
  int ticks = 0;
  // Tick 1 paints everything. Tick 2 reads the screen, overwrites the window's screen area with
  // ink, then redraws the rows from 200 to 400 and one corner pixel. Tick 3 reads what came up.
  m_Handler.m_Hook = [&](const std::string& line) {
    if (line != "timer 9") {
      return;
    }
    tSurface& client = m_pWindow->ClientSurface();
    ++ticks;
    if (ticks == 1) {
      client.Fill(client.Bounds(), kPaper);
    } else if (ticks == 2) {
      seen.push_back(look());
      x11.FillScreen(kMenuRect, kInk);
      // Drawn again with the pixels it had, and one corner pixel changed: what was drawn goes
      // up, alike or not, and nothing else.
      client.Fill({0, 200, 800, 400}, kPaper);
      client.SetPixel(799, 599, kFilm);
    } else {
      seen.push_back(look());
      m_pWindow->Destroy();
    }
  };
  m_pWindow->Show();
  m_pWindow->SetTimer(9, tSdlWindow::kMinTimerPeriodMs);

  Run();

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].m_Untouched, kPaperOnScreen);
  EXPECT_EQ(seen[0].m_Corner, kPaperOnScreen);
  EXPECT_EQ(seen[1].m_Corner, kFilmOnScreen);
  EXPECT_EQ(seen[1].m_BesideCorner, kInk);
  EXPECT_EQ(seen[1].m_RedrawnAlike, kPaperOnScreen);
  EXPECT_EQ(seen[1].m_Untouched, kInk);
}

// After the close is handled the window is destroyed, so the posted notify and the timer are never
// delivered, and SDL no longer knows the window's id.
TEST_F(SdlWindowTest, DestroyEndsTheLoopAfterTheCurrentMessage) {
  uint32_t id = WindowId();
  m_pWindow->PostClose();
  m_pWindow->PostVideoNotify(1);
  m_pWindow->SetTimer(1, tSdlWindow::kMinTimerPeriodMs);
  DestroyOn("close");

  Run();

  EXPECT_EQ(m_Handler.m_Lines, tLines{"close"});
  EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
  // A window that went takes no more messages, and its loop ends at once.
  m_pWindow->Invalidate();
  m_pWindow->PostClose();
  m_pWindow->SetTimer(2, tSdlWindow::kMinTimerPeriodMs);
  m_pWindow->Show();
  m_pWindow->UpdateWindow();
  Run();
  EXPECT_EQ(m_Handler.m_Lines, tLines{"close"});
}

// What was drawn last before the window is hidden (the close's black; green here, since the bare
// display is black) is seen on the screen before the window goes.
TEST_F(SdlWindowTest, HidingShowsTheLastPictureFirst) {
  tX11Fixture x11;
  ASSERT_TRUE(x11.IsOpen());
  const tRect probe{kMenuRect.left + 390, kMenuRect.top + 290, kMenuRect.left + 410,
                    kMenuRect.top + 310};
  auto allOf = [](const std::vector<uint32_t>& pixels, uint32_t rgb) {
    return !pixels.empty() &&
           std::all_of(pixels.begin(), pixels.end(), [rgb](uint32_t p) { return p == rgb; });
  };
  tSurface& client = m_pWindow->ClientSurface();
  client.Fill(client.Bounds(), MakeColorRef(0xFF, 0, 0));
  m_pWindow->Show();
  // The red is on the screen right after Show, with no message loop running.
  ASSERT_TRUE(allOf(x11.ScreenPixels(probe), 0xFF0000)) << "the window never showed";

  // Another connection to the display looks at the screen the whole time the window goes.
  std::atomic<bool> done{false};
  std::atomic<bool> sawLast{false};
  std::thread watcher([&] {
    tX11Fixture look;
    while (!done.load()) {
      if (allOf(look.ScreenPixels(probe), 0x00FF00)) {
        sawLast = true;
      }
    }
  });
  client.Fill(client.Bounds(), MakeColorRef(0, 0xFF, 0));
  m_pWindow->Hide();
  done = true;
  watcher.join();
  EXPECT_TRUE(sawLast.load());
  EXPECT_FALSE(allOf(x11.ScreenPixels(probe), 0x00FF00)) << "the window is still there";
}

// The loop is given a reference taken before the handler drops the window. It must end after the
// close without delivering the posted notify.
TEST_F(SdlWindowTest, LoopEndsWhenAHandlerDeletesTheWindow) {
  m_pWindow->PostClose();
  m_pWindow->PostVideoNotify(1);
  tWindow& window = *m_pWindow;
  m_Handler.m_Hook = [this](const std::string& line) {
    if (line == "close") {
      m_pWindow->Destroy();
      m_pWindow.reset();
    }
  };

  m_pPlatform->RunMessageLoop(window);

  EXPECT_EQ(m_Handler.m_Lines, tLines{"close"});
}

// Records each focus change it is told.
class tFocusLog : public tSoundDevice {
 public:
  explicit tFocusLog(std::vector<bool>& log) : m_Log(log) {}
  std::unique_ptr<tSoundBuffer> CreateBuffer(const tPcmFormat&, const uint8_t*, size_t,
                                             const std::string&) override {
    return nullptr;
  }
  void SetFocus(bool focused) override { m_Log.push_back(focused); }

 private:
  std::vector<bool>& m_Log;
};

// The window is made directly so that it shares the focus object with the device. Focus events
// produce no handler lines, so the first message is the timer tick, and the hook destroys the
// window on it.
TEST_F(SdlWindowTest, TheSoundsFollowTheWindowsFocus) {
  m_pWindow.reset();
  auto focus = std::make_shared<tSdlSoundFocus>();
  std::vector<bool> log;
  tSdlFocusedSoundDevice device(std::make_unique<tFocusLog>(log), focus);
  std::unique_ptr<tSdlWindow> window =
      tSdlWindow::Create("KaderonCD", kMenuRect, m_Handler, m_pPlatform->Clock(), focus);
  ASSERT_NE(window, nullptr);
  uint32_t id = SDL_GetWindowID(window->SdlWindow());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
  // Another window's focus is none of the menu's business.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id + 1);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
  window->SetTimer(1, tSdlWindow::kMinTimerPeriodMs);
  m_Handler.m_Hook = [&window](const std::string&) { window->Destroy(); };

  window->RunMessageLoop();

  // Told the focus as it stood when it came, then each change.
  EXPECT_EQ(log, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(m_Handler.m_Lines, tLines{"timer 1"});
}

}  // namespace
