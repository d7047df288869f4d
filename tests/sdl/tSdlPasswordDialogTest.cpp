/*
 * Tests tSdlPasswordDialog directly and through tSdlPlatform::AskPassword. Layout turns the
 * template's dialog units into pixel rectangles from a font's base units. The input test feeds
 * keys, text and clicks straight into a dialog object, then checks how it ended, its answer and
 * its focus. The paint test draws into a tSurface and counts the pixels that differ from the
 * background inside each control. The fixture tests run the whole dialog modally on a test
 * display, queuing SDL events before AskPassword and injecting more from timer hooks.
 */
#include "platform/sdl/tSdlPasswordDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/tSdlPlatform.h"
#include "platform/sdl/tSdlWindow.h"
#include "render/tFont.h"
#include "tests/TestSupport.h"
#include "tests/sdl/tRecordingHandler.h"
#include "tests/sdl/tTestDisplay.h"
#include "tests/sdl/tX11Fixture.h"

namespace {

using tEnd = tSdlPasswordDialog::tEnd;
using tFocus = tSdlPasswordDialog::tFocus;

// The same 320 by 182 size that the fixture's on-screen rectangle spans.
constexpr tPoint kDialogSize{320, 182};
constexpr tColorRef kBlack = MakeColorRef(0, 0, 0);
constexpr tColorRef kWhite = MakeColorRef(255, 255, 255);
// The background comes first and the text second, which is why the border checks below expect
// white and the background black.
const tSdlDialogColors kMenuColors{kBlack, kWhite};

// Integer division truncates; for the non-negative coordinates used here, that means the centre
// rounds down.
tPoint Centre(const tRect& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Fixed base units make the expected rectangles independent of whatever font is installed; only
// the rounding rule and the template's units decide them.
TEST(SdlPasswordDialogLayout, DialogUnitsBecomePixelsByTheFontsBaseUnits) {
  // 6 by 14: half units round away from zero, as the dialog manager rounds them.
  tSdlPasswordDialog::tLayout layout = tSdlPasswordDialog::Layout({6, 14});
  EXPECT_EQ(layout.m_Ok, (tRect{254, 147, 311, 172}));
  EXPECT_EQ(layout.m_Cancel, (tRect{93, 147, 149, 172}));
  EXPECT_EQ(layout.m_Answer, (tRect{93, 119, 311, 140}));
  EXPECT_EQ(layout.m_Question, (tRect{93, 12, 311, 110}));
  // The picture keeps its own size of 71 by 110 pixels.
  EXPECT_EQ(layout.m_Picture, (tRect{11, 35, 82, 145}));
}

// Takes the base units from the font actually found, with the vertical unit equal to its height. A
// control fits when intersecting it with the dialog returns it unchanged, so no edge sticks out.
// The test is skipped when no matching face exists.
TEST(SdlPasswordDialogLayout, EveryControlOfTheArialDialogFitsTheDialog) {
  std::shared_ptr<tFont> font = tSdlPasswordDialog::DialogFont();
  if (!font) {
    GTEST_SKIP() << "no Arial-compatible face";
  }
  tSdlPasswordDialog::tBaseUnits base = tSdlPasswordDialog::BaseUnitsOf(font.get());
  EXPECT_EQ(base.m_Y, font->Height());
  tSdlPasswordDialog::tLayout layout = tSdlPasswordDialog::Layout(base);
  const tRect dialog{0, 0, kDialogSize.x, kDialogSize.y};
  for (const tRect& control :
       {layout.m_Ok, layout.m_Cancel, layout.m_Answer, layout.m_Question, layout.m_Picture}) {
    EXPECT_EQ(Intersect(control, dialog), control)
        << control.left << "," << control.top << "," << control.right << "," << control.bottom;
  }
}

// What the keys and the pointer do, as rows of input: 'k' a key, 't' typed text, 'd' and 'u'
// the pointer going down and up on a control.
struct tInput {
  // 'k', 't', 'd' or 'u'. m_Text holds the typed text for 't' and the control name for 'd' and
  // 'u'; m_Key and m_Modifiers matter only for 'k'.
  char m_What;
  SDL_Keycode m_Key = 0;
  std::string m_Text;
  uint16_t m_Modifiers = KMOD_NONE;
};

tInput Key(SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
  return {'k', key, "", modifiers};
}
tInput Type(const std::string& text) {
  return {'t', 0, text};
}
// The pointer on the OK button ("ok"), the cancel button ("cancel"), the field ("answer") or
// the picture ("picture").
tInput Down(const std::string& control) {
  return {'d', 0, control};
}
tInput Up(const std::string& control) {
  return {'u', 0, control};
}

// Any name other than ok, cancel or answer falls through to the picture. The centre keeps the
// point inside the control's rectangle.
tPoint PointOn(const tSdlPasswordDialog& dialog, const std::string& control) {
  const tSdlPasswordDialog::tLayout& layout = dialog.Controls();
  if (control == "ok") {
    return Centre(layout.m_Ok);
  }
  if (control == "cancel") {
    return Centre(layout.m_Cancel);
  }
  return Centre(control == "answer" ? layout.m_Answer : layout.m_Picture);
}

TEST(SdlPasswordDialogInput, KeysTextAndClicksEndTheDialogAsTheButtonsSay) {
  struct tCase {
    const char* m_Name;
    std::vector<tInput> m_Input;
    tEnd m_End;
    std::string m_Answer;
    tFocus m_Focus;
  };
  // Backspace on an empty answer does nothing, and UTF-8 é is kept as the single code-page byte
  // E9; tab and DEL bytes are dropped from typed text. With the focus on OK, typed text is
  // ignored, and three Tabs bring the focus back to the field. A click ends the dialog only when
  // it is pressed and released on the same button. Pressing on a button moves the focus there,
  // while pressing on the picture leaves the focus where it was.
  const tCase cases[] = {
      {"typed then Enter",
       {Type("ab"), Type("c"), Key(SDLK_RETURN)},
       tEnd::kOk,
       "abc",
       tFocus::kAnswer},
      {"keypad Enter", {Type(" x "), Key(SDLK_KP_ENTER)}, tEnd::kOk, " x ", tFocus::kAnswer},
      {"Escape", {Type("abc"), Key(SDLK_ESCAPE)}, tEnd::kCancel, "abc", tFocus::kAnswer},
      {"Backspace",
       {Type("abc"), Key(SDLK_BACKSPACE), Key(SDLK_RETURN)},
       tEnd::kOk,
       "ab",
       tFocus::kAnswer},
      {"Backspace on nothing",
       {Key(SDLK_BACKSPACE), Type("\xC3\xA9"), Key(SDLK_RETURN)},
       tEnd::kOk,
       "\xE9",
       tFocus::kAnswer},
      {"control characters are no text",
       {Type("a\tb\x7F"), Key(SDLK_RETURN)},
       tEnd::kOk,
       "ab",
       tFocus::kAnswer},
      // The tab order is the template's: OK, cancel, the field.
      {"Tab to OK", {Key(SDLK_TAB), Type("x")}, tEnd::kOpen, "", tFocus::kOk},
      {"Tab round",
       {Key(SDLK_TAB), Key(SDLK_TAB), Key(SDLK_TAB), Type("x")},
       tEnd::kOpen,
       "x",
       tFocus::kAnswer},
      {"Shift+Tab to cancel", {Key(SDLK_TAB, KMOD_LSHIFT)}, tEnd::kOpen, "", tFocus::kCancel},
      // A focused button is the one Enter and the space bar press.
      {"Enter on cancel",
       {Type("a"), Key(SDLK_TAB, KMOD_LSHIFT), Key(SDLK_RETURN)},
       tEnd::kCancel,
       "a",
       tFocus::kCancel},
      {"space on OK", {Type("a"), Key(SDLK_TAB), Key(SDLK_SPACE)}, tEnd::kOk, "a", tFocus::kOk},
      {"space in the field", {Key(SDLK_SPACE)}, tEnd::kOpen, "", tFocus::kAnswer},
      {"click OK", {Type("a"), Down("ok"), Up("ok")}, tEnd::kOk, "a", tFocus::kOk},
      {"click cancel", {Down("cancel"), Up("cancel")}, tEnd::kCancel, "", tFocus::kCancel},
      {"released elsewhere", {Down("ok"), Up("picture")}, tEnd::kOpen, "", tFocus::kOk},
      {"not pressed there", {Down("picture"), Up("ok")}, tEnd::kOpen, "", tFocus::kAnswer},
      {"click into the field",
       {Key(SDLK_TAB), Down("answer"), Up("answer"), Type("z")},
       tEnd::kOpen,
       "z",
       tFocus::kAnswer},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(row.m_Name);
    // Each row starts from a fresh dialog with an empty answer and the focus in the field.
    tSdlPasswordDialog dialog(kDialogSize, "Q", "", kMenuColors);
    tEnd end = tEnd::kOpen;
    for (const tInput& input : row.m_Input) {
      // Stops the row when an input follows the end, so every row must finish on the input that
      // ends it.
      ASSERT_EQ(end, tEnd::kOpen) << "input after the end";
      switch (input.m_What) {
        case 'k':
          // Only KeyDown and ButtonUp report an end; typing and pressing a button down never close
          // the dialog.
          end = dialog.KeyDown(input.m_Key, input.m_Modifiers);
          break;
        case 't':
          dialog.TextInput(input.m_Text.c_str());
          break;
        case 'd':
          dialog.ButtonDown(PointOn(dialog, input.m_Text));
          break;
        default:
          end = dialog.ButtonUp(PointOn(dialog, input.m_Text));
          break;
      }
    }
    EXPECT_EQ(end, row.m_End);
    EXPECT_EQ(dialog.Answer(), row.m_Answer);
    EXPECT_EQ(dialog.Focus(), row.m_Focus);
  }
}

// The pixels of a rectangle that differ from a colour.
int CountNot(const tSurface& surface, const tRect& rect, tColorRef color) {
  // The rectangle is half-open: right and bottom are not counted.
  int count = 0;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      count += surface.GetPixel(x, y) != color ? 1 : 0;
    }
  }
  return count;
}

