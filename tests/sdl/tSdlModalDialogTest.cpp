/*
 * Tests how tSdlModalDialog hands SDL events to a tModalDialog, and how a password dialog behaves
 * when run modally over the main window on a test display. A recording dialog writes each call
 * down as a text line, so tSdlModalDialog::Deliver can be checked row by row for what reaches the
 * dialog and whether it asks for a repaint. The fixture opens an SDL platform with a shown main
 * window and queues SDL events before Ask, so the modal loop finds them already waiting. Hooks on
 * the recording handler inject more input from inside timer callbacks while the dialog is open.
 * The last test compares the dialog's screen pixels with a headless screenshot of the same dialog.
 */
#include "platform/sdl/tSdlModalDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dialogs/tPasswordDialog.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/tHeadlessPlatform.h"
#include "platform/sdl/tSdlPlatform.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tModalDialog.h"
#include "tests/RgbImage.h"
#include "tests/TestSupport.h"
#include "tests/sdl/tRecordingHandler.h"
#include "tests/sdl/tTestDisplay.h"
#include "tests/sdl/tX11Fixture.h"

namespace {

// Background and text colours handed to the platform; the pixel checks expect exactly these values
// back from the screen and the screenshot.
constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);

// A dialog that writes down what it is handed, one short line each ("key 13", "key 9 shift",
// "char E9", "down 3,4", "up 3,4", "close").
class tRecordingDialog : public tModalDialog {
 public:
  // The size is fixed and Paint draws nothing, because only the input calls are under test; IsDone
  // stays false, so the dialog never reports itself finished.
  tPoint Size() const override { return {10, 10}; }
  void Paint(tSurface&, const std::optional<tDialogColors>&) const override {}
  void KeyDown(uint32_t virtualKey, bool shift) override {
    m_Lines.push_back("key " + std::to_string(virtualKey) + (shift ? " shift" : ""));
  }
  void Char(char character) override {
    // Each byte becomes two upper-case hex digits, so the expected lines can name code-page bytes
    // without non-ASCII literals; for example 'a' is 0x61 and gives "char 61". The cast to
    // unsigned char keeps a byte above 0x7F from turning negative before the shift.
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto byte = static_cast<unsigned char>(character);
    m_Lines.push_back(std::string("char ") + kHex[byte >> 4] + kHex[byte & 0xF]);
  }
  void ButtonDown(tPoint point) override { m_Lines.push_back("down " + Text(point)); }
  void ButtonUp(tPoint point) override { m_Lines.push_back("up " + Text(point)); }
  void Close() override { m_Lines.push_back("close"); }
  bool IsDone() const override { return false; }

  std::vector<std::string> m_Lines;

 private:
  static std::string Text(tPoint point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
  }
};

