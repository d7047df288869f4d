/*
 * Tests the SDL main window when its design rectangle is shown at a whole-number scale or full
 * screen on an Xvfb test display. The fixture starts the display, opens an X11 connection for
 * reading screen pixels and makes the platform; each test then calls Make with a display mode,
 * pushes synthetic SDL events and paints the design-size client surface. ShowAndRun, or a
 * hand-written hook, runs the platform's message loop and uses a timer tick as the moment to read
 * the screen before destroying the window, which ends the loop. Handler messages and screen
 * colours become strings, so expected and seen lists compare directly. The last test starts the
 * real program on a display of its own and checks its scaled window, block by block, against
 * screenshots from a headless run.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/tPasswordDialog.h"
#include "platform/sdl/tSdlPlatform.h"
#include "platform/sdl/tSdlWindow.h"
#include "tests/KdtoolRunner.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"
#include "tests/sdl/tRecordingHandler.h"
#include "tests/sdl/tTestDisplay.h"
#include "tests/sdl/tX11Fixture.h"

namespace {

using tLines = std::vector<std::string>;

// A small design, centred on the 1024 by 768 test display, so that its scaled window fits.
const tRect kDesign{362, 284, 662, 484};
// The first tick of this timer marks the point where the window has been shown and painted; hooks
// match the recorded line "timer 3".
constexpr uint32_t kTimerId = 3;
constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr tColorRef kPaper = MakeColorRef(0xC0, 0x20, 0x10);
// How the X11 fixture reports kPaper: red in the high byte. The three channels differ, so a
// swapped byte order shows up as a mismatch.
constexpr uint32_t kPaperOnScreen = 0xC02010;
constexpr tColorRef kInk = MakeColorRef(0x10, 0x40, 0xE0);
constexpr uint32_t kInkOnScreen = 0x1040E0;

// Gives "x,y", the form used in the recording handler's lines and in failure messages.
std::string Text(tPoint point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

class SdlScalingTest : public testing::Test {
 protected:
  // The X11 fixture must open before the platform is made. m_Disc is declared first, so its
  // temporary directory exists before the platform is given its path.
  void SetUp() override {
    if (!tTestDisplay::Start()) {
      GTEST_SKIP() << "no Xvfb to show the window on";
    }
    m_pX11 = std::make_unique<tX11Fixture>();
    ASSERT_TRUE(m_pX11->IsOpen());
    m_pPlatform = std::make_unique<tSdlPlatform>(m_Disc.Path());
  }

  // The mode is set before CreateMainWindow so that the new window is made under it. A null window
  // fails the test with SDL's error text.
  void Make(const tDisplayMode& mode) {
    m_pPlatform->SetDisplayMode(mode);
    m_pWindow = m_pPlatform->CreateMainWindow("KaderonCD", kDesign, m_Handler);
    ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
  }

  // The dynamic_cast needs m_pWindow to be set and to be a tSdlWindow; otherwise it throws
  // std::bad_cast.
  SDL_Window* Sdl() { return dynamic_cast<tSdlWindow&>(*m_pWindow).SdlWindow(); }

  // Right and bottom are exclusive: left + width. At scale 2 the 300 by 200 design reads back as
  // 600 by 400 real pixels.
  tRect RealRect() {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(Sdl(), &x, &y);
    SDL_GetWindowSize(Sdl(), &width, &height);
    return {x, y, x + width, y + height};
  }

  // Queued for the main window by its id. x and y are in real window pixels, which the window
  // divides back down to design pixels: at scale 2 an up at 599,399 arrives as "up 299,199".
  void PushButton(uint32_t type, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(Sdl());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  // Motion in real window pixels, mapped as buttons are.
  void PushMotion(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(Sdl());
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }

  // Always one notch up. Only the pointer position is scaled: 10,11 at scale 2 arrives as "wheel
  // 120 5,5".
  void PushWheel(int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(Sdl());
    event.wheel.y = 1;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    SDL_PushEvent(&event);
  }

  // A client area of paper with a dot of ink in two corners.
  void PaintCorners() {
    // Ink only at design (0,0) and at the bottom-right pixel, so a test can see where the picture
    // starts and that the far corner's block is complete.
    tSurface& client = m_pWindow->ClientSurface();
    client.Fill(client.Bounds(), kPaper);
    client.SetPixel(0, 0, kInk);
    client.SetPixel(client.Width() - 1, client.Height() - 1, kInk);
  }

  // Runs the loop until the timer has ticked once, the window shown and painted; look sees the
  // screen then, before the window goes.
  void ShowAndRun(const std::function<void()>& look) {
    // Show comes before the timer is set, so the first tick finds the window already shown. The
    // hook replaces any earlier one and fires only on that tick.
    m_pWindow->Show();
    m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
    m_Handler.m_Hook = [this, look](const std::string& line) {
      if (line == "timer " + std::to_string(kTimerId)) {
        look();
        m_pWindow->KillTimer(kTimerId);
        m_pWindow->Destroy();
      }
    };
    // Blocks until the hook destroys the window; a timer that never ticks would keep it here.
    m_pPlatform->RunMessageLoop(*m_pWindow);
  }

  // The messages the handler had, without the moves the X server made of a window coming up
  // under the pointer: only the moves in expected stay.
  tLines Messages(const tLines& expected) const {
    // Each "move " line is dropped unless it is listed in expected. Lines that are not moves
    // always stay. A listed move also stays if the server happens to produce the same line.
    tLines lines;
    for (const std::string& line : m_Handler.m_Lines) {
      if (!line.starts_with("move ") ||
          std::find(expected.begin(), expected.end(), line) != expected.end()) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  struct tPixel {
    int m_X;
    int m_Y;
    uint32_t m_Colour;
  };

  // What the screen shows at each pixel, as "x,y=colour".
  tLines Look(const std::vector<tPixel>& pixels) {
    tLines seen;
    for (const tPixel& p : pixels) {
      seen.push_back(Text({p.m_X, p.m_Y}) + "=" +
                     std::to_string(m_pX11->ScreenPixel(p.m_X, p.m_Y)));
    }
    return seen;
  }

  static tLines Expected(const std::vector<tPixel>& pixels) {
    tLines lines;
    for (const tPixel& p : pixels) {
      lines.push_back(Text({p.m_X, p.m_Y}) + "=" + std::to_string(p.m_Colour));
    }
    return lines;
  }

  // Members are destroyed in reverse order: the window goes first, then the handler it reports to,
  // then the platform, the X11 connection and finally the temporary directory.
  tTempDir m_Disc;
  std::unique_ptr<tX11Fixture> m_pX11;
  std::unique_ptr<tSdlPlatform> m_pPlatform;
  tRecordingHandler m_Handler;
  std::unique_ptr<tWindow> m_pWindow;
};

// Scale 2 doubles 300 by 200 to 600 by 400 around the same centre, 512,384, giving 212,184 to
// 812,584. The design-side rect and client surface stay at design size.
TEST_F(SdlScalingTest, AScaledWindowShowsEachPixelAsABlockAndMapsThePointerBack) {
  Make({2, false});
  // Twice the size, centred as the design is.
  EXPECT_EQ(RealRect(), (tRect{212, 184, 812, 584}));
  EXPECT_EQ(m_pWindow->WindowRect(), kDesign);
  EXPECT_EQ(m_pWindow->ClientSurface().Width(), kDesign.Width());
  EXPECT_EQ(m_pWindow->ClientSurface().Height(), kDesign.Height());

  // Events queued before the loop are delivered in the order pushed, ahead of the paint and the
  // timer. Division rounds toward minus infinity: 3,5 becomes 1,2, and -1,-3 becomes -1,-2 rather
  // than 0,-1.
  PushButton(SDL_MOUSEBUTTONDOWN, 0, 0);
  PushButton(SDL_MOUSEBUTTONUP, 599, 399);
  PushMotion(3, 5);
  PushMotion(-1, -3);
  PushWheel(10, 11);
  PaintCorners();
  // Design (0,0) covers real 212..213 by 184..185 and design (1,0) starts at 214. Design (299,199)
  // covers 810..811 by 582..583, while 809 belongs to design (298,199).
  const std::vector<tPixel> pixels = {
      {212, 184, kInkOnScreen},   {213, 185, kInkOnScreen},   {214, 184, kPaperOnScreen},
      {212, 186, kPaperOnScreen}, {810, 582, kInkOnScreen},   {811, 583, kInkOnScreen},
      {809, 583, kPaperOnScreen}, {500, 400, kPaperOnScreen},
  };
  tLines seen;
  ShowAndRun([&] { seen = Look(pixels); });
  // The single wheel notch is reported as 120. "move 1,2" and "move -1,-2" are passed to Messages,
  // so they survive its filter.
  const tLines expected{"down 0,0",      "up 299,199", "move 1,2", "move -1,-2",
                        "wheel 120 5,5", "paint",      "timer 3"};
  EXPECT_EQ(Messages(expected), expected);
  EXPECT_EQ(seen, Expected(pixels));
}

// Scale 2 and full screen both give a whole scale of at least 2. Full screen fits 300 by 200 three
// times into 1024 by 768.
TEST_F(SdlScalingTest, OnlyTheBlocksOfDrawnPixelsGoUpAgain) {
  // Painted on the screen behind the menu's back: it stays wherever the menu uploads nothing.
  constexpr uint32_t kMarker = 0x30A050;
  const tDisplayMode modes[] = {{2, false}, {1, true}};
  for (const tDisplayMode& mode : modes) {
    SCOPED_TRACE(mode.m_FullScreen ? "full screen" : "scale 2");
    Make(mode);
    tScaling scaling = dynamic_cast<tSdlWindow&>(*m_pWindow).Scaling();
    const int32_t scale = scaling.WholeScale();
    ASSERT_GE(scale, 2);
    // A design pixel's block on the screen.
    auto block = [&](int32_t x, int32_t y) {
      int32_t left = scaling.WindowRect().left + scaling.PictureRect().left + x * scale;
      int32_t top = scaling.WindowRect().top + scaling.PictureRect().top + y * scale;
      return tRect{left, top, left + scale, top + scale};
    };
    // Tick 1 paints everything. Tick 2 overwrites the window's area on the screen with the marker,
    // then redraws a 100 by 100 square with one ink pixel. Tick 3 reads the screen after the
    // window has presented that change.
    int ticks = 0;
    std::vector<uint32_t> changed;
    std::vector<uint32_t> beside;
    uint32_t far = 0;
    m_Handler.m_Hook = [&](const std::string& line) {
      if (line != "timer " + std::to_string(kTimerId)) {
        return;
      }
      tSurface& client = m_pWindow->ClientSurface();
      ++ticks;
      if (ticks == 1) {
        client.Fill(client.Bounds(), kPaper);
      } else if (ticks == 2) {
        m_pX11->FillScreen(scaling.WindowRect(), kMarker);
        client.Fill({0, 0, 100, 100}, kPaper);
        client.SetPixel(10, 20, kInk);
      } else {
        changed = m_pX11->ScreenPixels(block(10, 20));
        beside = m_pX11->ScreenPixels(block(11, 20));
        far = m_pX11->ScreenPixel(block(150, 150).left, block(150, 150).top);
        m_pWindow->KillTimer(kTimerId);
        m_pWindow->Destroy();
      }
    };
    m_pWindow->Show();
    m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
    m_pPlatform->RunMessageLoop(*m_pWindow);
    // Pixels in one block: 4 at scale 2, 9 in full screen.
    const size_t pixels = static_cast<size_t>(scale) * scale;
    EXPECT_EQ(changed, std::vector<uint32_t>(pixels, kInkOnScreen));
    // Drawn alike, the rest of the drawn square goes up too; nothing beyond it does.
    EXPECT_EQ(beside, std::vector<uint32_t>(pixels, kPaperOnScreen));
    EXPECT_EQ(far, kMarker);
    // The window is dropped so that the next mode's Make creates a fresh one.
    m_pWindow.reset();
  }
}

TEST_F(SdlScalingTest, TheCursorPositionIsTheDesignPixelUnderThePointer) {
  struct tCase {
    tDisplayMode m_Mode;
    tPoint m_Real;
    tPoint m_Design;
  };
  // Scale 2 maps real p to design 362 + floor((p - 212) / 2) across and 284 + floor((p - 184) / 2)
  // down: 233,225 gives 372,304, and 0,0 gives 256,192. In full screen, 61,83 is just left of and
  // above the picture, and floor(-1/3) makes it 361,283.
  const tCase cases[] = {
      {{1, false}, {362, 284}, {362, 284}},
      {{1, false}, {10, 700}, {10, 700}},
      {{2, false}, {212, 184}, {362, 284}},
      {{2, false}, {213, 185}, {362, 284}},
      {{2, false}, {233, 225}, {372, 304}},
      {{2, false}, {0, 0}, {256, 192}},
      // Full screen: 300 by 200 three times is 900 by 600 in the middle of 1024 by 768.
      {{1, true}, {62, 84}, {362, 284}},
      {{1, true}, {961, 683}, {661, 483}},
      {{1, true}, {61, 83}, {361, 283}},
  };
  for (const tCase& c : cases) {
    // The previous window goes before the next is made, so that GetCursorPos maps through the
    // window for this case's mode.
    m_pWindow.reset();
    Make(c.m_Mode);
    m_pX11->WarpPointer(c.m_Real.x, c.m_Real.y);
    EXPECT_EQ(Text(m_pPlatform->GetCursorPos()), Text(c.m_Design))
        << "scale " << c.m_Mode.m_Scale << (c.m_Mode.m_FullScreen ? " full screen" : "") << " at "
        << Text(c.m_Real);
  }
  // No main window: the screen as it is.
  m_pWindow.reset();
  // With no main window, GetCursorPos returns the pointer's screen position unchanged.
  m_pX11->WarpPointer(5, 6);
  EXPECT_EQ(Text(m_pPlatform->GetCursorPos()), "5,6");
}

TEST_F(SdlScalingTest, FullScreenIsBlackAroundTheLargestWholePicture) {
  Make({1, true});
  EXPECT_TRUE(SDL_GetWindowFlags(Sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(m_pWindow->WindowRect(), kDesign);
  // With the picture at 62,84 and a scale of 3, the press at 66,91 maps to 1,2. The release at 0,0
  // maps to floor(-62/3), floor(-84/3) = -21,-28.
  PushButton(SDL_MOUSEBUTTONDOWN, 62 + 4, 84 + 7);
  PushButton(SDL_MOUSEBUTTONUP, 0, 0);
  PaintCorners();
  // Zero is the black border around the picture. Design (0,0) covers 62..64 by 84..86, and 65
  // starts design (1,0). Design (299,199) covers 959..961 by 681..683, and 962 or 684 fall back
  // into the border.
  const std::vector<tPixel> pixels = {
      {0, 0, 0},
      {61, 84, 0},
      {62, 83, 0},
      {62, 84, kInkOnScreen},
      {64, 86, kInkOnScreen},
      {65, 84, kPaperOnScreen},
      {961, 683, kInkOnScreen},
      {959, 681, kInkOnScreen},
      {958, 683, kPaperOnScreen},
      {962, 683, 0},
      {961, 684, 0},
      {1023, 767, 0},
  };
  tLines seen;
  tRect real;
  ShowAndRun([&] {
    seen = Look(pixels);
    real = RealRect();
  });
  // The full-screen window covers the whole test display, even though WindowRect still reports the
  // design.
  EXPECT_EQ(real, (tRect{0, 0, tTestDisplay::kWidth, tTestDisplay::kHeight}));
  const tLines expected{"down 1,2", "up -21,-28", "paint", "timer 3"};
  EXPECT_EQ(Messages(expected), expected);
  EXPECT_EQ(seen, Expected(pixels));
}

// The SDL window other than the main one: the dialog's, while it is open.
SDL_Window* OtherWindow(SDL_Window* main) {
  constexpr uint32_t kHighestId = 64;
  for (uint32_t id = 1; id <= kHighestId; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && window != main) {
      return window;
    }
  }
  return nullptr;
}

// The dialog sits 10,20 into the design window and measures 320 by 182 design pixels. At scale 2
// it lands at 212 + 20, 184 + 40 and measures 640 by 364 real pixels.
TEST_F(SdlScalingTest, ThePasswordDialogScalesWithTheWindowAndKeepsItsPlaceOverIt) {
  Make({2, false});
  m_pPlatform->SetDialogColors(kBlack, kWhite);
  m_pWindow->Show();
  m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
  // The dialog at (10, 20) of the design window, 320 by 182 design pixels.
  const tRect dialog{kDesign.left + 10, kDesign.top + 20, kDesign.left + 330, kDesign.top + 202};
  const tRect expected{212 + 20, 184 + 40, 212 + 20 + 640, 184 + 40 + 364};
  tPasswordDialog question;
  question.m_Question = "Wie?";
  question.Open();
  const tPasswordDialog::tLayout& layout = question.Controls();
  tRect seen;
  std::vector<uint32_t> pixels;
  int ticks = 0;
  m_Handler.m_Hook = [&](const std::string& line) {
    // Matches kTimerId's line.
    if (line != "timer 3") {
      return;
    }
    ++ticks;
    SDL_Window* window = OtherWindow(Sdl());
    // By the third tick the dialog's window is expected to exist. If it is missing, nothing is
    // pushed until the escape at tick 30.
    if (ticks == 3 && window != nullptr) {
      int x = 0;
      int y = 0;
      SDL_GetWindowPosition(window, &x, &y);
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(window, &width, &height);
      seen = {x, y, x + width, y + height};
      // The border is a design pixel wide: two real ones.
      pixels = {m_pX11->ScreenPixel(x + 1, y + 1), m_pX11->ScreenPixel(x + 2, y + 2)};
      // A click in the middle of the OK button, in real pixels of the dialog's window.
      SDL_Event event{};
      // The text is queued before the click, so "spin" is typed before OK is pressed.
      event.type = SDL_TEXTINPUT;
      SDL_strlcpy(event.text.text, "spin", sizeof event.text.text);
      SDL_PushEvent(&event);
      for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.windowID = SDL_GetWindowID(window);
        click.button.button = SDL_BUTTON_LEFT;
        // The centre of OK in design pixels, (left + right) / 2, doubled for scale 2, is simply
        // left + right.
        click.button.x = layout.m_Ok.left + layout.m_Ok.right;
        click.button.y = layout.m_Ok.top + layout.m_Ok.bottom;
        SDL_PushEvent(&click);
      }
    } else if (ticks == 30) {
      // The click missed: give up rather than wait for ever.
      SDL_Event escape{};
      escape.type = SDL_KEYDOWN;
      escape.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&escape);
    }
  };
  // Returns once the dialog closes. The main window's timer keeps reaching the handler while the
  // dialog is open, which is what drives the hook above.
  m_pPlatform->AskPassword(dialog, question);
  EXPECT_TRUE(question.Confirmed());
  EXPECT_EQ(question.Typed(), "spin");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{kWhite, kBlack}));
}

// The menu on the demo disc, started as a user starts it, on a display of its own.
class tRunningMenu {
 public:
  // In the child, a failed chdir exits with 126 and a failed execv with 127. The parent keeps the
  // pid, which is -1 when fork fails.
  tRunningMenu(const std::string& display, const std::vector<std::string>& arguments) {
    // argv points into these strings through data(), so words must stay alive until execv, which
    // it does within this scope.
    std::vector<std::string> words = {KADERON_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    m_Pid = ::fork();
    if (m_Pid == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("SDL_RENDER_DRIVER", "software", 1);
      if (::chdir(KD_DEMO_DISC) != 0) {
        ::_exit(126);
      }
      std::vector<char*> argv;
      for (std::string& word : words) {
        argv.push_back(word.data());
      }
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  // Sends SIGTERM, then polls for up to 100 times 50 ms, about 5 s. A child still running after
  // that gets SIGKILL and a blocking wait, so no zombie is left behind.
  ~tRunningMenu() {
    if (m_Pid <= 0) {
      return;
    }
    // The desktop's request to end: the menu closes as it does for the close command.
    ::kill(m_Pid, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(m_Pid, nullptr, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (::waitpid(m_Pid, nullptr, WNOHANG) == 0) {
      ::kill(m_Pid, SIGKILL);
      ::waitpid(m_Pid, nullptr, 0);
    }
  }
  tRunningMenu(const tRunningMenu&) = delete;
  tRunningMenu& operator=(const tRunningMenu&) = delete;

 private:
  pid_t m_Pid = -1;
};

// 800 by 600 at scale 2 is 1600 by 1200. Centred across 1920 it starts at (1920 - 1600) / 2 = 160,
// which is also what the journal line must record.
TEST(SdlScalingEndToEndTest, TheMenuAtScaleTwoIsTheHeadlessPictureInSharpBlocks) {
  constexpr int kScreenWidth = 1920;
  constexpr int kScreenHeight = 1200;
  constexpr int kScale = 2;
  constexpr int kWidth = 800;
  constexpr int kHeight = 600;
  // Where the pointer rests, in the design; off the list and the links.
  constexpr tPoint kPointer{40, 300};
  constexpr int kShots = 80;
  const tRect window{160, 0, 160 + kScale * kWidth, kScale * kHeight};
  tTempDir home;

  // The headless menu's pictures over a couple of seconds: the animations go through their
  // frames, and everything else stays.
  std::string script = "move " + Text(kPointer).replace(Text(kPointer).find(','), 1, " ") + "\n";
  for (int shot = 0; shot < kShots; ++shot) {
    script += "tick\nscreenshot " + (home / ("shot" + std::to_string(shot) + ".png")) + "\n";
  }
  WriteFile(home / "script", script);
  tRun headless = RunProgram(KADERON_PATH,
                             {"--headless", "-C", KD_DEMO_DISC, "--settings", home / "headless.reg",
                              "--screen", "1920x1200", "--scale", "2", "--no-audio", "--journal",
                              home / "journal", "--script", home / "script", "main"});
  ASSERT_EQ(headless.m_Exit, 0) << headless.m_Err;
  std::vector<std::vector<uint32_t>> shots;
  for (int shot = 0; shot < kShots; ++shot) {
    std::optional<tRgbImage> picture = ReadPng(home / ("shot" + std::to_string(shot) + ".png"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->m_Width, kWidth);
    ASSERT_EQ(picture->m_Height, kHeight);
    shots.push_back(std::move(picture->m_Pixels));
  }
  EXPECT_NE(ReadFile(home / "journal")
                .value_or("")
                .find(R"("op":"show","x":160,"y":0,"width":1600,"height":1200)"),
            std::string::npos);

  tTestDisplay::tServer server(kScreenWidth, kScreenHeight);
  if (server.Name().empty()) {
    GTEST_SKIP() << "no Xvfb to show the menu on";
  }
  tX11Fixture screen(server.Name());
  ASSERT_TRUE(screen.IsOpen());
  // Design (40,300) at scale 2 is real 160 + 80, 0 + 600. The extra pixel keeps the pointer inside
  // that block: (241 - 160) / 2 = 40 and 601 / 2 = 300.
  screen.WarpPointer(window.left + kScale * kPointer.x + 1, window.top + kScale * kPointer.y + 1);
  tRunningMenu menu(server.Name(), {"--settings", home / "real.reg", "--scale", "2", "main"});

  // Every block of the real window is one colour, the colour of its pixel in one of the
  // headless pictures; the menu is given a while to come up.
  int wrong = -1;
  std::string first;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (wrong != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::vector<uint32_t> real = screen.ScreenPixels(window);
    if (real.size() != static_cast<size_t>(window.Width()) * window.Height()) {
      continue;
    }
    wrong = 0;
    first.clear();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Top-left of the design pixel's 2 by 2 block: design (1,0) is real index 2, and design
        // (0,1) is index 2 * 1600.
        size_t at = static_cast<size_t>(kScale * y) * window.Width() + kScale * x;
        uint32_t colour = real[at];
        bool sharp = real[at + 1] == colour && real[at + window.Width()] == colour &&
                     real[at + window.Width() + 1] == colour;
        bool seen = false;
        for (const std::vector<uint32_t>& shot : shots) {
          // Any shot will do, since animated parts may show a different frame on the real screen.
          seen = seen || shot[static_cast<size_t>(y) * kWidth + x] == colour;
        }
        if (!sharp || !seen) {
          if (wrong++ == 0) {
            first = Text({x, y}) + (sharp ? " not in the headless pictures" : " not sharp");
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "first at " << first;
  // Nothing of the window lies beside its place.
  std::vector<uint32_t> beside = screen.ScreenPixels({0, 0, window.left, kScreenHeight});
  ASSERT_FALSE(beside.empty());
  EXPECT_EQ(std::count(beside.begin(), beside.end(), beside.front()),
            static_cast<long>(beside.size()));
}

}  // namespace