TEST(SdlPasswordDialogPaint, WhiteOnBlackWithAStarForEachTypedCharacter) {
  if (!tSdlPasswordDialog::DialogFont()) {
    GTEST_SKIP() << "no Arial-compatible face";
  }
  // Returns a copy of the painted surface together with the dialog's layout, so several paints can
  // be compared side by side.
  auto painted = [](const std::string& question, const std::string& answer) {
    tSdlPasswordDialog dialog(kDialogSize, question, answer, kMenuColors);
    tSurface surface(kDialogSize.x, kDialogSize.y);
    dialog.Paint(surface);
    return std::make_pair(surface, dialog.Controls());
  };
  auto [surface, layout] = painted("Wie?", "abc");
  // Pixel 0,0 is on the border, drawn in the text colour; pixel 2,2 is already inside it.
  EXPECT_EQ(surface.GetPixel(0, 0), kWhite) << "the border";
  EXPECT_EQ(surface.GetPixel(2, 2), kBlack) << "the background";
  EXPECT_GT(CountNot(surface, layout.m_Question, kBlack), 0) << "the question";
  EXPECT_NE(CountNot(surface, layout.m_Picture, kBlack), 0) << "the picture";
  // The field shows the answer's length, never its letters.
  EXPECT_EQ(CountNot(painted("Wie?", "xyz").first, layout.m_Answer, kBlack),
            CountNot(surface, layout.m_Answer, kBlack));
  EXPECT_GT(CountNot(painted("Wie?", "abcd").first, layout.m_Answer, kBlack),
            CountNot(surface, layout.m_Answer, kBlack));
  // An ampersand is drawn, not taken as a marker.
  EXPECT_GT(CountNot(painted("A&&B", "").first, layout.m_Question, kBlack),
            CountNot(painted("A&B", "").first, layout.m_Question, kBlack));
}

