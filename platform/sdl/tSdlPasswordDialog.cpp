#include "platform/sdl/tSdlPasswordDialog.h"

#include "platform/sdl/tSdlSignals.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/Debug.h"
#include "platform/sdl/tSdlWindow.h"
#include "platform/tCodePage.h"
#include "render/tFont.h"
#include "render/tLogFont.h"
#include "render/tTextDraw.h"
#include "resources/PasswordPicture.h"

namespace {

// The template's controls in dialog units: left, top, right, bottom.
constexpr tRect kOkUnits{169, 84, 169 + 38, 84 + 14};
constexpr tRect kCancelUnits{62, 84, 62 + 37, 84 + 14};
constexpr tRect kAnswerUnits{62, 68, 62 + 145, 68 + 12};
constexpr tRect kQuestionUnits{62, 7, 62 + 145, 7 + 56};
constexpr tPoint kPictureUnits{7, 20};
constexpr int32_t kUnitsPerBaseX = 4;
constexpr int32_t kUnitsPerBaseY = 8;

constexpr char kOkText[] = "... denk ik";
constexpr char kCancelText[] = "geen idee";
constexpr char kPasswordChar = '*';

// 8 points on a screen of 96 pixels an inch, as a character height.
constexpr int32_t kFontHeight = -11;
constexpr char kFontFace[] = "Arial";
// What 8-point Arial measures when no face can be found, so the dialog keeps its shape.
constexpr tSdlPasswordDialog::tBaseUnits kFallbackBaseUnits{6, 12};
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The desktop's own dialog colours, while start-up has set none; the buttons always wear them.
constexpr tColorRef kFace = MakeColorRef(192, 192, 192);
constexpr tColorRef kHighlight = MakeColorRef(255, 255, 255);
constexpr tColorRef kShadow = MakeColorRef(128, 128, 128);
constexpr tColorRef kDarkShadow = MakeColorRef(0, 0, 0);
constexpr tColorRef kButtonText = MakeColorRef(0, 0, 0);
constexpr tSdlDialogColors kDesktopColors{kFace, kButtonText};

// The focus rectangle lies this far inside a button.
constexpr int32_t kFocusInset = 3;
// The answer's text starts this far right of the field's edge.
constexpr int32_t kAnswerMargin = 1;
constexpr int32_t kCaretWidth = 1;

// How long the loop waits for input at most, so the owner's timers keep their pace.
constexpr uint64_t kMaxWaitMs = 100;
constexpr int kBytesPerPixel = 4;
constexpr int kFirstRenderer = -1;

// Rounded as the Windows MulDiv rounds: half away from zero.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator) {
  int64_t product = static_cast<int64_t>(value) * numerator;
  int64_t half = denominator / 2;
  return static_cast<int32_t>(product >= 0 ? (product + half) / denominator
                                           : (product - half) / denominator);
}

