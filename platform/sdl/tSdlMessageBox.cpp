/*
 * Shows a modal SDL message box with one OK button. Caption and text are converted to UTF-8, and
 * when colours are given, a colour scheme is built from the background and text colours.
 */
#include "platform/sdl/tSdlMessageBox.h"

#include "platform/tCodePage.h"

namespace {

constexpr int kOkButton = 0;

SDL_MessageBoxColor ToSdl(tColorRef color) {
  return {RedOf(color), GreenOf(color), BlueOf(color)};
}

// Computed in int, so 255 + 255 cannot overflow. The + 1 rounds up: 0 and 255 give 128.
uint8_t Halfway(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((a + b + 1) / 2);
}

}  // namespace

bool tSdlMessageBox::Show(SDL_Window* parent, const std::string& caption, const std::string& text,
                          const std::optional<tDialogColors>& colors) {
  // SDL shows UTF-8; the system's texts are Windows-1252.
  std::string utf8Caption = tCodePage::ToUtf8(caption);
  std::string utf8Text = tCodePage::ToUtf8(text);
  // Both flags make Enter and Escape press the one button.
  SDL_MessageBoxButtonData button{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOkButton,
      "OK"};
  SDL_MessageBoxColorScheme scheme{};
  if (colors) {
    scheme = ColorScheme(*colors);
  }
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = parent;
  // These pointers stay valid because the UTF-8 strings live until Show returns.
  data.title = utf8Caption.c_str();
  data.message = utf8Text.c_str();
  data.numbuttons = 1;
  data.buttons = &button;
  // A null scheme leaves SDL to draw the box in its default colours.
  data.colorScheme = colors ? &scheme : nullptr;
  int pressed = -1;
  // SDL_ShowMessageBox returns 0 on success, so any other result means no box was shown.
  return SDL_ShowMessageBox(&data, &pressed) == 0;
}

SDL_MessageBoxColorScheme tSdlMessageBox::ColorScheme(const tDialogColors& colors) {
  SDL_MessageBoxColor background = ToSdl(colors.m_Background);
  SDL_MessageBoxColor text = ToSdl(colors.m_Text);
  SDL_MessageBoxColorScheme scheme{};
  scheme.colors[SDL_MESSAGEBOX_COLOR_BACKGROUND] = background;
  scheme.colors[SDL_MESSAGEBOX_COLOR_TEXT] = text;
  // The button border uses the text colour so it stands out against the button's background
  // colour.
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BORDER] = text;
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND] = background;
  scheme.colors[SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED] = {
      Halfway(background.r, text.r), Halfway(background.g, text.g), Halfway(background.b, text.b)};
  return scheme;
}