// The real dialog over the menu's window on the test display.
class SdlPasswordDialogTest : public testing::Test {
 protected:
  static constexpr uint32_t kTimerId = 7;
  // Over the menu's window centred on the test display.
  static constexpr tRect kDialogOnScreen{219, 252, 539, 434};

  // Same start as the modal-dialog fixture: skip without a display, then show the main window and
  // flush its events so the pushed input is read first.
  void SetUp() override {
    if (!tTestDisplay::Start()) {
      GTEST_SKIP() << "no Xvfb to show the dialog on";
    }
    m_pPlatform = std::make_unique<tSdlPlatform>(m_Disc.Path());
    // The same 800 by 600 main window, whose centre the dialog rectangle sits over.
    m_pWindow = m_pPlatform->CreateMainWindow("KaderonCD", {112, 84, 912, 684}, m_Handler);
    ASSERT_NE(m_pWindow, nullptr) << SDL_GetError();
    m_pWindow->Show();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  void PushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  void PushMainWindowClick() {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    // The main window's ID makes the click land on the menu's window; its coordinates stay zero.
    event.button.windowID = SDL_GetWindowID(dynamic_cast<tSdlWindow&>(*m_pWindow).SdlWindow());
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
  }

  // AskPassword returns false when the dialog is cancelled; the answer string is returned only on
  // the true path.
  std::optional<std::string> Ask() {
    std::string answer;
    if (!m_pPlatform->AskPassword(kDialogOnScreen, "Wie?", answer)) {
      return std::nullopt;
    }
    return answer;
  }

  tTempDir m_Disc;
  tRecordingHandler m_Handler;
  std::unique_ptr<tSdlPlatform> m_pPlatform;
  std::unique_ptr<tWindow> m_pWindow;
};

TEST_F(SdlPasswordDialogTest, TypedAnswerAndEnterConfirmEscapeGivesUp) {
  PushText("abc");
  PushKey(SDLK_RETURN);
  EXPECT_EQ(Ask(), std::optional<std::string>("abc"));
  PushText("abc");
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(Ask(), std::nullopt);
}

TEST_F(SdlPasswordDialogTest, TheMenuKeepsItsTimerButNotItsInputWhileTheDialogIsOpen) {
  m_pPlatform->SetDialogColors(kBlack, kWhite);
  m_pWindow->SetTimer(kTimerId, tSdlWindow::kMinTimerPeriodMs);
  tX11Fixture screen;
  ASSERT_TRUE(screen.IsOpen());
  int ticks = 0;
  std::vector<uint32_t> pixels;
  // On the third tick, inside the running modal loop, it samples the border, the inside, the last
  // dialog pixel and the menu pixel just outside, then queues the click, the text and Enter.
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
  // Only timer and paint lines are allowed, so the menu handler saw neither the click nor the
  // keys.
  for (const std::string& line : m_Handler.m_Lines) {
    EXPECT_TRUE(line == "timer 7" || line == "paint") << line;
  }
}

}  // namespace