void FrameRect(tSurface& surface, const tRect& rect, tColorRef topLeft, tColorRef bottomRight) {
  surface.Fill({rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
  surface.Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
  surface.Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
  surface.Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

tRect Inset(const tRect& rect, int32_t by) {
  return {rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// Every other pixel of the rectangle's edge, as the focus is marked.
void DottedFrame(tSurface& surface, const tRect& rect, tColorRef color) {
  for (int32_t x = rect.left; x < rect.right; x += 2) {
    surface.SetPixel(x, rect.top, color);
    surface.SetPixel(x, rect.bottom - 1, color);
  }
  for (int32_t y = rect.top; y < rect.bottom; y += 2) {
    surface.SetPixel(rect.left, y, color);
    surface.SetPixel(rect.right - 1, y, color);
  }
}

void TellSdlError(const char* what) {
  std::string text = std::string("password dialog: ") + what + ": " + SDL_GetError() + "\n";
  OutputDebugText(text.c_str());
}

bool IsKeyboardEvent(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

}  // namespace

std::shared_ptr<tFont> tSdlPasswordDialog::DialogFont() {
  return tFont::Create(MenuFontRequest(kFontHeight, kFwNormal, kFontFace));
}

tSdlPasswordDialog::tBaseUnits tSdlPasswordDialog::BaseUnitsOf(const tFont* font) {
  if (font == nullptr) {
    return kFallbackBaseUnits;
  }
  // The average over the letters, not the font's own average width: that is what a dialog
  // measures its font by.
  const auto letters = static_cast<int32_t>(kLetters.size());
  int32_t width = (font->TextWidth(kLetters) + letters / 2) / letters;
  return {std::max(width, 1), std::max(font->Height(), 1)};
}

tRect tSdlPasswordDialog::ToPixels(const tRect& units, tBaseUnits base) {
  return {MulDiv(units.left, base.m_X, kUnitsPerBaseX), MulDiv(units.top, base.m_Y, kUnitsPerBaseY),
          MulDiv(units.right, base.m_X, kUnitsPerBaseX),
          MulDiv(units.bottom, base.m_Y, kUnitsPerBaseY)};
}

tSdlPasswordDialog::tLayout tSdlPasswordDialog::Layout(tBaseUnits base) {
  tLayout layout;
  layout.m_Ok = ToPixels(kOkUnits, base);
  layout.m_Cancel = ToPixels(kCancelUnits, base);
  layout.m_Answer = ToPixels(kAnswerUnits, base);
  layout.m_Question = ToPixels(kQuestionUnits, base);
  // A picture control takes the size of its picture.
  tRect picture =
      ToPixels({kPictureUnits.x, kPictureUnits.y, kPictureUnits.x, kPictureUnits.y}, base);
  layout.m_Picture = {picture.left, picture.top, picture.left + kPasswordPictureWidth,
                      picture.top + kPasswordPictureHeight};
  return layout;
}

tSdlPasswordDialog::tSdlPasswordDialog(tPoint size, std::string question, std::string answer,
                                       std::optional<tSdlDialogColors> colors)
    : m_pFont(DialogFont()),
      m_Size(size),
      m_Layout(Layout(BaseUnitsOf(m_pFont.get()))),
      m_Question(std::move(question)),
      m_Answer(std::move(answer)),
      m_Colors(colors.value_or(kDesktopColors)),
      m_Picture(DrawPasswordPicture()) {}

tSdlPasswordDialog::tEnd tSdlPasswordDialog::KeyDown(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Press(DefaultButton());
    case SDLK_ESCAPE:
      return tEnd::kCancel;
    case SDLK_SPACE:
      // A focused button is pressed by the space bar; in the field it is a typed blank.
      return m_Focus == tFocus::kAnswer
                 ? tEnd::kOpen
                 : Press(m_Focus == tFocus::kOk ? tButton::kOk : tButton::kCancel);
    case SDLK_TAB: {
      constexpr int kStops = 3;
      int step = (modifiers & KMOD_SHIFT) ? kStops - 1 : 1;
      m_Focus = static_cast<tFocus>((static_cast<int>(m_Focus) + step) % kStops);
      return tEnd::kOpen;
    }
    case SDLK_BACKSPACE:
      if (m_Focus == tFocus::kAnswer && !m_Answer.empty()) {
        m_Answer.pop_back();
      }
      return tEnd::kOpen;
    default:
      return tEnd::kOpen;
  }
}

void tSdlPasswordDialog::TextInput(const char* utf8) {
  if (m_Focus != tFocus::kAnswer || utf8 == nullptr) {
    return;
  }
  for (char c : tCodePage::FromUtf8(utf8)) {
    // Control characters are keys, never text.
    if (static_cast<unsigned char>(c) >= ' ' && c != '\x7F') {
      m_Answer += c;
    }
  }
}

void tSdlPasswordDialog::ButtonDown(tPoint point) {
  m_Pressed = ButtonAt(point);
  if (m_Pressed == tButton::kOk) {
    m_Focus = tFocus::kOk;
  } else if (m_Pressed == tButton::kCancel) {
    m_Focus = tFocus::kCancel;
  } else if (m_Layout.m_Answer.Contains(point)) {
    m_Focus = tFocus::kAnswer;
  }
}

tSdlPasswordDialog::tEnd tSdlPasswordDialog::ButtonUp(tPoint point) {
  // A button is clicked only when the pointer comes up on the button it went down on.
  tButton pressed = std::exchange(m_Pressed, tButton::kNone);
  return pressed != tButton::kNone && ButtonAt(point) == pressed ? Press(pressed) : tEnd::kOpen;
}

tSdlPasswordDialog::tButton tSdlPasswordDialog::ButtonAt(tPoint point) const {
  if (m_Layout.m_Ok.Contains(point)) {
    return tButton::kOk;
  }
  return m_Layout.m_Cancel.Contains(point) ? tButton::kCancel : tButton::kNone;
}

tSdlPasswordDialog::tButton tSdlPasswordDialog::DefaultButton() const {
  return m_Focus == tFocus::kCancel ? tButton::kCancel : tButton::kOk;
}

tSdlPasswordDialog::tEnd tSdlPasswordDialog::Press(tButton button) const {
  switch (button) {
    case tButton::kOk:
      return tEnd::kOk;
    case tButton::kCancel:
      return tEnd::kCancel;
    case tButton::kNone:
      break;
  }
  return tEnd::kOpen;
}

void tSdlPasswordDialog::Paint(tSurface& surface) const {
  tRect whole{0, 0, m_Size.x, m_Size.y};
  surface.Fill(whole, m_Colors.m_Background);
  // The thin border of the window, in the text's colour so that it shows on any background.
  FrameRect(surface, whole, m_Colors.m_Text, m_Colors.m_Text);
  surface.Copy(m_Layout.m_Picture, m_Picture, 0, 0);
  if (m_pFont) {
    DrawText(surface, *m_pFont, m_Question, m_Layout.m_Question,
             kDtCenter | kDtWordBreak | kDtNoPrefix, m_Colors.m_Text);
  }
  PaintAnswer(surface);
  PaintButton(surface, tButton::kOk, m_Layout.m_Ok, kOkText);
  PaintButton(surface, tButton::kCancel, m_Layout.m_Cancel, kCancelText);
}

void tSdlPasswordDialog::PaintAnswer(tSurface& surface) const {
  const tRect& field = m_Layout.m_Answer;
  surface.Fill(field, m_Colors.m_Background);
  std::string stars(m_Answer.size(), kPasswordChar);
  int32_t room = field.Width() - 2 * kAnswerMargin - kCaretWidth;
  int32_t x = field.left + kAnswerMargin;
  int32_t height = field.Height();
  if (m_pFont) {
    // The field scrolls to keep the end of the answer in view.
    while (!stars.empty() && m_pFont->TextWidth(stars) > room) {
      stars.pop_back();
    }
    DrawText(surface, *m_pFont, stars, {x, field.top, field.right, field.bottom},
             kDtSingleLine | kDtNoPrefix, m_Colors.m_Text);
    x += m_pFont->TextWidth(stars);
    height = std::min(height, m_pFont->Height());
  }
  if (m_Focus == tFocus::kAnswer) {
    surface.Fill({x, field.top, x + kCaretWidth, field.top + height}, m_Colors.m_Text);
  }
}

void tSdlPasswordDialog::PaintButton(tSurface& surface, tButton button, const tRect& rect,
                                     const std::string& text) const {
  tRect edge = rect;
  surface.Fill(rect, kFace);
  if (DefaultButton() == button) {
    FrameRect(surface, edge, kDarkShadow, kDarkShadow);
    edge = Inset(edge, 1);
  }
  bool down = m_Pressed == button;
  if (down) {
    FrameRect(surface, edge, kShadow, kShadow);
  } else {
    FrameRect(surface, edge, kHighlight, kDarkShadow);
    FrameRect(surface, Inset(edge, 1), kFace, kShadow);
  }
  tRect label = down ? tRect{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1} : rect;
  if (m_pFont) {
    DrawText(surface, *m_pFont, text, label, kDtCenter | kDtSingleLine | kDtVCenter | kDtNoPrefix,
             kButtonText);
  }
  bool focused = (button == tButton::kOk && m_Focus == tFocus::kOk) ||
                 (button == tButton::kCancel && m_Focus == tFocus::kCancel);
  if (focused) {
    DottedFrame(surface, Inset(rect, kFocusInset), kButtonText);
  }
}

namespace {

// The dialog's window on the screen and what draws into it, all gone when it goes.
class tDialogWindow {
 public:
  tDialogWindow() : m_VideoReady(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (!m_VideoReady) {
      TellSdlError("no video");
    }
  }
  ~tDialogWindow() {
    if (m_pTexture != nullptr) {
      SDL_DestroyTexture(m_pTexture);
    }
    if (m_pRenderer != nullptr) {
      SDL_DestroyRenderer(m_pRenderer);
    }
    if (m_pWindow != nullptr) {
      SDL_DestroyWindow(m_pWindow);
    }
    if (m_VideoReady) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  tDialogWindow(const tDialogWindow&) = delete;
  tDialogWindow& operator=(const tDialogWindow&) = delete;

  // Shown at rect (desktop coordinates), on top, over the owner's window (may be null), with
  // a picture of the given size stretched over it.
  bool Open(const tRect& rect, tPoint size, SDL_Window* owner) {
    if (!m_VideoReady) {
      return false;
    }
    m_pWindow = SDL_CreateWindow("", rect.left, rect.top, std::max(rect.Width(), 1),
                                 std::max(rect.Height(), 1),
                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                     SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_HIDDEN);
    if (m_pWindow == nullptr) {
      TellSdlError("can't create the window");
      return false;
    }
    // SDL's own software drawing is plenty for a small dialog, and loads no OpenGL rasteriser
    // where there is no graphics card; the environment may still ask for another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    m_pRenderer = SDL_CreateRenderer(m_pWindow, kFirstRenderer, 0);
    m_pTexture =
        m_pRenderer == nullptr
            ? nullptr
            : SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                std::max(size.x, 1), std::max(size.y, 1));
    if (m_pTexture == nullptr) {
      TellSdlError("can't draw into the window");
      return false;
    }
    SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_pTexture, SDL_ScaleModeNearest);
    if (owner != nullptr) {
      SDL_SetWindowModalFor(m_pWindow, owner);
    }
    SDL_ShowWindow(m_pWindow);
    SDL_RaiseWindow(m_pWindow);
    return true;
  }

  uint32_t Id() const { return SDL_GetWindowID(m_pWindow); }

  void Present(const tSurface& surface) {
    if (surface.Width() <= 0 || surface.Height() <= 0) {
      return;
    }
    SDL_UpdateTexture(m_pTexture, nullptr, surface.Pixels(), surface.Width() * kBytesPerPixel);
    SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr);
    SDL_RenderPresent(m_pRenderer);
  }

 private:
  bool m_VideoReady = false;
  SDL_Window* m_pWindow = nullptr;
  SDL_Renderer* m_pRenderer = nullptr;
  SDL_Texture* m_pTexture = nullptr;
};

// The window an event belongs to; 0 for an event of no window.
uint32_t WindowOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      return 0;
  }
}

// A dialog drawn at one size and shown stretched to another.
struct tStretch {
  tPoint m_Drawn;
  tPoint m_Shown;

  // A point of the window on the screen in the dialog's own pixels, rounded down.
  tPoint ToDialog(int32_t x, int32_t y) const {
    return {Along(x, m_Drawn.x, m_Shown.x), Along(y, m_Drawn.y, m_Shown.y)};
  }

  static int32_t Along(int32_t value, int32_t drawn, int32_t shown) {
    if (drawn <= 0 || shown <= 0 || drawn == shown) {
      return value;
    }
    int64_t product = static_cast<int64_t>(value) * drawn;
    int64_t quotient = product / shown;
    return static_cast<int32_t>(product % shown != 0 && product < 0 ? quotient - 1 : quotient);
  }
};

// One event of the dialog's own; whether it changed what the dialog shows goes to repaint.
tSdlPasswordDialog::tEnd HandleDialogEvent(tSdlPasswordDialog& dialog, const tStretch& stretch,
                                           const SDL_Event& event, bool& repaint) {
  using tEnd = tSdlPasswordDialog::tEnd;
  repaint = true;
  switch (event.type) {
    case SDL_KEYDOWN:
      return dialog.KeyDown(event.key.keysym.sym, event.key.keysym.mod);
    case SDL_TEXTINPUT:
      dialog.TextInput(event.text.text);
      return tEnd::kOpen;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        dialog.ButtonDown(stretch.ToDialog(event.button.x, event.button.y));
      }
      return tEnd::kOpen;
    case SDL_MOUSEBUTTONUP:
      return event.button.button == SDL_BUTTON_LEFT
                 ? dialog.ButtonUp(stretch.ToDialog(event.button.x, event.button.y))
                 : tEnd::kOpen;
    case SDL_WINDOWEVENT:
      // Closing the dialog gives up; anything else may have lost its picture.
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? tEnd::kCancel : tEnd::kOpen;
    default:
      repaint = false;
      return tEnd::kOpen;
  }
}

}  // namespace

