#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/tSdlDialogColors.h"
#include "platform/tRect.h"
#include "render/tSurface.h"

class tFont;
class tSdlWindow;

// The password question on the real screen: a borderless window on top, its controls laid out
// from the dialog units of its template for an 8-point Arial, the question centred above an
// answer field that shows a star for each typed character, the picture beside them, and the
// two buttons "... denk ik" (the default, Enter) and "geen idee" (Escape, or closing the
// window). Texts are Windows-1252.
//
// The state and the drawing are kept apart from the window so that what the keys and the
// pointer do and what the dialog looks like can be followed without a screen.
class tSdlPasswordDialog {
 public:
  // The controls that take the focus, in the template's tab order.
  enum class tFocus { kOk, kCancel, kAnswer };
  enum class tEnd { kOpen, kOk, kCancel };

  // The dialog's base units: the pixels of 4 horizontal and 8 vertical dialog units.
  struct tBaseUnits {
    int32_t m_X = 0;
    int32_t m_Y = 0;
  };

  // Where the controls stand, in pixels of the dialog.
  struct tLayout {
    tRect m_Ok;
    tRect m_Cancel;
    tRect m_Answer;
    tRect m_Question;
    tRect m_Picture;
  };

  // The dialog's font, 8-point Arial; null when no such face can be found.
  static std::shared_ptr<tFont> DialogFont();
  // The base units of a dialog in the font: the average width of the letters (rounded) and the
  // font's height. Without a font, those of the metric the font would have.
  static tBaseUnits BaseUnitsOf(const tFont* font);
  // A rectangle of dialog units in pixels, each edge rounded as the dialog manager rounds it.
  static tRect ToPixels(const tRect& units, tBaseUnits base);
  static tLayout Layout(tBaseUnits base);

  tSdlPasswordDialog(tPoint size, std::string question, std::string answer,
                     std::optional<tSdlDialogColors> colors);

  // The input of the dialog; each returns whether it ends the dialog, and how.
  tEnd KeyDown(SDL_Keycode key, uint16_t modifiers);
  // Typed text, UTF-8, as the keyboard gives it; only the answer field takes it.
  void TextInput(const char* utf8);
  void ButtonDown(tPoint point);
  tEnd ButtonUp(tPoint point);

  // Draws the whole dialog into a surface of its size.
  void Paint(tSurface& surface) const;

  const std::string& Answer() const { return m_Answer; }
  tFocus Focus() const { return m_Focus; }
  const tLayout& Controls() const { return m_Layout; }

  // Shows the dialog at rect (desktop coordinates) over owner (may be null), whose timer and
  // painting go on while its input is kept away, and returns when the dialog ends: the typed
  // text when confirmed, none when given up or when no window could be made (the reason goes
  // to the debug output). A quit request of the desktop gives the dialog up and is left for
  // the menu's own loop. A dialog of the given size (rect's own when none) is drawn and shown
  // stretched over rect, nearest pixel, as a scaled main window shows its own picture.
  static std::optional<std::string> Ask(const tRect& rect, const std::string& question,
                                        const std::string& answer,
                                        const std::optional<tSdlDialogColors>& colors,
                                        tSdlWindow* owner, std::optional<tPoint> size = {});

 private:
  enum class tButton { kNone, kOk, kCancel };

  // The dialog's window and its loop, from showing to the end.
  static std::optional<std::string> RunModal(const tRect& rect, tPoint size,
                                             const std::string& question, const std::string& answer,
                                             const std::optional<tSdlDialogColors>& colors,
                                             tSdlWindow* owner);

  tButton ButtonAt(tPoint point) const;
  // The button Enter presses: a focused button, else the default one.
  tButton DefaultButton() const;
  tEnd Press(tButton button) const;
  void PaintButton(tSurface& surface, tButton button, const tRect& rect,
                   const std::string& text) const;
  void PaintAnswer(tSurface& surface) const;

  std::shared_ptr<tFont> m_pFont;
  tPoint m_Size;
  tLayout m_Layout;
  std::string m_Question;
  std::string m_Answer;
  tSdlDialogColors m_Colors;
  tFocus m_Focus = tFocus::kAnswer;
  // The button the pointer went down on, until it comes up.
  tButton m_Pressed = tButton::kNone;
  tSurface m_Picture;
};