// Builds a bare SDL event with only the fields the case needs; value-initialisation leaves every
// other field zero, including windowID.
SDL_Event KeyEvent(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL_strlcpy cuts the text to the fixed buffer and always terminates it.
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

SDL_Event ButtonEvent(uint32_t type, int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event WindowEvent(uint8_t what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

TEST(SdlModalDialogInput, SdlEventsReachTheDialogAsVirtualKeysCharactersAndItsOwnPoints) {
  struct tCase {
    const char* m_Name;
    SDL_Event m_Event;
    std::vector<std::string> m_Lines;
    bool m_Repaint;
  };
  // A dialog drawn at 10 by 10 pixels and shown at 20 by 30.
  const tSdlModalDialog::tStretch stretch{{10, 10}, {20, 30}};
  // The stretch scales shown pixels back to dialog pixels by the ratio of the sizes. Left down at
  // 5,29 gives 5*10/20 = 2.5 and 29*10/30 = 9.67, which round down to 2,9; left up at 19,3 gives
  // 9.5 and 1, so 9,1. Text is passed on one Char per character: UTF-8 é and € become bytes E9 and
  // 80, and an unmapped character becomes 3F. The pointer move is the only row that asks for no
  // repaint.
  const tCase cases[] = {
      {"Enter", KeyEvent(SDLK_RETURN), {"key 13"}, true},
      {"keypad Enter", KeyEvent(SDLK_KP_ENTER), {"key 13"}, true},
      {"Escape", KeyEvent(SDLK_ESCAPE), {"key 27"}, true},
      {"Backspace", KeyEvent(SDLK_BACKSPACE), {"key 8"}, true},
      {"Shift+Tab", KeyEvent(SDLK_TAB, KMOD_LSHIFT), {"key 9 shift"}, true},
      {"a letter", KeyEvent(SDLK_q), {"key 81"}, true},
      // The dialog has no menu: Alt changes no key.
      {"Alt+Enter", KeyEvent(SDLK_RETURN, KMOD_LALT), {"key 13"}, true},
      {"a key of no code", KeyEvent(SDLK_F13), {}, true},
      {"text", TextEvent("ab"), {"char 61", "char 62"}, true},
      {"text in the code page", TextEvent("\xC3\xA9\xE2\x82\xAC"), {"char E9", "char 80"}, true},
      {"a character the code page lacks", TextEvent("\xE2\x86\x92"), {"char 3F"}, true},
      // Points of the window on the screen are the dialog's own pixels, rounded down.
      {"left down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 29), {"down 2,9"}, true},
      {"left up", ButtonEvent(SDL_MOUSEBUTTONUP, 19, 3), {"up 9,1"}, true},
      {"right down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), {}, true},
      {"the window's close", WindowEvent(SDL_WINDOWEVENT_CLOSE), {"close"}, true},
      {"the window shown again", WindowEvent(SDL_WINDOWEVENT_EXPOSED), {}, true},
      {"a pointer move", ButtonEvent(SDL_MOUSEMOTION, 1, 1), {}, false},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Name);
    // Each row gets a fresh dialog, so the lines of one case never carry over into the next.
    tRecordingDialog dialog;
    EXPECT_EQ(tSdlModalDialog::Deliver(dialog, stretch, row.m_Event), row.m_Repaint);
    EXPECT_EQ(dialog.m_Lines, row.m_Lines);
  }
}

// The real dialog over the menu's window on the test display.
class SdlModalDialogTest : public testing::Test {
 protected:
  // The timer id that shows up as "timer 7" in the handler's lines, which is what the hooks match.
  static constexpr uint32_t kTimerId = 7;
  // The main window's rectangle, 800 by 600 pixels.
  static constexpr tRect kMenu{112, 84, 912, 684};
  // Over the menu's window centred on the test display.
  static constexpr tRect kDialogOnScreen{219, 252, 539, 434};

  // Showing the window, then pumping and flushing the queue, drops the events the show produced,
  // so the events a test pushes are the first ones the modal loop reads. Without a test display
  // the whole fixture is skipped.
  void SetUp() override {
    if (!tTestDisplay::Start()) {
      GTEST_SKIP() << "no Xvfb to show the dialog on";
    }
    m_pPlatform = std::make_unique<tSdlPlatform>(m_Disc.Path());
    m_pWindow = m_pPlatform->CreateMainWindow("KaderonCD", kMenu, m_Handler);
    ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
    m_pWindow->Show();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void PushText(const char* utf8) {
    SDL_Event event = TextEvent(utf8);
    SDL_PushEvent(&event);
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event event = KeyEvent(key);
    SDL_PushEvent(&event);
  }
  // The click carries the main window's ID, so it belongs to the menu's window and not to the
  // dialog; the tests then check that it never reaches the handler.
  void PushMainWindowClick() {
    SDL_Event event = ButtonEvent(SDL_MOUSEBUTTONDOWN, 0, 0);
    event.button.windowID = SDL_GetWindowID(dynamic_cast<tSdlWindow&>(*m_pWindow).SdlWindow());
    SDL_PushEvent(&event);
  }

  // DoModal runs its own loop until the dialog ends, so events pushed before the call are consumed
  // inside it. Only kResultOk returns the answer; every other result gives nullopt.
  std::optional<std::string> Ask() {
    tPasswordDialog dialog;
    dialog.m_Question = "Wie?";
    if (dialog.DoModal(*m_pPlatform, m_pWindow->WindowRect()) != tPasswordDialog::kResultOk) {
      return std::nullopt;
    }
    return dialog.m_Answer;
  }

  tTempDir m_Disc;
  tRecordingHandler m_Handler;
  std::unique_ptr<tSdlPlatform> m_pPlatform;
  std::unique_ptr<tWindow> m_pWindow;
};

// The second round shows that text typed before Escape is not returned.
TEST_F(SdlModalDialogTest, TypedAnswerAndEnterConfirmEscapeGivesUp) {
  PushText("abc");
  PushKey(SDLK_RETURN);
  EXPECT_EQ(Ask(), std::optional<std::string>("abc"));
  PushText("abc");
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(Ask(), std::nullopt);
}

TEST_F(SdlModalDialogTest, TheMenuKeepsItsTimerButNotItsInputWhileTheDialogIsOpen) {
  m_pPlatform->SetDialogColors(kBlack, kWhite);
  m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
  tX11Fixture screen;
  ASSERT_TRUE(screen.IsOpen());
  int ticks = 0;
  std::vector<uint32_t> pixels;
  // The hook runs inside the handler while the modal loop is still running. On the third tick it
  // samples four pixels, then queues a click on the menu, the text and Enter, and the same loop
  // reads them. The right and bottom edges are exclusive: right-1,bottom-1 is the dialog's last
  // pixel, and right,bottom already lies on the menu.
  m_Handler.m_Hook = [&](const std::string& line) {
    // After a few ticks the user looks at the dialog, clicks the menu, then answers.
    if (line == "timer 7" && ++ticks == 3) {
      const tRect& at = kDialogOnScreen;
      pixels = {screen.ScreenPixel(at.left, at.top), screen.ScreenPixel(at.left + 2, at.top + 2),
                screen.ScreenPixel(at.right - 1, at.bottom - 1),
                screen.ScreenPixel(at.right, at.bottom)};
      PushMainWindowClick();
      PushText("spin");
      PushKey(SDLK_RETURN);
    }
  };
  EXPECT_EQ(Ask(), std::optional<std::string>("spin"));
  EXPECT_GE(ticks, 3);
  // The border in the text colour, the background, the border again, the menu beside it.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{kWhite, kBlack, kWhite, kBlack}));
  // Every handler line must be a timer tick or a paint, which proves the click and the keys went
  // to the dialog and not to the menu.
  for (const std::string& line : m_Handler.m_Lines) {
    EXPECT_TRUE(line == "timer 7" || line == "paint") << line;
  }
}

// What a headless run's screenshot shows of the dialog, over a menu window at rect, with the
// script's lines played once the question is open.
std::optional<std::vector<uint32_t>> HeadlessDialogPixels(const tRect& rect,
                                                          const std::string& whileOpen) {
  // The screenshot goes into a temporary directory that is removed when the function returns,
  // after the PNG has been read.
  tTempDir dir;
  const std::string shot = dir / "shot.png";
  // The hook opens the dialog on the first key line, so whileOpen's lines and the screenshot are
  // played with the question open, and the closing Escape ends it.
  tScript::tParsed script =
      tScript::Parse("hold\nkey a\n" + whileOpen + "screenshot " + shot + "\nkey escape\n");
  // When parsing fails, the variant holds the error text instead of the script; it is reported as
  // a test failure.
  if (!std::holds_alternative<tScript>(script)) {
    ADD_FAILURE() << std::get<std::string>(script);
    return std::nullopt;
  }
  tHeadlessPlatform::tOptions options;
  options.m_Script = std::get<tScript>(script);
  tHeadlessPlatform headless(options);
  headless.SetDialogColors(kBlack, kWhite);
  tRecordingHandler handler;
  std::unique_ptr<tWindow> window = headless.CreateMainWindow("KaderonCD", rect, handler);
  handler.m_Hook = [&](const std::string& line) {
    if (line.starts_with("key ")) {
      tPasswordDialog dialog;
      dialog.m_Question = "Wie?";
      dialog.DoModal(headless, window->WindowRect());
    }
  };
  headless.RunMessageLoop(*window);
  std::optional<tRgbImage> image = ReadPng(shot);
  if (!image) {
    ADD_FAILURE() << "no screenshot";
    return std::nullopt;
  }
  // Crops the screenshot to the dialog's own rectangle, row by row, so index i is the pixel at i %
  // kWidth, i / kWidth, which is how the caller reports the first difference.
  std::vector<uint32_t> pixels;
  for (int32_t y = tPasswordDialog::kOffsetY;
       y < tPasswordDialog::kOffsetY + tPasswordDialog::kHeight; ++y) {
    for (int32_t x = tPasswordDialog::kOffsetX;
         x < tPasswordDialog::kOffsetX + tPasswordDialog::kWidth; ++x) {
      pixels.push_back(image->At(x, y));
    }
  }
  return pixels;
}

TEST_F(SdlModalDialogTest, TheRealWindowShowsTheSamePixelsAsAHeadlessScreenshot) {
  m_pPlatform->SetDialogColors(kBlack, kWhite);
  m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
  tX11Fixture screen;
  ASSERT_TRUE(screen.IsOpen());
  // The field holds a typed answer and the focus has gone to the cancel button.
  PushText("spin");
  // Shift+Tab moves the focus from the field to the cancel button.
  SDL_Event backTab = KeyEvent(SDLK_TAB, KMOD_LSHIFT);
  SDL_PushEvent(&backTab);
  int ticks = 0;
  std::vector<uint32_t> real;
  m_Handler.m_Hook = [&](const std::string& line) {
    if (line == "timer 7" && ++ticks == 5) {
      real = screen.ScreenPixels(kDialogOnScreen);
      PushKey(SDLK_ESCAPE);
    }
  };
  EXPECT_EQ(Ask(), std::nullopt);
  // The screen grab must hold exactly one value per dialog pixel, or the index-by-index comparison
  // below would compare unrelated pixels.
  ASSERT_EQ(real.size(), static_cast<size_t>(tPasswordDialog::kWidth * tPasswordDialog::kHeight));
  // The headless script can't hold Shift: Tab twice comes to the same control.
  std::optional<std::vector<uint32_t>> headless =
      HeadlessDialogPixels(kMenu, "type spin\nkey tab\nkey tab\n");
  ASSERT_TRUE(headless);
  ASSERT_EQ(headless->size(), real.size());
  // first starts at size(), meaning no difference, and keeps the smallest index that differs. With
  // a width of 320, for example, index 650 would be reported as 10,2.
  size_t differ = 0;
  size_t first = real.size();
  for (size_t i = 0; i < real.size(); ++i) {
    if (real[i] != (*headless)[i]) {
      first = std::min(first, i);
      ++differ;
    }
  }
  EXPECT_EQ(differ, 0u) << "first at " << first % tPasswordDialog::kWidth << ","
                        << first / tPasswordDialog::kWidth;
  // And the dialog shows more than its background.
  EXPECT_NE(std::count(real.begin(), real.end(), kBlack), static_cast<long>(real.size()));
}

}  // namespace