std::optional<std::string> tSdlPasswordDialog::Ask(const tRect& rect, const std::string& question,
                                                   const std::string& answer,
                                                   const std::optional<tSdlDialogColors>& colors,
                                                   tSdlWindow* owner, std::optional<tPoint> size) {
  std::weak_ptr<void> ownerLife = owner != nullptr ? owner->Life() : std::weak_ptr<void>();
  auto ownerGone = [&] { return ownerLife.expired() || owner->IsDestroyed(); };
  tPoint drawn = size.value_or(tPoint{rect.Width(), rect.Height()});
  std::optional<std::string> typed = RunModal(rect, drawn, question, answer, colors, owner);
  if (owner != nullptr && !ownerGone()) {
    // The window the dialog stood over has the focus again, as it had before.
    SDL_RaiseWindow(owner->SdlWindow());
  }
  return typed;
}

std::optional<std::string> tSdlPasswordDialog::RunModal(
    const tRect& rect, tPoint size, const std::string& question, const std::string& answer,
    const std::optional<tSdlDialogColors>& colors, tSdlWindow* owner) {
  std::weak_ptr<void> ownerLife = owner != nullptr ? owner->Life() : std::weak_ptr<void>();
  auto ownerGone = [&] { return ownerLife.expired() || owner->IsDestroyed(); };
  tDialogWindow window;
  if (!window.Open(rect, size, owner != nullptr && !ownerGone() ? owner->SdlWindow() : nullptr)) {
    return std::nullopt;
  }
  tSdlPasswordDialog dialog(size, question, answer, colors);
  tSurface surface(size.x, size.y);
  const tStretch stretch{size, {rect.Width(), rect.Height()}};
  const bool textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
  SDL_StartTextInput();
  bool quit = false;
  bool repaint = true;
  tEnd end = tEnd::kOpen;
  while (end == tEnd::kOpen) {
    SDL_Event event;
    while (end == tEnd::kOpen && SDL_PollEvent(&event) != 0) {
      bool changed = false;
      if (event.type == SDL_QUIT) {
        quit = true;
        end = tEnd::kCancel;
      } else if (IsKeyboardEvent(event) || WindowOf(event) == window.Id()) {
        // The owner takes no input while the dialog is open: every key is the dialog's.
        end = HandleDialogEvent(dialog, stretch, event, changed);
      } else if (!ownerGone()) {
        owner->HandleEventUnderModal(event);
      }
      repaint |= changed;
    }
    if (owner != nullptr && !ownerGone()) {
      owner->DeliverUnderModal();
    }
    if ((owner != nullptr && ownerGone()) || tSdlSignals::Received() != 0) {
      // A dialog doesn't outlive the window it stands over, nor the program.
      end = tEnd::kCancel;
    }
    if (end != tEnd::kOpen) {
      break;
    }
    if (repaint) {
      dialog.Paint(surface);
      window.Present(surface);
      repaint = false;
    }
    uint64_t wait = owner != nullptr ? std::min(owner->MsToNextTimer(), kMaxWaitMs) : kMaxWaitMs;
    if (wait > 0) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
  }
  if (!textInputWasOn) {
    SDL_StopTextInput();
  }
  if (quit) {
    // The desktop's request to end the program is the menu's to answer.
    SDL_Event request{};
    request.type = SDL_QUIT;
    SDL_PushEvent(&request);
  }
  return end == tEnd::kOk ? std::optional<std::string>(dialog.Answer()) : std::nullopt;
}
